#include "platform/device/log_excerpt.h"

#include <fmt/format.h>

namespace engine {

std::string LogExcerpt(std::string_view bytes, size_t limit) {
    const bool cut = bytes.size() > limit;
    if (cut) bytes = bytes.substr(0, limit);
    std::string out;
    out.reserve(bytes.size() + 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            out += c;
        else
            out += fmt::format("\\x{:02X}", b);
    }
    if (cut) out += "...";
    return out;
}

}  // namespace engine
