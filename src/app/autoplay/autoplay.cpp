#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <iostream>
#include <limits>

#include "app/autoplay/game_view.h"
#include "app/autoplay/line_choice.h"
#include "app/autoplay/screen_points.h"
#include "app/autoplay/thumb.h"
#include "app/autoplay/walk_planner.h"
#ifdef __EMSCRIPTEN__
#include "app/web/page_state.h"
#endif
#include "core/user_manager.h"
#include "data/csv_manager.h"
#include "game/game_manager.h"
#include "game/interview_result.h"
#include "game/npc.h"
#include "game/player.h"
#include "game/select_talk.h"
#include "platform/camera/camera.h"
#include "platform/device/screen.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace talkisle::app {

namespace {

// A guide still up this long after a tap gets another one.
constexpr double kGuideRetapSeconds = 0.5;

const engine::Label* LabelOf(const engine::Button& button) {
    return button.object().GetComponentInChildren<engine::Label>();
}

bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->object().activeInHierarchy();
}

Npc* Nearest(const std::vector<Npc*>& people, glm::vec3 from) {
    Npc* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Npc* npc : people) {
        const float d = glm::distance(npc->object().transform.position(), from);
        if (d < bestDistance) {
            bestDistance = d;
            best = npc;
        }
    }
    return best;
}

}  // namespace

Autoplay::Autoplay(AutoplayMode mode, std::ostream& out) : mode_(mode), transcript_(out) {
    engine::FrameLoop::Add(engine::Phase::Input, this, kPriority);
}

Autoplay::~Autoplay() {
    engine::FrameLoop::Remove(this);
}

void Autoplay::Reset() {
    transcript_.Reset();
    finger_ = Tapper();
    thumb_ = Thumb();
    sidestepUntil_ = 0.0;
    pickerTapped_.reset();
    pickerChoice_ = 0;
    resultTapped_.reset();
    buttonPressed_.reset();
    buttonMissed_ = false;
    linesSaid_ = 0;
    walkTarget_.reset();
    stillSince_ = 0.0;
    stepsAway_ = 0;
    seenLines_ = 0;
    progressAt_ = engine::Time::time();
    stalled_ = false;
}

void Autoplay::Run(engine::Phase) {
    transcript_.Observe();
    if (transcript_.written() != seenLines_) {
        seenLines_ = transcript_.written();
        progressAt_ = engine::Time::time();
    } else if (engine::Time::time() - progressAt_ > kStallSeconds) {
        stalled_ = true;
    }
    const glm::vec2 lifted = finger_.where();
    if (finger_.Update()) {  // this frame lifts the finger of the last tap
        buttonMissed_ = buttonPressed_ && !ReachesWidget(lifted, *buttonPressed_);
        buttonPressed_.reset();
        return;
    }
    GameManager* game = RunningGame();
    if (!game) return;  // still booting
    const bool stick = UserManager::IsValid() && UserManager::Inst()->UseJoystick();
    // One finger at a time: the thumb leaves the stick before anything is tapped.
    const bool walking = game->Pc && game->Pc->state() != Player::eState::Interview &&
                         game->state() != GameManager::eState::FinishInterview && !WipeRunning() &&
                         !SelectTalk::Inst() && !InterviewResult::Inst();
    if (!walking && thumb_.Lift()) return;
    if (TapCollect()) return;
    if (TapPicker(*game)) return;
    // An interview runs from the contact until the collect: turns, answers, the result.
    if (game->Pc && game->Pc->state() == Player::eState::Interview) return;
    if (game->state() == GameManager::eState::FinishInterview) return;
    if (WipeRunning()) return;
    if (stick) {
        // The first drag of the stick also closes the guide.
        if (!SteerTowardsPerson(*game)) thumb_.Lift();
        return;
    }
    thumb_.Lift();  // the steering changed to touch while the thumb was down
    if (TapGuide()) return;
    TapTowardsPerson(*game);
}

// Keeps going to the same person while they are still to be met, else picks the nearest; none,
// and no kept target, once everyone here is met.
Npc* Autoplay::KeepOrChooseTarget(GameManager& game, const glm::vec3& at) {
    const std::vector<Npc*> people = PeopleToMeet(game);
    if (people.empty()) {
        walkTarget_.reset();
        return nullptr;
    }
    Npc* target = walkTarget_.get();
    if (!target || std::find(people.begin(), people.end(), target) == people.end())
        target = Nearest(people, at);
    return target;
}

