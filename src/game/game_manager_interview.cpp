// The interview half of GameManager: one conversation between the player and the person in
// contact, from the first picked line to the counted likes.
#include <fmt/format.h>

#include <stdexcept>

#include "core/tq_config.h"
#include "data/csv_manager.h"
#include "game/game_manager.h"
#include "game/interview_result.h"
#include "game/interview_side.h"
#include "game/island_complete.h"
#include "game/level.h"
#include "game/my_likes.h"
#include "game/npc.h"
#include "game/npc_like.h"
#include "game/player.h"
#include "game/select_talk.h"
#include "game/talking.h"
#include "game/ui_manager.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/orbit_camera.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "shell/game_sounds.h"

namespace {
constexpr const char* kRefusal = "@(*$&@!(*$!*&!";
constexpr float kAnswerDelay = 0.5f;       // pick -> liking, answer; answer -> next picker
constexpr float kFinalAnswerDelay = 0.5f;  // final question -> final answer
constexpr float kResultDelay = 2.0f;       // final answer -> result window
constexpr float kLikeStep = 0.3f;          // one like counted per step
// Where the conversation view goes while the result window is open.
constexpr float kResultLower = 250.0f;
constexpr float kResultTaller = 500.0f;

// Rejects any number but the two talkers with an exception, so the cast never yields an enumerator
// the bubbles do not know. The line-id form of OnCreateTalking calls it first, so a bad number
// leaves curTalk_id and the bubble list untouched.
Talking::eTalker Talker(int eTalker) {
    if (eTalker != static_cast<int>(Talking::eTalker::Pc) &&
        eTalker != static_cast<int>(Talking::eTalker::Npc))
        throw std::invalid_argument(fmt::format("GameManager: unknown talker {}", eTalker));
    return static_cast<Talking::eTalker>(eTalker);
}
}  // namespace

void GameManager::state(eState value) {
    if (_state == value) return;
    _state = value;
}

Player& GameManager::RequirePc() const {
    if (!Pc) throw std::runtime_error("GameManager: the interview has no player character");
    return *Pc;
}

Npc& GameManager::RequireContactNpc() const {
    if (!contactNpc)
        throw std::runtime_error("GameManager: the interview has no person in contact");
    return *contactNpc;
}

// One question round starts here with the player's picked line. A line worth zero likes still
// counts as well meant for the player's gesture, since the test is >= 0.
void GameManager::OnCreateTalking(int eTalker, int talk_ID) {
    const Talking::eTalker talker = Talker(eTalker);
    curTalk_id = talk_ID;
    _talkList.emplace_back(Talking::OnCreate(talker, false));
    RequirePc().OnTalk(CsvManager::Inst()->GetSayData(talk_ID).nLike() >= 0);
    OnChooseAnswer();
}

// On entry curTalk_id is the player's line, on exit the person's answer. The likes belong to the
// player's line, so they are read before the id is overwritten and handed to the sequence by
// value.
void GameManager::OnChooseAnswer() {
    CsvManager* csv = CsvManager::Inst();
    const float fLike = static_cast<float>(csv->GetSayData(curTalk_id).nLike());
    _answerData = &csv->GetAnswerData(curTalk_id);
    curTalk_id = _answerData->RndAnswer();
    // A broken answer link fails here, before anything else changes.
    csv->GetSayData(curTalk_id);
    StartSequence(OnDisplayAnswer(fLike));
}

// The first test matters when `person` is empty: two empty references would compare equal and let
// a conversation with nobody go on.
bool GameManager::StillTalkingTo(const engine::Ref<Npc>& person) const {
    return person && contactNpc == person;
}

engine::Sequence GameManager::OnDisplayAnswer(float fLike) {
    // A level change clears the contact, and the player may meet someone else before the wait
    // ends: then this conversation is over.
    const engine::Ref<Npc> person = contactNpc;
    co_await engine::Wait(kAnswerDelay);
    if (!StillTalkingTo(person)) co_return;
    // The three reactions treat zero differently. With fLike 0 the meter is told false, no meter
    // sound plays and the person's gesture is the positive one; with -1 all three are negative.
    contactNpc->likeable(contactNpc->likeable() + fLike);
    if (NpcLike* meter = NpcLike::Inst()) meter->OnAnimation(fLike > 0);
    if (fLike != 0.0f) GameSounds::Effect(fLike > 0 ? "meter_up" : "meter_down");
    _talkList.emplace_back(Talking::OnCreate(Talking::eTalker::Npc, false));
    GameSounds::Effect("answer");
    contactNpc->OnTalk(fLike >= 0);
    co_await engine::Wait(kAnswerDelay);
    if (!StillTalkingTo(person)) co_return;
    OnChooseQuestion();
}

