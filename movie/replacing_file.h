// A file that replaces another only once it holds something: it is written
// under a temporary name in the target's folder and renamed over the target
// when its owner says so (a movie after its first frame, a picture once
// whole), so that a write that fails early never leaves an existing file
// destroyed.  Only a regular file, or a name that does not exist yet, can be
// a target: a FIFO or a device is refused at once instead of blocking in
// open().  No GL, no stdio.  One thread at a time.
//
// The temporary is ".NAME.brushlume-partial.XXXXXXXX" (NAME shortened to fit,
// X letters and digits).  The process writing it holds an exclusive lock
// (flock) on it from its creation until it takes its final name, and the
// system drops that lock when the process ends, however it ends; so a
// temporary of that name, owned by this user, whose lock can be taken was
// left by a writer that died, and remove_dead_partial_files removes it.
// Nothing else is ever removed.
#pragma once

#include <string>

struct ReplacingFile {
    int dir_fd = -1;          // the target's folder, held open so that a moved folder keeps its file
    std::string temp_name;    // inside that folder; empty when written in place
    std::string target_name;  // inside that folder
    bool in_place = false;    // the target itself is written: its folder takes no new file
    bool started = false;     // start_replacing_file has run
    bool published = false;   // renamed over the target (always, in place)
};

struct ReplacingOptions {
    // First remove the temporaries that dead writers left in the folder.
    bool remove_dead_partials = true;
    // When the folder takes no new file but the target exists and may be
    // written, write the target itself (emptied at start_replacing_file, so
    // what it held is lost from then on) rather than fail.
    bool write_in_place_if_needed = false;
};

// Creates the temporary file beside `path` (or opens the target, in place)
// and returns its descriptor, open for writing and reading; or -1, with
// errno set to the reason, when `path` names something that is not a
// regular file (EISDIR for a folder, ENOTSUP for anything else), an
// existing file that this process may not write, or a folder where nothing
// can be created.  A symbolic link is followed: its target is the file
// replaced.  The new file takes an existing target's permission bits.
int open_replacing_file(const char* path, ReplacingFile* file, const ReplacingOptions& options = {});

// Run before the first byte is written to `fd`: a target written in place
// is emptied then, not before, so that a write that fails before it leaves
// the target as it was.  False, with errno, when that fails.  Once only;
// nothing for a temporary.
bool start_replacing_file(ReplacingFile* file, int fd);

// Renames the temporary file over the target.  False, with errno, when that
// fails; the file keeps its temporary name then.  Does nothing once
// published.
bool publish_replacing_file(ReplacingFile* file);

// For a file whose descriptor is closed: one that was never published is
// renamed over the target when `keep` is true or no target exists (so that
// a movie of no frames still appears where nothing stood), and removed
// otherwise.  Closes the folder.  Any number of times.
void close_replacing_file(ReplacingFile* file, bool keep);

// For a file whose descriptor is closed: one that was never published is
// removed, whatever stands at the target.  Closes the folder.
void discard_replacing_file(ReplacingFile* file);

// Removes from the folder `dir_fd` (a descriptor of the folder, O_PATH is
// enough) every temporary named as above that is a regular file owned by
// this process's user and that no process holds locked.  Returns how many
// were removed.
int remove_dead_partial_files(int dir_fd);