bool Autoplay::SteerTowardsPerson(GameManager& game) {
    Player* player = game.Pc.get();
    engine::OnScreenJoystick* stick = game.joystick();
    if (!player || !stick || !stick->background) return false;
    const glm::vec3 at = player->object().transform.position();
    Npc* target = KeepOrChooseTarget(game, at);
    if (!target) return false;
    walkTarget_ = engine::Ref<Npc>(target);
    const glm::vec3 goal = target->object().transform.position();
    const glm::vec3 next =
        NextWaypoint(at, goal, Player::kGroundMask, kPersonReach, player->object()).value_or(goal);
    glm::vec3 way = next - at;
    way.y = 0.0f;
    if (glm::length(way) < 1e-4f) return false;
    way = glm::normalize(way);

    // Held against something for a while: a few steps to one side, then on again.
    const double now = engine::Time::time();
    if (glm::distance(at, stillAt_) > kStillDistance) {
        stillAt_ = at;
        stillSince_ = now;
    } else if (thumb_.down() && now - stillSince_ >= kStillSeconds && now >= sidestepUntil_) {
        sidestepUntil_ = now + kSidestepSeconds;
        sidestepSign_ = -sidestepSign_;
        stillSince_ = now;
    }
    if (now < sidestepUntil_) way = glm::vec3(-way.z, 0.0f, way.x) * sidestepSign_;

    // The stick steers in world axes: right is +x, up is +z. The thumb presses in the
    // middle of the stick's area and drags most of the way to the ring.
    const glm::vec2 press =
        stick->object().GetComponent<engine::RectTransform>()->screenRect().center();
    const float ring = stick->background->screenRect().width * 0.5f;
    thumb_.Steer(press, press + glm::vec2(way.x, way.z) * ring * kStickReach);
    return true;
}

bool Autoplay::TapCollect() {
    InterviewResult* result = InterviewResult::Inst();
    if (!result) return false;
    if (resultTapped_ == result && !buttonMissed_) return true;
    // The collect button shows once the stars are lit.
    auto* collect = result->object().GetComponentInChildren<engine::Button>();
    if (!collect || !collect->interactable()) return true;
    if (auto centre = WidgetCentre(collect->object())) {
        TapButton(*centre, collect->object());
        resultTapped_ = engine::Ref<InterviewResult>(result);
    }
    return true;
}

void Autoplay::TapButton(glm::vec2 centre, engine::SceneObject& button) {
    finger_.Tap(centre);
    buttonPressed_ = engine::Ref<engine::SceneObject>(&button);
    buttonMissed_ = false;
}

bool Autoplay::TapPicker(GameManager& game) {
    SelectTalk* picker = SelectTalk::Inst();
    if (!picker) return false;
    const auto& buttons = picker->BtnList;
    if (pickerTapped_ == picker) {
        if (!buttonMissed_ || pickerChoice_ >= buttons.size() || !Shown(buttons[pickerChoice_]))
            return false;
        // The line chosen stays chosen: only the tap is made again.
        if (auto centre = WidgetCentre(buttons[pickerChoice_]->object()))
            TapButton(*centre, buttons[pickerChoice_]->object());
        return true;
    }
    if (buttons.size() < 2 || !Shown(buttons[0]) || !Shown(buttons[1])) return true;
    const engine::Label* first = LabelOf(*buttons[0]);
    const engine::Label* second = LabelOf(*buttons[1]);
    if (!first || !second || first->text().empty()) return true;  // not filled in yet
    if (picker->isGreeding) linesSaid_ = 0;                       // a new interview

    const bool finalOffered = buttons.size() > 2 && Shown(buttons[2]);
    const float liking = game.contactNpc ? game.contactNpc->likeable() : 0.0f;
    size_t choice = 0;
    if (finalOffered && (liking > kConfidentLiking || linesSaid_ >= kMaxLines)) {
        choice = 2;
    } else {
        const std::vector<int> candidates =
            picker->isGreeding ? GreetingSayIds()
                               : std::vector<int>(game.questionID.begin(), game.questionID.end());
        SayCsv& say = CsvManager::Inst()->csvSay();
        const auto firstId = SayIdOfLine(first->text(), candidates);
        const auto secondId = SayIdOfLine(second->text(), candidates);
        const int firstLike = firstId ? say.Get(*firstId).nLike() : 0;
        const int secondLike = secondId ? say.Get(*secondId).nLike() : 0;
        choice = static_cast<size_t>(ChooseLine(mode_, firstLike, secondLike));
    }
    auto centre = WidgetCentre(buttons[choice]->object());
    if (!centre) return true;  // covered or not laid out yet: look again next frame
    TapButton(*centre, buttons[choice]->object());
    pickerTapped_ = engine::Ref<SelectTalk>(picker);
    pickerChoice_ = choice;
    if (choice != 2) ++linesSaid_;
    return true;
}

