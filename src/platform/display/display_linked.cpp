// The window and screenshot backends for programs that link them in (tests, benchmarks).
#include "platform/display/sdl_backends.h"

namespace engine {

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
    return CreateSdlWindowBackend(options, error);
}

std::unique_ptr<Backend> CreateScreenshotBackend(const BackendOptions& options,
                                                 std::string& error) {
    return CreateSdlScreenshotBackend(options, error);
}

}  // namespace engine
