// The display module's entry point: only in the module, never in a program that links the
// backends in.
#include "platform/display/sdl_backends.h"

extern "C" [[gnu::visibility("default")]] const engine::DisplayModule* talkisle_display_module() {
    static const engine::DisplayModule module{engine::DisplayModule::kVersion,
                                              &engine::CreateSdlWindowBackend,
                                              &engine::CreateSdlScreenshotBackend};
    return &module;
}