bool Autoplay::TapGuide() {
    engine::SceneObject* guide = ShownGuide();
    if (!guide) return false;
    if (finger_.SinceLastTap() < kGuideRetapSeconds) return true;
    // The guide takes the tap that closes it; walking starts with the next one.
    finger_.Tap(glm::vec2(float(engine::Screen::width()), float(engine::Screen::height())) * 0.5f);
    return true;
}

bool Autoplay::TapTowardsPerson(GameManager& game) {
    Player* player = game.Pc.get();
    engine::Camera* camera = game.mainCam();
    if (!player || !camera) return false;
    const glm::vec3 at = player->object().transform.position();
    Npc* target = KeepOrChooseTarget(game, at);
    if (!target) return false;

    const double now = engine::Time::time();
    if (glm::distance(at, stillAt_) > kStillDistance) {
        stillAt_ = at;
        stillSince_ = now;
    }
    const bool standingStill =
        now - stillSince_ >= kStillSeconds && finger_.SinceLastTap() >= kStillSeconds;
    // Arrived where the last tap sent it, without meeting anyone: time for the next leg.
    const bool arrived =
        player->state() == Player::eState::Idle && finger_.SinceLastTap() >= kArrivedSeconds;
    if (walkTarget_ == target && !standingStill && !arrived) return false;

    const glm::vec3 goal = target->object().transform.position();
    const glm::vec2 anchor(camera->WorldToScreenPoint(at));
    std::optional<glm::vec2> point;
    glm::vec3 heading = goal;
    if (standingStill && walkTarget_ == target && glm::distance(at, goal) < kNearDistance) {
        // Standing by the person without meeting them: the player walked into them while
        // busy with someone else. Step away, then come back.
        point = StepAwayPoint(*camera, at, goal, anchor);
    } else if (auto next =
                   NextWaypoint(at, goal, Player::kGroundMask, kPersonReach, player->object())) {
        heading = *next;
        point = WorldTapPoint(*camera, *next, anchor, Player::kGroundMask);
    }
    if (!point) point = WorldTapPoint(*camera, goal, anchor, Player::kGroundMask);
    // The way on lies behind a camera that a wall pulled in: a short leg towards it, in view.
    if (!point) point = HeadingTapPoint(*camera, at, heading, Player::kGroundMask);
    if (!point) return false;
    finger_.Tap(*point);
    walkTarget_ = engine::Ref<Npc>(target);
    stillAt_ = at;
    stillSince_ = now;
    return true;
}

std::optional<glm::vec2> Autoplay::StepAwayPoint(const engine::Camera& camera, glm::vec3 at,
                                                 glm::vec3 from, glm::vec2 anchor) {
    glm::vec3 away = at - from;
    away.y = 0.0f;
    away = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, -1.0f);
    // Straight away first, then turning further each time the way is blocked; the start
    // angle moves on with every step away so repeated ones try new ground.
    constexpr float kAngles[] = {0.0f, 90.0f, -90.0f, 180.0f, 45.0f, -45.0f, 135.0f, -135.0f};
    constexpr size_t kCount = sizeof(kAngles) / sizeof(kAngles[0]);
    for (size_t i = 0; i < kCount; ++i) {
        const float angle = glm::radians(kAngles[(i + stepsAway_) % kCount]);
        const glm::vec3 dir(away.x * std::cos(angle) - away.z * std::sin(angle), 0.0f,
                            away.x * std::sin(angle) + away.z * std::cos(angle));
        if (auto p =
                WorldTapPoint(camera, at + dir * kStepAwayDistance, anchor, Player::kGroundMask)) {
            ++stepsAway_;
            return p;
        }
    }
    return std::nullopt;
}

bool AutoplayStalled(const std::unique_ptr<Autoplay>& bot) {
    if (!bot || !bot->Stalled()) return false;
    char line[160];
    std::snprintf(
        line, sizeof line,
        "talkisle: autoplay: nothing has happened for %.0f simulated seconds (at %.1f s); "
        "stopping",
        Autoplay::kStallSeconds, engine::Time::time());
#ifdef __EMSCRIPTEN__
    page_state::Failed(line);  // the console, the page's error display and the state "failed"
#else
    std::fprintf(stderr, "%s\n", line);
#endif
    return true;
}

std::unique_ptr<Autoplay> StartAutoplay(const Options& options) {
    if (options.autoplay == AutoplayMode::Off) return nullptr;
    return std::make_unique<Autoplay>(options.autoplay, std::cout);
}

}  // namespace talkisle::app
