// Cost of one headless frame, engine plus game, once a level stands ready: the shipped level 1
// (3 people and their cars) and generated levels of 10, 100 and 1,000 people, each with a car,
// on one big ground. Each benchmark boots the game as `talkisle --headless` does, lets the level
// spawn everyone and settle, then times single frames of the standing level (nobody touches the
// screen). Counters per frame: heap allocations (every operator new of the process, counted by
// the hook below) and people.
//
//   frame_bench --benchmark_filter=People/1000
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' frame_bench ...  instructions
//   TALKISLE_FRAME_BENCH_ALLOCS=N  prints where the first N allocations of timed frames happen
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "app/session.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "platform/assets/asset_root.h"
#include "platform/device/backend.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/device/stored_settings.h"
#include "platform/services/analytics.h"
#include "platform/time/frame_loop.h"

// ---- Counting every heap allocation of the process ----

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<int> g_tracesLeft{0};  // allocations still to print the place of
thread_local bool t_inTrace = false;

void NoteAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracesLeft.load(std::memory_order_relaxed) <= 0 || t_inTrace) return;
    t_inTrace = true;
    g_tracesLeft.fetch_sub(1);
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "-- allocation in a timed frame:\n");
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    t_inTrace = false;
}
}  // namespace

// Out of line, so the compiler never pairs an inlined free() with operator new.
[[gnu::noinline]] void* operator new(std::size_t size) {
    NoteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
    NoteAllocation();
    const std::size_t a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

// ---- A level template with N people ----

constexpr float kPersonSpacing = 2.0f;
constexpr float kCarSpacing = 6.0f;

nlohmann::json SpawnGrid(const char* prefix, int count, float spacing, float zOffset) {
    nlohmann::json points = nlohmann::json::array();
    int side = 1;
    while (side * side < count) ++side;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) - static_cast<float>(side - 1) / 2) * spacing;
        const float z = zOffset + static_cast<float>(i / side) * spacing;
        points.push_back({{"name", std::string(prefix) + std::to_string(i)},
                          {"pos", {x, 0.5, z}},
                          {"rot", {0, (i * 37) % 360, 0}}});
    }
    return points;
}

// The shipped level 1 with its ground replaced by one walkable box that holds a grid of
// `people` spawn points (north of the player) and as many car spawn points (south of it).
std::string GeneratedLevel(int people) {
    const fs::path shipped = fs::path(TALKISLE_SOURCE_DIR) / "assets/templates/Level/Level 1.json";
    std::ifstream in(shipped);
    nlohmann::json level = nlohmann::json::parse(in);
    int side = 1;
    while (side * side < people) ++side;
    const float extent = 20.0f + static_cast<float>(side) * (kPersonSpacing + kCarSpacing) * 2;
    for (auto& child : level["children"]) {
        const std::string name = child.value("name", "");
        if (name == "Ground") {
            child["children"] = nlohmann::json::array({{{"name", "Walk 0"},
                                                        {"layer", 8},
                                                        {"pos", {0, 0, 0}},
                                                        {"components",
                                                         {{{"type", "BoxCollider"},
                                                           {"size", {extent, 1, extent}},
                                                           {"center", {0, 0, 0}}}}}}});
        } else if (name == "NpcPos") {
            child["children"] = SpawnGrid("Npc ", people, kPersonSpacing, 3.0f);
        } else if (name == "VehiclePos") {
            child["children"] = SpawnGrid("Vehicle ", people, kCarSpacing,
                                          -5.0f - static_cast<float>(side) * kCarSpacing);
        }
    }
    return level.dump(1);
}

// A copy of the game's assets whose level 1 has `people` people (0: the shipped level 1).
fs::path AssetRootWith(int people) {
    const fs::path source = fs::path(TALKISLE_SOURCE_DIR) / "assets";
    if (people == 0) return source;
    const fs::path root =
        fs::temp_directory_path() /
        ("talkisle-frame-bench-" + std::to_string(::getpid()) + "-" + std::to_string(people));
    fs::remove_all(root);
    fs::copy(source, root, fs::copy_options::recursive);
    std::ofstream(root / "templates/Level/Level 1.json") << GeneratedLevel(people);
    return root;
}

// ---- The running game ----

class StandingLevel {
  public:
    explicit StandingLevel(int people) : people_(people) {
        engine::FrameLoop::ResetAll();
        engine::Log::SetQuiet(true);
        engine::Random::Seed(1);
        root_ = AssetRootWith(people);
        engine::AssetRoot::Set(root_);
        // A first start: no stored profile, so level 1 opens.
        dataHome_ =
            fs::temp_directory_path() / ("talkisle-frame-bench-data-" + std::to_string(::getpid()));
        fs::remove_all(dataHome_);
        fs::create_directories(dataHome_);
        ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
        engine::StoredSettings::Reset();
        engine::Analytics::Reset();
        std::string error;
        if (!talkisle::app::StartGame(error)) {
            error_ = error;
            return;
        }
        backend_ = engine::CreateHeadlessBackend({});
        // Until everyone and every car has spawned (0.1 s apart), then two seconds to settle.
        const int expected = people == 0 ? -1 : people;
        for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
            backend_->RunFrame();
            Level* level = GameManager::IsValid() ? GameManager::Inst()->Level() : nullptr;
            if (!level) continue;
            const int spawned = level->NpcCount();
            const bool allPeople = expected < 0 ? spawned > 0 : spawned == expected;
            if (allPeople && level->vehicleList().size() == static_cast<size_t>(spawned)) {
                spawnedPeople_ = spawned;
                for (int settle = 0; settle < 120; ++settle) backend_->RunFrame();
                return;
            }
        }
        error_ = "the level never finished spawning";
    }
    ~StandingLevel() {
        backend_.reset();
        engine::FrameLoop::ResetAll();
        std::error_code ec;
        if (people_ != 0) fs::remove_all(root_, ec);
        fs::remove_all(dataHome_, ec);
    }

    const std::string& error() const { return error_; }
    int people() const { return spawnedPeople_; }
    engine::Backend& backend() { return *backend_; }

  private:
    int people_;
    int spawnedPeople_ = 0;
    fs::path root_, dataHome_;
    std::unique_ptr<engine::Backend> backend_;
    std::string error_;
};

// The frame the benchmarks time; its own function so callgrind can count just these.
[[gnu::noinline]] void MeasuredFrame(engine::Backend& backend) {
    backend.RunFrame();
}

std::unique_ptr<StandingLevel> world;
int worldPeople = -1;

void RunFrames(benchmark::State& state, int people) {
    if (worldPeople != people) {
        world.reset();
        world = std::make_unique<StandingLevel>(people);
        worldPeople = people;
    }
    if (!world->error().empty()) {
        state.SkipWithError(world->error().c_str());
        return;
    }
    if (const char* n = std::getenv("TALKISLE_FRAME_BENCH_ALLOCS")) g_tracesLeft = std::atoi(n);
    const long long before = g_allocations.load();
    for (auto _ : state) MeasuredFrame(world->backend());
    const long long allocations = g_allocations.load() - before;
    g_tracesLeft = 0;
    state.counters["people"] = world->people();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Frame_ShippedLevel1(benchmark::State& state) {
    RunFrames(state, 0);
}
void BM_Frame_People(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_Frame_ShippedLevel1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_People)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    world.reset();  // before the engine's own statics go
    benchmark::Shutdown();
    return 0;
}