// curTalk_id is the person's answer by now, so the two questions offered next follow from what was
// just said. The picked one comes back through OnCreateTalking, which closes the loop.
void GameManager::OnChooseQuestion() {
    _questinoData = &CsvManager::Inst()->GetQuestionData(curTalk_id);
    questionID = _questinoData->ChooseQuestion();
    SelectTalk::OnCreate(false);
}

// The final question takes this overload: it carries no table line, so no likes are added and the
// person decides at once.
void GameManager::OnCreateTalking(int eTalker, [[maybe_unused]] const std::string& talk) {
    _talkList.emplace_back(Talking::OnCreate(Talker(eTalker), true));
    RequirePc().OnTalk(true);
    OnNpcDecide();
}

void GameManager::OnNpcDecide() {
    // The comparison is strict: with the minimum at 0.4, a liking fraction of exactly 0.4 is
    // refused and 0.41 is told a job.
    const bool positive =
        _interviewSuccessMin < RequireContactNpc().likeable() / TQConfig::MaxLikeable;
    // Cleared before the wait, so a refusal or a conversation cut short never leaves the previous
    // person's job here.
    heardJob = -1;
    // From here curTalk_id is a row of the job table, not a spoken line. OnDisplay_FinalAnswer
    // reads it after its wait to get the job's own id.
    if (positive) curTalk_id = engine::Random::Range(0, CsvManager::Inst()->csvJob().TalkCount());
    StartSequence(OnDisplay_FinalAnswer(positive));
}

engine::Sequence GameManager::OnDisplay_FinalAnswer(bool positive) {
    const engine::Ref<Npc> person = contactNpc;
    co_await engine::Wait(kFinalAnswerDelay);
    if (!StillTalkingTo(person)) co_return;
    if (positive) {
        _talkList.emplace_back(Talking::OnCreate(Talking::eTalker::Npc, true));
        heardJob = CsvManager::Inst()->GetJobData(curTalk_id).Index();
    } else
        _talkList.emplace_back(Talking::OnCreate(Talking::eTalker::Npc, std::string(kRefusal)));
    GameSounds::Effect(positive ? "job" : "refusal");
    contactNpc->OnTalk(positive);
    co_await engine::Wait(kResultDelay);
    if (!StillTalkingTo(person)) co_return;
    OnFinish_interview();
}

// The camera is switched off first because that call also stores interviewResult from the
// contact's liking, and the result window opens only afterwards. The contact is kept, as
// OnCountingLikes still needs it.
void GameManager::OnFinish_interview() {
    talkCnt = 0;
    ActiveInterviewCam(false);
    RequireContactNpc().OnEnd_Interview();
    RequirePc().OnEnd_Interview();
    StartSequence(OnFinish());
}

engine::Sequence GameManager::OnFinish() {
    state(eState::FinishInterview);
    if (_scrollview) {
        _rtScrollView = _scrollview->object().GetComponent<engine::RectTransform>();
        if (_rtScrollView) {
            // Shifted relative to the present place, so each call must be matched by a
            // ClearConversation, which puts back the captured values; two in a row would lower the
            // view by 500.
            _rtScrollView->anchoredPosition.y -= kResultLower;
            _rtScrollView->sizeDelta.y += kResultTaller;
        }
    }
    InterviewResult::OnCreate();
    co_await engine::NextFrame();
}

// The person is counted before the sequence starts, because its end compares _interviewCnt with
// the level's number of people. The handle is kept so that a level change can stop the count.
void GameManager::OnResetTalking(int likesGot) {
    ++_interviewCnt;
    _countingLikes = StartSequence(OnCountingLikes(likesGot));
    state(eState::None);
    RequirePc().state(Player::eState::Idle);
    ClearConversation();
}

// The player may meet the next person while the likes are counted: the count goes on. A level
// change ends it (EndCountingLikes).
engine::Sequence GameManager::OnCountingLikes(int likesGot) {
    // Done before the first wait, while contactNpc is still the person just interviewed; later it
    // may be someone else.
    RequireContactNpc().OnLeave();
    engine::Ref<MyLikes> counter(MyLikes::Inst());
    if (counter)
        counter->OnDisplay(true);
    else
        engine::Log::Error("GameManager: there is no likes counter to count the likes into");
    // Three likes take 3 x 0.3 = 0.9 s; zero likes skip straight to the level check. The counter
    // is tested again at each step because waits lie in between.
    for (int i = 0; i < likesGot; ++i) {
        if (counter) counter->UpdateMyLikes(true);
        co_await engine::Wait(kLikeStep);
    }
    ::Level* level = Level();
    if (level && _interviewCnt == level->NpcCount()) {
        IslandComplete::OnCreate();
        UiManager::Inst()->OnScreenTransition(false);
    }
}

