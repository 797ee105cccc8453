// One call that puts the engine back as a fresh process has it, for tests. Each subsystem adds
// its own step in its own source (TALKISLE_TEST_RESET), so a test fixture needs no list of
// them and a new subsystem cannot be forgotten by one.
#pragma once

#include <functional>

namespace engine {

class TestReset {
  public:
    // Steps run stage by stage, and within a stage in order of name, so the order is the same
    // whatever order the static initialisers ran in.
    enum class Stage {
        Scenes,    // the frame loop: scenes, sequences, systems; their objects may still use
                   // what the later stages reset
        Services,  // settings, audio, haptics, analytics, platform, screen, clocks, random
        Records,   // what tests read back: the log and the captured trace
    };

    // Adds a step; true, so it can initialise a static.
    static bool Add(Stage stage, const char* name, std::function<void()> step);
    // Runs every step.
    static void All();
};

}  // namespace engine

// Adds `step` (a function or lambda with no arguments) as `Name`'s reset, from a source file.
#define TALKISLE_TEST_RESET(Name, stage, step)                      \
    [[maybe_unused]] static const bool talkisle_test_reset_##Name = \
        ::engine::TestReset::Add(::engine::TestReset::Stage::stage, #Name, step)
