/*
 * Reveals the outcome of an interview and pays it out. Enabling looks up the widgets and hides the
 * stars, the journal line and the button. The first-frame step turns the game flow's liking
 * fraction into a whole count and starts the reveal sequence, which ends by showing the button.
 * Its click handler pays out that same stored count, saves and closes, so the number shown and the
 * number added cannot differ.
 */
#include "game/interview_result.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "game/window_parent.h"
#include "platform/animation/animator.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/game_sounds.h"
#include "shell/haptics.h"

TALKISLE_COMPONENT(InterviewResult);

namespace {
constexpr const char* kKey = "UI/InterviewResult";
constexpr engine::Color kUnlitStar{0.0f, 0.0f, 0.0f, 0.5f};
}  // namespace

// Returns null when the popup layer offers no parent, so callers have to expect no window.
InterviewResult* InterviewResult::OnCreate() {
    engine::SceneObject* parent =
        interview::FindWindowParent(UiManager::Inst()->tmPopup(), "Popup", "", kKey);
    return parent ? CopyWindow(kKey, parent) : nullptr;
}

int InterviewResult::LikesFor(float interviewResult) {
    // For example, 0.5 gives 2.5, a half, which goes to the even 2, while 0.75 gives 3.75 and so
    // 4. Nothing is clamped here: the result stays within 0..5 only if the fraction is within
    // 0..1.
    const float likes = interviewResult / 0.2f;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(likes));
}

void InterviewResult::LoadFields(engine::Fields& fields) {
    fields.read("msg", msg);
}

void InterviewResult::StepEnable() {
    TQUIBase<InterviewResult>::StepEnable();
    // Emptied first, or enabling again would list each star twice.
    _imgStar.clear();
    if (engine::SceneObject* stars = object().FindChild("Star"))
        for (engine::Image* img : stars->GetComponentsInChildren<engine::Image>())
            _imgStar.emplace_back(img);
    // The verdict label and, below, the button are found by type and not by name, so a second
    // label or button added to the template could be picked up in their place.
    _text = object().GetComponentInChildren<engine::Label>();
    if (engine::SceneObject* m = object().FindChild("Text (msg)"))
        _textMsg = m->GetComponentInChildren<engine::Label>();
    _btnGet = object().GetComponentInChildren<engine::Button>();
    if (engine::SceneObject* j = object().FindChild("Text (journal)")) {
        _textJournal = j->GetComponentInChildren<engine::Label>();
        j->SetActive(false);
    }
    // These three are required. Missing stars or a missing journal line are tolerated: the reveal
    // just leaves them out.
    if (!_text || !_textMsg || !_btnGet)
        throw std::runtime_error(
            fmt::format("{}: the window needs a verdict label, \"Text (msg)\" and a button", kKey));
    _btnGet->onClick.Add(this, &InterviewResult::OnGetHeart);
    _btnGet->object().SetActive(false);
    for (auto& star : _imgStar) star->object().SetActive(false);
    UiManager::Inst()->OnBlurCamActive(true);
}

void InterviewResult::StepFirstFrame() {
    _interviewRate = LikesFor(GameManager::Inst()->interviewResult);
    const int job = GameManager::Inst()->heardJob;
    // Settled before the button can be clicked, because OnGetHeart marks the job as heard. A
    // negative number means that no job was heard.
    _newJob = job >= 0 && !UserManager::Inst()->Jobs().Heard(job);
    if (_textMsg)
        _textMsg->setText(
            fmt::format("You got {} {}.", _interviewRate, _interviewRate == 1 ? "like" : "likes"));
    StartSequence(OnSetStars());
}

// Each star takes one step of 0.25 s, lit or not. With five stars and a count of 3, stars 0 to 2
// play their animation, stars 3 and 4 turn to a dim black, and the verdict follows after 1.25 s.
engine::Sequence InterviewResult::OnSetStars() {
    for (size_t i = 0; i < _imgStar.size(); ++i) {
        engine::Image* star = _imgStar[i].get();
        if (!star) continue;
        star->object().SetActive(true);
        if (static_cast<int>(i) < _interviewRate) {
            if (auto* ani = star->object().GetComponent<engine::Animator>()) ani->Play("Act");
            Haptics::Inst()->Impact(1);
            GameSounds::Effect("star");
        } else {
            star->color = kUnlitStar;
        }
        co_await engine::Wait(kStarStep);
    }
    if (_text) {
        // A low count needs no praise text, so the list is checked only above 2, and before the
        // draw, which needs at least one entry.
        if (_interviewRate <= 2) {
            _text->setText("You can do better!");
        } else if (msg.empty()) {
            // The collect button must still appear, or the player could never leave.
            engine::Log::Errorf("{}: \"msg\" holds no praise texts", kKey);
        } else {
            _text->setText(
                msg[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(msg.size())))]);
        }
    }
    if (_textJournal) _textJournal->object().SetActive(_newJob);
    // Shown last, so the player cannot collect before the verdict is up.
    if (_btnGet) _btnGet->object().SetActive(true);
}

void InterviewResult::OnGetHeart() {
    GameSounds::Effect("collect");
    GameManager::Inst()->OnResetTalking(_interviewRate);
    UserManager* user = UserManager::Inst();
    user->AddLikes(_interviewRate);
    // The journal is kept in the same save as the likes.
    if (GameManager::Inst()->heardJob >= 0) user->HearJob(GameManager::Inst()->heardJob);
    // Saved only after the likes and the job are both in the profile, so that one save holds the
    // two.
    user->OnSave();
    OnClose();
}
