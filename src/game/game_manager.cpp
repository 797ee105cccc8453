// The level cycle of GameManager: the cameras and the conversation layout found when it is
// enabled, the first level opened before its first frame, tearing a level down and opening
// the next, the on-screen joystick and the camera targets that follow the player.
#include "game/game_manager.h"

#include <fmt/format.h>

#include "core/user_manager.h"
#include "game/guide.h"
#include "game/interview_result.h"
#include "game/interview_side.h"
#include "game/level.h"
#include "game/npc_like.h"
#include "game/player.h"
#include "game/select_talk.h"
#include "game/talking.h"
#include "game/ui_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/follow_camera.h"
#include "platform/camera/orbit_camera.h"
#include "platform/device/log.h"
#include "platform/input/on_screen_joystick.h"
#include "platform/render/occluder_fade.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

TALKISLE_COMPONENT(GameManager);

namespace {
constexpr float kGuideDelay = 0.25f;
// The child of "Cameras" that carries the follow camera.
constexpr const char* kFollowCamChild = "FollowCam";

// The profile creates and removes the joystick when the steering setting changes.
[[maybe_unused]] const bool joystickOwnerInstalled = [] {
    UserManager::SetJoystickOwner({
        [] { return GameManager::Inst()->joystick() != nullptr; },
        [] { GameManager::Inst()->OnCreate_joystick(); },
        [] {
            if (engine::OnScreenJoystick* stick = GameManager::Inst()->joystick())
                engine::Destroy(&stick->object());
        },
    });
    return true;
}();
}  // namespace

GameManager::GameManager() = default;

engine::Camera* GameManager::mainCam() const {
    return _mainCam.get();
}
engine::Camera* GameManager::blurCam() const {
    return _blurCam.get();
}
engine::Camera* GameManager::uiCam() const {
    return _uiCam.get();
}
engine::OrbitCamera* GameManager::interviewCam() const {
    return _interviewCam.get();
}
::Level* GameManager::Level() const {
    return _level.get();
}
engine::OnScreenJoystick* GameManager::joystick() const {
    return _joystick.get();
}

void GameManager::StepEnable() {
    _mainCam = engine::Camera::main();
    if (!_mainCam) {
        engine::Log::Error("GameManager: the scene has no main camera");
    } else {
        const auto& stack = _mainCam->cameraStack;
        if (stack.size() >= 2) {
            _blurCam = stack[0];
            _uiCam = stack[1];
        } else {
            engine::Log::Error(
                "GameManager: the main camera's stack needs a blur camera and a UI camera");
        }
        _camBrain = _mainCam->object().GetComponent<engine::CameraBrain>();
    }
    engine::SceneObject* cameras = engine::SceneManager::Find("Cameras");
    engine::SceneObject* follow = cameras ? cameras->FindChild(kFollowCamChild) : nullptr;
    _followCam = follow ? follow->GetComponent<engine::FollowCamera>() : nullptr;
    if (!_followCam)
        engine::Log::Error(
            fmt::format("GameManager: no follow camera at \"Cameras/{}\"", kFollowCamChild));
    CaptureConversationLayout();
}

void GameManager::StepFirstFrame() {
    OnLevelup(false);
}

namespace {
int levelsFinished = 0;
}

int GameManager::LevelsFinished() {
    return levelsFinished;
}

void GameManager::OnLevelFinished() {
    ++levelsFinished;
    OnLevelup(true);
}

void GameManager::OnLevelup(bool isLvUp) {
    if (isLvUp) {
        UserManager* profile = UserManager::Inst();
        profile->Level(profile->Level() + 1);  // the setter keeps it far below overflow
        profile->isChanged = true;
        profile->OnSave();
    }
    OnNextLv();
}

void GameManager::OnNextLv() {
    if (_state != eState::None) state(eState::None);
    contactNpc = nullptr;
    EndCountingLikes();
    // An uncollected result belongs to the level that is closing: collected on the next one it
    // would count one of its people as met.
    if (InterviewResult* result = InterviewResult::Inst()) result->OnClose();
    talkCnt = 0;
    _interviewCnt = 0;
    // Only the content goes back; the scroll view keeps a lowered place until the next collect.
    if (_rtContent) {
        _rtContent->anchoredPosition = _initPos;
        _rtContent->sizeDelta = _initSize;
    }
    for (const auto& bubble : _talkList)
        if (bubble) engine::Destroy(&bubble->object());
    _talkList.clear();
    if (NpcLike* meter = NpcLike::Inst()) meter->OnClose();
    if (SelectTalk* picker = SelectTalk::Inst()) picker->OnClose();
    // A guide belongs to its level: one still open would cover the next level's interviews.
    if (Guide* guide = Guide::Inst()) guide->OnClose();
    if (_level) {
        _level->OnDeleteNpc();
        engine::Destroy(&_level->object());
    }
    if (Pc) engine::Destroy(&Pc->object());
    _level = ::Level::OnCreate();
    // Runs once even if the level changes again in between.
    CallLater(kGuideDelay, [this] { OnCreateGuide(); });
}

void GameManager::OnCreateGuide() {
    Guide::OnCreate();
}

void GameManager::OnCreate_joystick() {
    engine::SceneObject* layer = UiManager::Inst()->tmJoystic();
    engine::SceneObject* copy = engine::TemplateStore::Copy("Joystick", layer);
    if (!copy) return;
    _joystick = copy->GetComponentInChildren<engine::OnScreenJoystick>();
    if (!_joystick) engine::Log::Error("templates/Joystick.json: no OnScreenJoystick in it");
}

void GameManager::OnSetCamTarget(engine::SceneObject* camTarget) {
    if (!camTarget) return;
    if (_followCam) {
        _followCam->follow = camTarget;
        _followCam->lookAt = camTarget;
    }
    _interviewCam = camTarget->GetComponentInChildren<engine::OrbitCamera>(true);
    _interviewSide = interview_side::kHome;
    if (_interviewCam && _interviewCam->follow)
        _shoulderHome = _interviewCam->follow->transform.localPosition();
    SetSightSubjects(camTarget, nullptr);
}

void GameManager::SetSightSubjects(engine::SceneObject* player, engine::SceneObject* person) {
    engine::OccluderFade* fade =
        _mainCam ? _mainCam->object().GetComponent<engine::OccluderFade>() : nullptr;
    if (!fade) return;
    fade->subjects.clear();
    if (player) fade->subjects.emplace_back(player);
    if (person) fade->subjects.emplace_back(person);
}
