// The in-game stage for the player's windows over the world (settings, journal): the first
// island's guide already read, and taps and key presses a frame apart.
#pragma once

#include <glm/vec2.hpp>

#include "game/guide.h"
#include "interview_fixture.h"
#include "platform/input/keyboard.h"

class WindowFixture : public InterviewFixture {
  protected:
    void SetUp() override {
        InterviewFixture::SetUp();
        // The first island's guide takes the first tap; the player has read it.
        if (Guide* guide = Guide::Inst()) guide->OnClose();
        Frame();
    }

    // A tap in the middle of an object, or at a screen point.
    void TapAt(glm::vec2 at) {
        engine::Pointers::Press(engine::PointerDevice::Touch, at);
        Frame();
        engine::Pointers::Release(engine::PointerDevice::Touch, at);
        Frame();
    }
    void TapOn(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->path();
        TapAt(Centre(o));
    }
    static glm::vec2 Centre(engine::SceneObject* o) {
        return o->GetComponent<engine::RectTransform>()->screenRect().center();
    }
    using InterviewFixture::Press;  // a finger at a point
    void Press(engine::Key key) {
        engine::Keyboard::QueueDown(key);
        Frame();
        engine::Keyboard::QueueUp(key);
        Frame();
    }
    // A HUD button by its name under the HUD layer.
    static engine::SceneObject* HudButton(const char* name) {
        return UiManager::Inst()->tmHud()->FindChild(name);
    }
    // Counts the windows of type W on the canvas.
    template <class W>
    static int WindowsOnCanvas() {
        int windows = 0;
        for (const auto& c : UiManager::Inst()->tmCanvas()->children())
            windows += c->GetComponent<W>() != nullptr;
        return windows;
    }
};
