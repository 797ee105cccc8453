/*
 * Runs the wipe as one sequence that animates a radius and writes it, with the circle's centre, to
 * the image's material. StepFirstFrame has to cache the screen size and the image before a wipe
 * starts, since GetCharacterPosition computes from them. That method also sets the start value of
 * _radius, which the loops in OnAction then move to the other end.
 */
#include "game/screen_transition.h"

#include <glm/vec3.hpp>

#include "game/game_manager.h"
#include "game/guide.h"
#include "game/player.h"
#include "game/ui_manager.h"
#include "platform/assets/component_registry.h"
#include "platform/camera/camera.h"
#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/game_sounds.h"

void ScreenTransition::StepFirstFrame() {
    _screen_h = static_cast<float>(engine::Screen::height());
    _screen_w = static_cast<float>(engine::Screen::width());
    _rect = object().GetComponent<engine::RectTransform>();
    engine::SceneObject* wipe = object().FindChild("SceneTransition");
    _imgScreen = wipe ? wipe->GetComponent<engine::Image>() : nullptr;
    if (!_imgScreen)
        engine::Log::Error("ScreenTransition: no image \"SceneTransition\" under the canvas");
    _radius = 1.0f;
    SetParam(kRadius, 1.0f, false);
}

void ScreenTransition::OnActivate(bool isStart) {
    StartSequence(OnAction(isStart));
}

engine::Sequence ScreenTransition::OnAction(bool isStart) {
    _isStarting = isStart;
    // Looked up for each wipe, because the opening one centres on the new level's player.
    Player* pc = GameManager::Inst()->Pc.get();
    _goTarget = pc ? &pc->object() : nullptr;

    co_await engine::Wait{0.5f};
    GetCharacterPosition();
    GameSounds::Effect("wipe");

    // One unit per second whatever the frame rate; the first step is in this frame.
    if (isStart) {
        while (_radius < 1.0f) {
            _radius += engine::Time::deltaTime();
            SetParam(kRadius, _radius, false);
            co_await engine::NextFrame{};
        }
    } else {
        while (_radius > 0.0f) {
            _radius -= engine::Time::deltaTime();
            SetParam(kRadius, _radius, false);
            co_await engine::NextFrame{};
        }
    }
    // The last step can overshoot, say from 0.99 to 1.01, so the material gets the exact end
    // value; _radius keeps the overshoot until the next wipe resets it.
    SetParam(kRadius, isStart ? 1.0f : 0.0f);

    if (isStart) {
        SetParam(kCenterX, 0.5f);
        SetParam(kCenterY, 0.5f);
        co_return;
    }
    // The radius is 0 here, so the level changes behind a closed circle.
    GameManager::Inst()->OnLevelFinished();
    co_await engine::Wait{1.0f};
    UiManager::Inst()->OnScreenTransition(true);
    Guide::OnCreate();
}

void ScreenTransition::GetCharacterPosition() {
    glm::vec2 screen{_screen_w * 0.5f, _screen_h * 0.5f};
    engine::Camera* cam = GameManager::Inst()->mainCam();
    if (_goTarget && cam) {
        const glm::vec3 p =
            cam->WorldToScreenPoint(_goTarget->transform.position() + glm::vec3(0, 1, 0));
        screen = {p.x, p.y};
    } else {
        engine::Log::Error(
            "ScreenTransition: no player or main camera; the wipe centres on the screen");
    }

    // Starts at the end opposite the goal: from the goal itself the loop in OnAction would not run
    // a step.
    _radius = _isStarting ? 0.0f : 1.0f;
    SetParam(kRadius, _radius);

    // A square that covers the screen, centred on it.
    const glm::vec2 canvasSize = _rect ? _rect->size() : glm::vec2(_screen_w, _screen_h);
    float side;
    // The centre is a fraction of the square's side, so the position on the shorter axis shifts by
    // half the overhang. On a 1080 x 1920 screen the side is 1920 and x moves by 420: a player at
    // x = 540 gives 960 / 1920 = 0.5.
    if (_screen_h > _screen_w) {
        if (_imgScreen) _imgScreen->rectTransform()->SetSize({canvasSize.y, canvasSize.y});
        screen.x += (_screen_h - _screen_w) * 0.5f;
        side = _screen_h;
    } else {
        if (_imgScreen) _imgScreen->rectTransform()->SetSize({canvasSize.x, canvasSize.x});
        screen.y += (_screen_w - _screen_h) * 0.5f;
        side = _screen_w;
    }
    SetParam(kCenterX, screen.x / side);
    SetParam(kCenterY, screen.y / side);
}

void ScreenTransition::SetParam(const char* name, float value, bool trace) {
    // With no image the write is dropped, yet the sequence runs on, so a closing wipe still
    // changes the level.
    if (_imgScreen) _imgScreen->material().SetFloat(name, value, trace);
}

TALKISLE_COMPONENT(ScreenTransition);
