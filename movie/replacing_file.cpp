#include "movie/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace {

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
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 8; ++i) s += letters[device() % (sizeof letters - 1)];
    return s;
}

}  // namespace

int open_replacing_file(const char* path, ReplacingFile* file) {
    *file = ReplacingFile();
    if (path == nullptr || *path == '\0') return -1;
    std::string target = path;
    mode_t mode = 0666;
    struct stat st;
    if (stat(path, &st) == 0) {
        if (!S_ISREG(st.st_mode)) return -1;
        // Writable by us, as opening it for writing would have required;
        // O_NONBLOCK in case it has become a FIFO since the stat.
        const int probe = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return -1;
        const bool regular = fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
        close(probe);
        if (!regular) return -1;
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
    if (!split_path(target, &folder, &name)) return -1;
    const int dir_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return -1;
    // ".name.XXXXXXXX", shortened to fit a file name.
    const std::string stem = "." + name.substr(0, std::min<size_t>(name.size(), NAME_MAX - 10)) + ".";
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temp = stem + random_suffix();
        const int fd = openat(dir_fd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (mode != 0666) fchmod(fd, mode);
            file->dir_fd = dir_fd;
            file->temp_name = temp;
            file->target_name = name;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    close(dir_fd);
    return -1;
}

bool publish_replacing_file(ReplacingFile* file) {
    if (file->published) return true;
    if (file->dir_fd < 0) return false;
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
