#include "picture_file/png_frame.h"

#include <IL/il.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "movie/replacing_file.h"

namespace {

// PNG's worst case: every byte stored, plus a filter byte per row, zlib's
// few bytes per 16 KiB block and the chunk headers; one eighth more and a
// page cover all of them.
size_t png_size_bound(int width, int height) {
    const size_t raw = (3 * static_cast<size_t>(width) + 1) * static_cast<size_t>(height);
    return raw + raw / 8 + 4096;
}

bool encode_png(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png) {
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    bool ok = ilTexImage(static_cast<ILuint>(width), static_cast<ILuint>(height), 1, 3, IL_RGB, IL_UNSIGNED_BYTE,
                         const_cast<uint8_t*>(rgb)) == IL_TRUE;
    // The rows are bottom first, as GL reads them; the encoder turns them.
    if (ok) ilRegisterOrigin(IL_ORIGIN_LOWER_LEFT);
    while (ilGetError() != IL_NO_ERROR) {
    }
    if (ok) {
        png.resize(png_size_bound(width, height));
        const ILuint bytes = ilSaveL(IL_PNG, png.data(), static_cast<ILuint>(png.size()));
        // A lump too small is cut short with an error queued, not refused.
        ok = bytes > 0 && bytes < png.size() && ilGetError() == IL_NO_ERROR;
        png.resize(ok ? bytes : 0);
    }
    while (ilGetError() != IL_NO_ERROR) {
    }
    ilDeleteImages(1, &image);
    return ok;
}

bool write_all(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The encoded file written through fd, which is then closed; false with the
// system's reason in `error`, the file (new and regular) removed again.
bool write_new_file(int fd, const std::string& path, const std::vector<uint8_t>& png, std::string& error) {
    bool ok = write_all(fd, png.data(), png.size());
    int saved = ok ? 0 : errno;
    // Some file systems report a refused write only when the file is closed.
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = std::strerror(saved);
        unlink(path.c_str());
    }
    return ok;
}

bool encode(int width, int height, const uint8_t* rgb, std::vector<uint8_t>& png, std::string& error) {
    if (width > 0 && height > 0 && encode_png(width, height, rgb, png)) return true;
    error = "the image library could not encode the picture as PNG";
    return false;
}

}  // namespace

bool write_png_frame(const std::string& path, int width, int height, const uint8_t* rgb, bool sweep_folder,
                     std::string& error) {
    std::vector<uint8_t> png;
    if (!encode(width, height, rgb, png, error)) return false;
    struct stat named;
    const bool special = stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode);
    ReplacingFile file;
    ReplacingOptions options;
    options.remove_dead_partials = sweep_folder;
    const int fd = special ? open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
                           : open_replacing_file(path.c_str(), &file, options);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = write_all(fd, png.data(), png.size());
    int saved = ok ? 0 : errno;
    // Some file systems report a refused write only when the file is closed.
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !special && !publish_replacing_file(&file)) {
        ok = false;
        saved = errno;
    }
    if (!ok) error = std::strerror(saved);
    discard_replacing_file(&file);
    return ok;
}

bool write_numbered_png(const std::string& prefix, int width, int height, const uint8_t* rgb, std::string& path,
                        std::string& error) {
    std::vector<uint8_t> png;
    if (!encode(width, height, rgb, png, error)) return false;
    for (int number = 1; number <= max_picture_number; ++number) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", number);
        const std::string name = prefix + digits + ".png";
        // Created only when the name is free, so that nothing is replaced
        // even by a file made meanwhile.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = std::strerror(errno);
            return false;
        }
        path = name;
        return write_new_file(fd, name, png, error);
    }
    error = "every picture number is taken";
    return false;
}

bool read_png_frame(const std::string& path, int* width, int* height, std::vector<uint8_t>& rgb) {
    rgb.clear();
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // Loaded images are turned to bottom row first.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    const bool ok = ilLoad(IL_PNG, path.c_str()) == IL_TRUE;
    if (ok) {
        *width = ilGetInteger(IL_IMAGE_WIDTH);
        *height = ilGetInteger(IL_IMAGE_HEIGHT);
        rgb.resize(3 * static_cast<size_t>(*width) * static_cast<size_t>(*height));
        ilCopyPixels(0, 0, 0, static_cast<ILuint>(*width), static_cast<ILuint>(*height), 1, IL_RGB, IL_UNSIGNED_BYTE,
                     rgb.data());
    }
    while (ilGetError() != IL_NO_ERROR) {
    }
    ilDisable(IL_ORIGIN_SET);
    ilDeleteImages(1, &image);
    return ok;
}
