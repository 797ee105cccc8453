// The camera module's frame work: in the cameras-and-layout phase (ahead of the UI layout) it
// updates every running virtual camera once, then steps every running camera brain. It hooks
// into the frame loop when the first brain or virtual camera starts.
#pragma once

#include <vector>

#include "platform/time/frame_loop.h"

namespace engine {

class CameraBrain;

class CameraSystem : public FrameSystem {
  public:
    static CameraSystem& Get();
    void Add(CameraBrain* b) { brains_.push_back(b); }
    void Remove(CameraBrain* b);
    void Run(Phase) override;
    void Reset() override { brains_.clear(); }

  private:
    std::vector<CameraBrain*> brains_;
    bool registered_ = false;
};

}  // namespace engine
