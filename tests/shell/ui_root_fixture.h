// The in-game scene with its first level open, for the UI root and screen wipe tests, and
// readers of the wipe's material and its `param` trace events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/screen_transition.h"
#include "game/ui_manager.h"
#include "platform/assets/template_store.h"
#include "platform/device/screen.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "test_support/engine_fixture.h"

class UiRootFixture : public EngineFixture {
  protected:
    struct Param {
        double t;
        std::string name;
        float value;
    };

    // Loads the in-game scene at the given screen size and runs until the first level is open
    // and the follow camera has settled on the player.
    void StartGame(int w = 1080, int h = 1920) {
        engine::Screen::SetSize(w, h);
        UserManager::Inst()->Level(1);
        engine::Scene& scene = engine::SceneManager::ReplaceWith("InGame");
        ASSERT_TRUE(engine::TemplateStore::LoadScene("InGame", scene));
        GameManager::Inst();
        Advance(3.0);
        ASSERT_TRUE(GameManager::Inst()->Pc) << "no player after the first level opened";
    }

    static engine::Image* Wipe() {
        return engine::SceneManager::Find("Canvas/SceneTransition")->GetComponent<engine::Image>();
    }
    static float WipeParam(const char* name) { return Wipe()->material().GetFloat(name, -1.0f); }
    static ScreenTransition* Transition() {
        return engine::SceneManager::Find("Canvas")->GetComponent<ScreenTransition>();
    }

    static std::vector<Param> Params() {
        std::vector<Param> out;
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "param")
                out.push_back(
                    {e["t"].get<double>(), e["name"].get<std::string>(), e["value"].get<float>()});
        return out;
    }
};
