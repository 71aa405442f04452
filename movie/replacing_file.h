// A movie file that replaces another only once it holds something: it is
// written under a temporary name in the target's folder and renamed over the
// target when its owner says so (after the first frame), so that a recording
// that fails early never leaves an existing movie destroyed.  Only a regular
// file, or a name that does not exist yet, can be a target: a FIFO or a
// device named as the movie is refused at once instead of blocking in open().
// No GL, no stdio.  One thread at a time.
#pragma once

#include <string>

struct ReplacingFile {
    int dir_fd = -1;          // the target's folder, held open so that a moved folder keeps its movie
    std::string temp_name;    // inside that folder
    std::string target_name;  // inside that folder
    bool published = false;   // renamed over the target
};

// Creates the temporary file beside `path` and returns its descriptor,
// open for writing (and reading), or -1 when `path` names something that is
// not a regular file, an existing file that this process may not write, or a
// folder where nothing can be created.  A symbolic link is followed: its
// target is the file replaced.  The new file takes an existing target's
// permission bits.
int open_replacing_file(const char* path, ReplacingFile* file);

// Renames the temporary file over the target.  False when that fails; the
// file keeps its temporary name then.  Does nothing once published.
bool publish_replacing_file(ReplacingFile* file);

// For a file whose descriptor is closed: one that was never published is
// renamed over the target when `keep` is true or no target exists (so that
// a movie of no frames still appears where nothing stood), and removed
// otherwise.  Closes the folder.  Any number of times.
void close_replacing_file(ReplacingFile* file, bool keep);