void GameManager::EndCountingLikes() {
    // Stopped before the total is shown, so no late bump lands on top of it, and the old count
    // cannot reach its level check once the next level is open.
    StopSequence(_countingLikes);
    // The interview that hid the counter, or was counting into it, is over. The profile already
    // holds every collected like: the counter shows them, without the bumps.
    if (MyLikes* counter = MyLikes::Inst()) {
        counter->OnDisplay(true);
        counter->ShowStoredTotal();
    }
}

void GameManager::ClearConversation() {
    for (auto& bubble : _talkList)
        if (bubble) engine::Destroy(&bubble->object());
    _talkList.clear();
    if (_rtContent) {
        _rtContent->anchoredPosition = _initPos;
        _rtContent->sizeDelta = _initSize;
    }
    // Empty until the first OnFinish has moved the view; before that there is nothing to put back.
    if (_rtScrollView) {
        _rtScrollView->anchoredPosition = _initScrollPos;
        _rtScrollView->sizeDelta = _initScrollSize;
    }
}

// Entering cuts to the interview camera and leaving eases back. On entry the person must be set as
// the look-at target before the side is chosen, since the choice previews the camera's pose.
void GameManager::ActiveInterviewCam(bool act) {
    GameSounds::Interview(act);
    engine::OrbitCamera* cam = interviewCam();
    if (cam) cam->setEnabled(act);
    if (_camBrain)
        _camBrain->defaultBlend.style =
            act ? engine::CameraBrain::BlendStyle::Cut : engine::CameraBrain::BlendStyle::EaseInOut;
    if (act) {
        Npc& npc = RequireContactNpc();
        if (cam)
            cam->rigs[engine::OrbitCamera::kMiddleRig].lookAt =
                engine::Ref<engine::SceneObject>(&npc.object());
        // The side is chosen once, before the camera cuts in, and kept to the interview's end.
        if (cam && Pc)
            _interviewSide = interview_side::Choose(*cam, Pc->transform(),
                                                    npc.transform().position(), _shoulderHome);
        SetSightSubjects(Pc ? &Pc->object() : nullptr, &npc.object());
        NpcLike::OnCreate();
    } else {
        if (cam) cam->rigs[engine::OrbitCamera::kMiddleRig].lookAt.reset();
        SetSightSubjects(Pc ? &Pc->object() : nullptr, nullptr);
        // Read while the contact is still set. InterviewResult::LikesFor turns such a fraction
        // into likes: 0.6 gives 3.
        interviewResult = RequireContactNpc().likeable() / TQConfig::MaxLikeable;
        if (NpcLike* meter = NpcLike::Inst()) meter->OnClose();
    }
}

// For a rotation of 90 the axis becomes -90 on the home side and 90 on the mirrored one.
void GameManager::OnAdjustCam(float pcRotY) {
    // Mirrored, the camera turns the other way round its shoulder point too.
    if (engine::OrbitCamera* cam = interviewCam())
        cam->xAxisValue = -pcRotY * float(_interviewSide);
}

void GameManager::interviewSide(int side) {
    // Any value other than kMirrored, such as 0 or 5, falls back to kHome, so the side is a valid
    // sign for OnAdjustCam to multiply by.
    _interviewSide = side == interview_side::kMirrored ? side : interview_side::kHome;
    if (engine::OrbitCamera* cam = interviewCam())
        interview_side::Put(*cam, _shoulderHome, _interviewSide);
}

// Must run before any interview moves the view, since these values are what ClearConversation and
// OnNextLv restore. Without a scroll view it returns early and _rtContent stays as it was.
void GameManager::CaptureConversationLayout() {
    engine::SceneObject* popup = UiManager::Inst()->tmPopup();
    _scrollview = popup ? popup->GetComponentInChildren<engine::ScrollView>() : nullptr;
    if (!_scrollview) {
        engine::Log::Error("GameManager: no conversation scroll view under the popup layer");
        return;
    }
    _rtContent = _scrollview->content;
    if (_rtContent) {
        _initPos = _rtContent->anchoredPosition;
        _initSize = _rtContent->sizeDelta;
    }
    if (auto* rt = _scrollview->object().GetComponent<engine::RectTransform>()) {
        _initScrollPos = rt->anchoredPosition;
        _initScrollSize = rt->sizeDelta;
    }
}
