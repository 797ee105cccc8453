#include "platform/render/png.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace engine {

bool WritePng(const std::string& path, const Picture& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": no picture to write";
        return false;
    }
    // Encoded in memory and written here, so a short write (a full disk) is an error: the
    // library's own file writer reports success whatever the disk did.
    std::string png;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        error = path + ": cannot encode the PNG";
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": cannot write the PNG (" + std::strerror(errno) + ")";
        return false;
    }
    std::string_view left = png;
    int err = 0;
    while (!left.empty() && err == 0) {
        const ssize_t n = ::write(fd, left.data(), left.size());
        if (n > 0)
            left.remove_prefix(size_t(n));
        else if (n == 0)
            err = ENOSPC;
        else if (errno != EINTR)
            err = errno;
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        error = path + ": cannot write the PNG (" + std::strerror(err) + ")";
        // A cut-short picture is not left behind as if it were one.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
