#include "app/run.h"

#include <cstdio>

#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "platform/time/frame_loop.h"

namespace talkisle::app {

int Main(int argc, char** argv) {
    engine::AssetRoot::Discover(argc > 0 ? argv[0] : nullptr);
    std::printf("Talk Isle: assets at %s\n", engine::AssetRoot::Get().c_str());
    for (int i = 0; i < 60; ++i) engine::FrameLoop::Step(1.0f / 60.0f);
    engine::Log::Flush();
    return 0;
}

}  // namespace talkisle::app
