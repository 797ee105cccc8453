// The window and screenshot backends for the game's executable. They live in the display
// module beside it, which brings in SDL, OpenGL and the fifty-odd libraries those pull in; it is
// loaded the first time a run asks for a window or a screenshot, so a headless run never maps
// any of them and starts in about half the time.
#include <dlfcn.h>
#include <fmt/format.h>

#include <filesystem>

#include "platform/display/sdl_backends.h"

namespace engine {

namespace {

// Beside the executable, where the build puts it; by name (the loader's search path) when the
// executable's own path cannot be read.
std::string ModulePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return kDisplayModuleFile;
    return (exe.parent_path() / kDisplayModuleFile).string();
}

const DisplayModule* Open(std::string& failure) {
    const std::string path = ModulePath();
    // The module's calls into the engine are bound to the executable's own copy at once, so a
    // module from another build fails here rather than in the middle of a frame.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's message names the file and what is wrong with it.
        const char* why = dlerror();
        failure = fmt::format("cannot load the display module: {}", why ? why : path.c_str());
        return nullptr;
    }
    // Never closed: the backends it makes, and the GL driver under them, live to the exit.
    using Entry = const DisplayModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kDisplayModuleEntry));
    const DisplayModule* module = entry ? entry() : nullptr;
    if (!module || module->version != DisplayModule::kVersion || !module->createWindow ||
        !module->createScreenshot) {
        failure = fmt::format("the display module {} is from another build (version {}, want {})",
                              path, module ? module->version : 0, DisplayModule::kVersion);
        return nullptr;
    }
    return module;
}

// Loaded once, on the main thread; null with `error` set when it cannot be had.
const DisplayModule* Display(std::string& error) {
    static std::string failure;
    static const DisplayModule* module = Open(failure);
    if (!module) error = failure;
    return module;
}

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
    const DisplayModule* module = Display(error);
    return module ? module->createWindow(options, error) : nullptr;
}

std::unique_ptr<Backend> CreateScreenshotBackend(const BackendOptions& options,
                                                 std::string& error) {
    const DisplayModule* module = Display(error);
    return module ? module->createScreenshot(options, error) : nullptr;
}

}  // namespace engine
