#include "movie/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// ".NAME" + PARTIAL_MARK + SUFFIX_LETTERS letters or digits.
constexpr char PARTIAL_MARK[] = ".brushlume-partial.";
constexpr size_t PARTIAL_MARK_LENGTH = sizeof PARTIAL_MARK - 1;
constexpr size_t SUFFIX_LETTERS = 8;
constexpr char SUFFIX_ALPHABET[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

int fail_with(int error) {
    errno = error;
    return -1;
}

// Splits a path into its folder ("." when it has none) and last name.
bool split_path(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        *folder = ".";
        *name = path;
    } else {
        *folder = slash == 0 ? "/" : path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
    return !name->empty() && *name != "." && *name != "..";
}

// Random letters from the system's entropy, not from rand(): the strokes'
// random sequence must not move because a movie was started.
std::string random_suffix() {
    static std::random_device device;
    std::string s;
    for (size_t i = 0; i < SUFFIX_LETTERS; ++i) s += SUFFIX_ALPHABET[device() % (sizeof SUFFIX_ALPHABET - 1)];
    return s;
}

bool is_partial_name(const char* name) {
    const size_t n = std::strlen(name);
    if (name[0] != '.' || n < 2 + PARTIAL_MARK_LENGTH + SUFFIX_LETTERS) return false;
    const char* mark = name + n - SUFFIX_LETTERS - PARTIAL_MARK_LENGTH;
    if (std::memcmp(mark, PARTIAL_MARK, PARTIAL_MARK_LENGTH) != 0) return false;
    for (const char* c = mark + PARTIAL_MARK_LENGTH; *c != '\0'; ++c)
        if (std::strchr(SUFFIX_ALPHABET, *c) == nullptr) return false;
    return true;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `name` in the folder is still the file open as `fd`.
bool still_named(int dir_fd, const std::string& name, int fd) {
    struct stat named, opened;
    return fstatat(dir_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &opened) == 0 &&
           same_file(named, opened) && opened.st_nlink > 0;
}

// Creates a locked temporary in the folder; -1 with errno when none can be.
int create_temporary(int dir_fd, const std::string& stem, std::string* temp_name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temp = stem + random_suffix();
        const int fd = openat(dir_fd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // A file system without locks gives a temporary that no sweep can
        // prove dead, and so never removes: it is used all the same.
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool no_locks = !locked && errno != EWOULDBLOCK;
        // Between its creation and the lock a sweep in another process may
        // have taken it for dead (and removes it): another name then.
        if ((locked || no_locks) && still_named(dir_fd, temp, fd)) {
            *temp_name = temp;
            return fd;
        }
        close(fd);
    }
    return fail_with(EEXIST);
}

// The target itself, for writing in place; -1 with errno when it is not a
// regular file this process may write.
int open_in_place(int dir_fd, const std::string& name) {
    // O_NONBLOCK in case it has become a FIFO since it was looked at.
    const int fd = openat(dir_fd, name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail_with(ENOTSUP);
    }
    return fd;
}

}  // namespace

int open_replacing_file(const char* path, ReplacingFile* file, const ReplacingOptions& options) {
    *file = ReplacingFile();
    if (path == nullptr || *path == '\0') return fail_with(ENOENT);
    std::string target = path;
    mode_t mode = 0666;
    bool target_exists = false;
    struct stat st;
    if (stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail_with(S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP);
        // Writable by us, as opening it for writing would have required;
        // O_NONBLOCK in case it has become a FIFO since the stat.
        const int probe = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return -1;
        const bool regular = fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
        close(probe);
        if (!regular) return fail_with(ENOTSUP);
        target_exists = true;
        mode = st.st_mode & 07777;
        struct stat link;
        if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
            char* resolved = realpath(path, nullptr);
            if (resolved == nullptr) return -1;
            target = resolved;
            std::free(resolved);
        }
    } else if (errno != ENOENT) {
        return -1;
    }
    std::string folder, name;
    if (!split_path(target, &folder, &name)) return fail_with(EISDIR);
    const int dir_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return -1;
    if (options.remove_dead_partials) remove_dead_partial_files(dir_fd);
    const std::string stem = "." + name.substr(0, std::min<size_t>(name.size(), NAME_MAX - 1 - PARTIAL_MARK_LENGTH -
                                                                                    SUFFIX_LETTERS)) +
                             PARTIAL_MARK;
    std::string temp;
    int fd = create_temporary(dir_fd, stem, &temp);
    const int temp_error = errno;
    bool in_place = false;
    if (fd < 0 && options.write_in_place_if_needed && target_exists) {
        fd = open_in_place(dir_fd, name);
        in_place = fd >= 0;
    }
    if (fd < 0) {
        close(dir_fd);
        return fail_with(temp_error);
    }
    if (!in_place && mode != 0666) fchmod(fd, mode);
    file->dir_fd = dir_fd;
    file->temp_name = temp;
    file->target_name = name;
    file->in_place = in_place;
    file->published = in_place;
    return fd;
}

bool start_replacing_file(ReplacingFile* file, int fd) {
    if (file->started) return true;
    file->started = true;
    return !file->in_place || ftruncate(fd, 0) == 0;
}

bool publish_replacing_file(ReplacingFile* file) {
    if (file->published) return true;
    if (file->dir_fd < 0) {
        errno = EBADF;
        return false;
    }
    if (renameat(file->dir_fd, file->temp_name.c_str(), file->dir_fd, file->target_name.c_str()) != 0) return false;
    file->published = true;
    return true;
}

void close_replacing_file(ReplacingFile* file, bool keep) {
    if (file->dir_fd < 0) return;
    if (!file->published) {
        struct stat st;
        const bool target_exists = fstatat(file->dir_fd, file->target_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!((keep || !target_exists) && publish_replacing_file(file)))
            unlinkat(file->dir_fd, file->temp_name.c_str(), 0);
    }
    close(file->dir_fd);
    file->dir_fd = -1;
}

void discard_replacing_file(ReplacingFile* file) {
    if (file->dir_fd < 0) return;
    if (!file->published) unlinkat(file->dir_fd, file->temp_name.c_str(), 0);
    close(file->dir_fd);
    file->dir_fd = -1;
}

int remove_dead_partial_files(int dir_fd) {
    const int list_fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list_fd < 0) return 0;
    DIR* dir = fdopendir(list_fd);
    if (dir == nullptr) {
        close(list_fd);
        return 0;
    }
    const uid_t me = geteuid();
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        if (!is_partial_name(entry->d_name)) continue;
        struct stat named;
        if (fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != me)
            continue;
        const int fd = openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // Locked by nobody: its writer is gone.  Removed only while the name
        // still holds the file whose lock was taken.
        struct stat opened;
        if (fstat(fd, &opened) == 0 && same_file(opened, named) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            still_named(dir_fd, entry->d_name, fd) && unlinkat(dir_fd, entry->d_name, 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(dir);
    return removed;
}
