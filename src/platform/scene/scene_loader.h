// Background scene loading: a scene file is parsed on a loader thread while the game goes on,
// then, on the main thread at a frame boundary, replaces the loaded scenes (objects marked
// persistent stay) once its activation is allowed.
//
// A load's progress is below 0.9 while it loads, exactly 0.9 when the scene is parsed and held
// back (allowSceneActivation false), and 1 once activated; isDone is true only after
// activation. Progress is paced by game time (Pacing(), 0.5 s by default) so that a run
// repeats exactly; the main thread waits for the parse only if it is still running when the
// pace says it is done. Progress and isDone change only at frame boundaries.
//
// A scene that does not exist or does not parse is logged in one line naming the file (and
// the position of the fault); its load reports isDone with failed() set and nothing loaded,
// and the scenes already loaded stay as they are.
//
// Trace: `scene` {name, phase: "loading" | "ready" | "activated" | "failed"}.
#pragma once

#include <memory>
#include <string>

namespace engine {

class SceneLoadOperation {
  public:
    explicit SceneLoadOperation(std::string name) : name_(std::move(name)) {}

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // True, the default: the scene takes over as soon as it is ready. Set it to false right
    // after starting the load to hold the scene back until set to true again.
    bool allowSceneActivation = true;

    const std::string& sceneName() const { return name_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

  private:
    friend class SceneLoaderSystem;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

class SceneLoader {
  public:
    // Starts loading assets/scenes/<name>.json. Main thread only.
    static std::shared_ptr<SceneLoadOperation> LoadAsync(const std::string& name);
    // Game seconds from the start of a load to its ready point.
    static void SetPacing(double seconds);
    static double Pacing();
    // Loads not yet done.
    static int Pending();
};

}  // namespace engine
