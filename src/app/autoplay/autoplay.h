// The autoplay bot (--autoplay[=smart|random]): plays the game as a person would, only by
// tapping the touch screen. It taps the ground at the nearest person not yet met (the player
// runs there; when the stored steering is the stick, it drags the on-screen stick that way
// instead, stepping aside when held up), taps one of the two offered lines (smart: the one the
// person likes more; random: either), taps the final question once the person's liking is above 4
// or after six lines, taps collect on the result, closes the guide with a tap and waits through the
// wipe. It writes the transcript of the run as it goes.
//
// It is a frame system of the input phase that runs ahead of the pointer devices, so its
// presses and releases take effect in the same frame, through the same touch input, physics
// raycast and UI event paths as a real finger.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <ostream>

#include "app/autoplay/tapper.h"
#include "app/autoplay/thumb.h"
#include "app/autoplay/transcript.h"
#include "app/options.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/time/frame_loop.h"

class GameManager;
class InterviewResult;
class Npc;
class SelectTalk;

namespace engine {
class Camera;
}

namespace talkisle::app {

class Autoplay : public engine::FrameSystem {
  public:
    // Input-phase priority: before the pointer devices (-100) apply the frame's events.
    static constexpr int kPriority = -200;
    // The final question is asked once the liking is above this, or after this many lines.
    static constexpr float kConfidentLiking = 4.0f;
    static constexpr int kMaxLines = 6;
    // The player counts as standing still after moving less than this for that long.
    static constexpr float kStillDistance = 0.05f;
    static constexpr double kStillSeconds = 1.0;
    // A player standing idle this long after a tap has arrived where it was sent.
    static constexpr double kArrivedSeconds = 0.3;
    // How far short of a person's position the player meets them.
    static constexpr float kPersonReach = 1.0f;
    // Standing this close to a person without meeting them, the player steps this far away.
    static constexpr float kNearDistance = 1.2f;
    static constexpr float kStepAwayDistance = 2.5f;
    // Stick steering: how far towards the ring the thumb drags, and how long a step aside
    // lasts when the player is held up.
    static constexpr float kStickReach = 0.8f;
    static constexpr double kSidestepSeconds = 0.6;

    // Registers with the frame loop; the transcript goes to `out`.
    Autoplay(AutoplayMode mode, std::ostream& out);
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Run(engine::Phase phase) override;
    void Reset() override;

    // Simulated seconds without anything new in the transcript after which a run is stuck
    // (content the game meets only while running, such as a broken link mid-interview).
    static constexpr double kStallSeconds = 60.0;
    // True once the game has not progressed for kStallSeconds: scripted runs stop then.
    bool Stalled() const { return stalled_; }

  private:
    // Taps a window's button; the release is checked against it.
    void TapButton(glm::vec2 centre, engine::SceneObject& button);
    bool TapCollect();
    bool TapPicker(GameManager& game);
    bool TapGuide();
    // Taps the ground towards the person to meet when the player needs to go there (a new
    // person, or standing still without contact).
    bool TapTowardsPerson(GameManager& game);
    // Drags the stick towards the person to meet; false when there is nowhere to go.
    bool SteerTowardsPerson(GameManager& game);
    // The person both ways of walking head for.
    Npc* KeepOrChooseTarget(GameManager& game, const glm::vec3& at);
    // A tap point that sends the player standing at `at` away from `from`.
    std::optional<glm::vec2> StepAwayPoint(const engine::Camera& camera, glm::vec3 at,
                                           glm::vec3 from, glm::vec2 anchor);

    AutoplayMode mode_;
    Transcript transcript_;
    Tapper finger_;
    Thumb thumb_;
    double sidestepUntil_ = 0.0;
    float sidestepSign_ = 1.0f;
    engine::Ref<SelectTalk> pickerTapped_;
    size_t pickerChoice_ = 0;  // the button of the tapped picker
    engine::Ref<InterviewResult> resultTapped_;
    // The button the finger is on, and whether its last release fell beside it: the layout
    // moved under the finger between the press and the release (the banner arriving, a turned
    // phone), so the tap was lost and is made again.
    engine::Ref<engine::SceneObject> buttonPressed_;
    bool buttonMissed_ = false;
    int linesSaid_ = 0;
    engine::Ref<Npc> walkTarget_;
    glm::vec3 stillAt_{0.0f};
    double stillSince_ = 0.0;
    size_t stepsAway_ = 0;
    long long seenLines_ = 0;
    double progressAt_ = 0.0;
    bool stalled_ = false;
};

// The bot for the command line's --autoplay, writing its transcript to standard output, or
// nothing when autoplay is off. It plays while it lives.
std::unique_ptr<Autoplay> StartAutoplay(const Options& options);

// Whether the run's bot has stalled; if so, says so in one line on standard error (in the
// browser build, as the page's fatal error: page_state::Failed).
bool AutoplayStalled(const std::unique_ptr<Autoplay>& bot);

}  // namespace talkisle::app
