// Bytes from a file, made fit for one log line: a damaged file must not put raw bytes, line
// breaks or a whole megabyte into the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Printable ASCII as it is, every other byte as \xNN; past `limit` bytes of the input the
// excerpt is cut and ends in "...".
std::string LogExcerpt(std::string_view bytes, size_t limit = 32);

}  // namespace engine
