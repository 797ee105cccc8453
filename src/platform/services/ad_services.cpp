#include "platform/services/ad_services.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/log.h"
#include "platform/device/trace.h"
#include "platform/services/ad_screen.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"

namespace engine {

namespace detail {
void ResetMobileAds();
void ResetRewardedAds();
}  // namespace detail

namespace {
constexpr double kDefaultLoadDelay = 0.75;
constexpr double kDefaultFailureDelay = 0.5;

struct Due {
    double at;      // game time
    int64_t after;  // frame it was asked in: runs in a later one
    uint64_t order;
    std::function<void()> action;
};

struct Posted {
    int64_t after;  // frame it was posted in, or in which the posting thread was started
    std::function<void()> action;
};

// On a service thread: the frame in which it was started.
thread_local std::optional<int64_t> t_threadStartFrame;

class AdSystem : public FrameSystem {
  public:
    bool offline = false;
    double loadDelay = kDefaultLoadDelay;
    double failureDelay = kDefaultFailureDelay;
    std::vector<Due> due;  // kept in (at, order) order
    uint64_t nextOrder = 0;
    struct Worker {
        int64_t startFrame;
        std::thread thread;
        std::function<void()> joined;
        std::shared_ptr<std::string> failure;
    };
    std::vector<Worker> threads;
    std::mutex postLock;
    std::deque<Posted> posted;
    std::vector<Posted> ready;  // taken from `posted` for this frame, main thread only
    std::thread::id mainThread = std::this_thread::get_id();
    bool registered = false;

    ~AdSystem() override { joinThreads(false); }

    void ensure() {
        if (registered) return;
        registered = true;
        FrameLoop::Add(Phase::Input, this, -50);
    }

    // Joins the threads started before frame `before` (all of them when it is unset).
    void joinThreads(bool runJoined, std::optional<int64_t> before = std::nullopt) {
        std::vector<Worker> list;
        for (auto it = threads.begin(); it != threads.end();) {
            if (!before || it->startFrame < *before) {
                list.push_back(std::move(*it));
                it = threads.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : list) {
            if (w.thread.joinable()) w.thread.join();
            if (!runJoined) continue;
            if (!w.failure->empty()) Log::Errorf("ad service thread failed: {}", *w.failure);
            if (w.joined) w.joined();
        }
    }

    void Run(Phase) override {
        const int64_t frame = Time::frameCount();
        // Threads started in earlier frames have finished their hand-over by now; one started
        // in this frame is waited for in the next, so its hand-over runs there.
        joinThreads(true, frame);
        // A buffer kept across frames: a frame with nothing posted allocates nothing.
        ready.clear();
        {
            std::lock_guard<std::mutex> g(postLock);
            while (!posted.empty() && posted.front().after < frame) {
                ready.push_back(std::move(posted.front()));
                posted.pop_front();
            }
        }
        for (auto& p : ready) p.action();
        ready.clear();
        // Answers due by now; ones added meanwhile wait for their own time.
        while (!due.empty() && due.front().at <= Time::time() + 1e-9 && due.front().after < frame) {
            Due d = std::move(due.front());
            due.erase(due.begin());
            d.action();
        }
    }

    void Reset() override {
        joinThreads(false);
        {
            std::lock_guard<std::mutex> g(postLock);
            posted.clear();
        }
        due.clear();
        offline = false;
        loadDelay = kDefaultLoadDelay;
        failureDelay = kDefaultFailureDelay;
        AdScreen::Reset();
        detail::ResetMobileAds();
        detail::ResetRewardedAds();
    }
};

AdSystem& sys() {
    static AdSystem s;
    s.ensure();
    return s;
}
}  // namespace

void AdServices::SetOffline(bool offline) {
    sys().offline = offline;
}
bool AdServices::Offline() {
    return sys().offline;
}
void AdServices::SetLoadDelay(double seconds) {
    sys().loadDelay = std::max(0.0, seconds);
}
double AdServices::LoadDelay() {
    return sys().loadDelay;
}
void AdServices::SetFailureDelay(double seconds) {
    sys().failureDelay = std::max(0.0, seconds);
}
double AdServices::FailureDelay() {
    return sys().failureDelay;
}

void AdServices::Deliver(double delay, std::function<void()> action) {
    AdSystem& s = sys();
    Due d{Time::time() + std::max(0.0, delay), Time::frameCount(), s.nextOrder++,
          std::move(action)};
    auto it = std::upper_bound(s.due.begin(), s.due.end(), d, [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    s.due.insert(it, std::move(d));
}

void AdServices::Post(std::function<void()> action) {
    AdSystem& s = sys();
    bool onMain = std::this_thread::get_id() == s.mainThread;
    std::lock_guard<std::mutex> g(s.postLock);
    int64_t after = onMain ? Time::frameCount() : t_threadStartFrame.value_or(-2);
    s.posted.push_back({after, std::move(action)});
}

void AdServices::StartThread(std::function<void()> work, std::function<void()> joined) {
    auto failure = std::make_shared<std::string>();
    int64_t startFrame = Time::frameCount();
    auto run = [work = std::move(work), failure, startFrame] {
        t_threadStartFrame = startFrame;
        try {
            work();
        } catch (const std::exception& e) {
            *failure = e.what();
        } catch (...) {
            *failure = "unknown exception";
        }
        t_threadStartFrame.reset();
    };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the work runs here on the main thread. What it posts
    // is still handed over in the next frame, and `joined` runs there too, as with a thread.
    run();
    std::thread t;
#else
    std::thread t(std::move(run));
#endif
    sys().threads.push_back({startFrame, std::move(t), std::move(joined), std::move(failure)});
}

void AdServices::TraceEvent(const char* service, const char* event, nlohmann::json fields) {
    nlohmann::json f = {{"service", service}, {"event", event}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    Trace::Event("ad", std::move(f));
}

void AdServices::Reset() {
    sys().Reset();
}

}  // namespace engine
