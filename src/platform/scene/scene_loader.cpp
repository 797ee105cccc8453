#include "platform/scene/scene_loader.h"

#include <filesystem>
#include <future>
#include <vector>

#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

namespace {
constexpr double kDefaultPacing = 0.5;
constexpr float kReady = 0.9f;
#ifdef __EMSCRIPTEN__
// The browser build has no threads: the scene is parsed on the main thread in the frame its
// pace is up, and taken over as on the desktop.
constexpr auto kParseLaunch = std::launch::deferred;
#else
constexpr auto kParseLaunch = std::launch::async;
#endif

struct Parsed {
    std::shared_ptr<const Template> scene;
    std::string error;
};

struct Load {
    std::shared_ptr<SceneLoadOperation> op;
    double started;
    std::future<Parsed> parse;
    std::shared_ptr<const Template> scene;  // once parsed
};

void traceScene(const std::string& name, const char* phase) {
    Trace::Event("scene", {{"name", name}, {"phase", phase}});
}

}  // namespace

// Steps the loads at each frame boundary.
class SceneLoaderSystem : public FrameSystem {
  public:
    std::vector<Load> loads;  // in start order
    double pacing = kDefaultPacing;
    bool registered = false;

    void ensure() {
        if (registered) return;
        registered = true;
        // First in the frame: a scene that takes over does so before input reaches anything.
        FrameLoop::Add(Phase::Input, this, -100);
    }

    void Run(Phase) override {
        // By index, and on a copy of each entry's handle: activation runs game steps, which
        // may start new loads.
        for (size_t i = 0; i < loads.size(); ++i) {
            if (advance(loads[i])) {
                loads.erase(loads.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
            }
        }
    }

    // True when the load is finished with.
    bool advance(Load& l) {
        auto op = l.op;
        if (!l.scene) {
            double elapsed = Time::time() - l.started;
            if (elapsed + 1e-9 < pacing) {
                op->progress_ = std::min(static_cast<float>(kReady * elapsed / pacing), 0.89f);
                return false;
            }
            Parsed p = l.parse.get();  // waits only if the parse is slower than the pace
            if (!p.scene) {
                fail(*op, p.error);
                return true;
            }
            l.scene = std::move(p.scene);
            op->progress_ = kReady;
            traceScene(op->name_, "ready");
        }
        if (!op->allowSceneActivation) return false;
        auto scene = l.scene;
        Scene& target = SceneManager::ReplaceWith(op->name_);
        TemplateStore::InstantiateScene(*scene, target);
        op->progress_ = 1.0f;
        op->done_ = true;
        traceScene(op->name_, "activated");
        return true;
    }

    static void fail(SceneLoadOperation& op, const std::string& error) {
        op.failed_ = true;
        op.done_ = true;
        op.error_ = error;
        Log::Errorf("scene \"{}\" not loaded: {}", op.name_, error);
        traceScene(op.name_, "failed");
    }

    void Reset() override {
        for (Load& l : loads)
            if (l.parse.valid()) l.parse.wait();
        loads.clear();
        pacing = kDefaultPacing;
    }
};

namespace {
SceneLoaderSystem& sys() {
    static SceneLoaderSystem s;
    s.ensure();
    return s;
}
}  // namespace

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(const std::string& name) {
    SceneLoaderSystem& s = sys();
    auto op = std::make_shared<SceneLoadOperation>(name);
    traceScene(name, "loading");
    std::string path = TemplateStore::ScenePath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        SceneLoaderSystem::fail(*op, path + ": no such scene file");
        return op;
    }
    Load l;
    l.op = op;
    l.started = Time::time();
    l.parse = std::async(kParseLaunch, [name, path] {
        Parsed p;
        p.scene = TemplateStore::ParseSceneFile(name, path, p.error);
        return p;
    });
    s.loads.push_back(std::move(l));
    return op;
}

void SceneLoader::SetPacing(double seconds) {
    sys().pacing = std::max(0.0, seconds);
}
double SceneLoader::Pacing() {
    return sys().pacing;
}
int SceneLoader::Pending() {
    return static_cast<int>(sys().loads.size());
}

}  // namespace engine
