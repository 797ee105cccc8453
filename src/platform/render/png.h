// Writing pictures as PNG files (stb_image_write).
#pragma once

#include <string>

#include "platform/render/renderer.h"

namespace engine {

// False with a one-line `error` naming the file when it cannot be written.
bool WritePng(const std::string& path, const Picture& image, std::string& error);

}  // namespace engine
