// The backends that need SDL and OpenGL, and the table through which a program that loads them
// as a module (the game's executable, see display_loader.cpp) reaches them. Programs that link
// them in (tests, benchmarks) reach them through display_linked.cpp; both give backend.h's
// CreateWindowBackend and CreateScreenshotBackend.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/device/backend.h"
#include "platform/device/vibration.h"

namespace engine {

std::unique_ptr<Backend> CreateSdlWindowBackend(const BackendOptions& options, std::string& error);
std::unique_ptr<Backend> CreateSdlScreenshotBackend(const BackendOptions& options,
                                                    std::string& error);
// The first haptic device that can rumble, or null.
std::unique_ptr<HapticDevice> OpenSdlHaptic();
// SDL's audio device pulling from `mixer`, or null with `error` set.
std::unique_ptr<AudioDevice> OpenSdlAudio(Mixer& mixer, std::string& error);

// What the display module hands its loader. The version changes with this table or with
// anything the two sides share by layout, so a module from another build is refused.
struct DisplayModule {
    static constexpr int kVersion = 1;
    int version = kVersion;
    std::unique_ptr<Backend> (*createWindow)(const BackendOptions&, std::string&) = nullptr;
    std::unique_ptr<Backend> (*createScreenshot)(const BackendOptions&, std::string&) = nullptr;
};

// The module's one exported entry point, looked up by this name.
constexpr const char* kDisplayModuleEntry = "talkisle_display_module";
constexpr const char* kDisplayModuleFile = "libtalkisle_display.so";

}  // namespace engine

extern "C" const engine::DisplayModule* talkisle_display_module();
