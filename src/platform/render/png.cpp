#include "platform/render/png.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool WritePng(const std::string& path, const Picture& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = path + ": no picture to write";
        return false;
    }
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        error = path + ": cannot write the PNG" +
                (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
        return false;
    }
    return true;
}

}  // namespace engine
