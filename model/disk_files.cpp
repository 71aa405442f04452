#include "model/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace {

// Opened without blocking, so that a FIFO named by a model cannot hang the
// program; -1 unless path is a regular file.
int open_regular_file(const std::string& path, off_t* size) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    *size = info.st_size;
    return fd;
}

bool file_exists(const std::string& path) {
    off_t size = 0;
    const int fd = open_regular_file(path, &size);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace

FileRead read_whole_file(const std::string& path, size_t max_bytes, std::string& bytes) {
    bytes.clear();
    off_t size = 0;
    const int fd = open_regular_file(path, &size);
    if (fd < 0) return FileRead::unreadable;
    // The size is known before anything is allocated: a file of gigabytes
    // (or one that only claims them, being sparse) costs no memory.
    if (static_cast<uint64_t>(size) > max_bytes) {
        close(fd);
        return FileRead::too_large;
    }
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        close(fd);
        std::string().swap(bytes);
        return FileRead::too_large;
    }
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    // A file cut short while it was read is not taken for a whole one.
    if (got != bytes.size()) {
        std::string().swap(bytes);
        return FileRead::unreadable;
    }
    return FileRead::read;
}

ObjFiles disk_files() {
    ObjFiles files;
    files.read_file = [](const std::string& path, std::string& bytes) {
        return read_whole_file(path, max_library_file_bytes, bytes);
    };
    files.file_exists = file_exists;
    return files;
}
