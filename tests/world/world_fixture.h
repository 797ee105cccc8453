// A headless engine with the game's level cycle: the profile at a chosen level, the game flow
// opening that level over the real templates, and helpers to read the trace.
#pragma once

#include <string>
#include <vector>

#include "core/user_manager.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "game/npc.h"
#include "game/player.h"
#include "platform/assets/template_store.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "world/vehicle.h"

class WorldFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AddSceneCameras();
        Frame();
    }

    // The in-game scene's cameras (the main camera with its stack and brain, and the follow
    // camera the game flow points at the player) and its canvas, where the game flow finds the
    // UI layers and the conversation view.
    static void AddSceneCameras() {
        AddSceneRoot("Cameras");
        AddSceneRoot("Canvas");
        ASSERT_NE(engine::SceneManager::Find("Cameras/FollowCam"), nullptr);
    }
    // One root object of the in-game scene, as the scene file has it.
    static void AddSceneRoot(const std::string& name) {
        auto scene = engine::TemplateStore::ParseScene("InGame");
        ASSERT_TRUE(scene) << "assets/scenes/InGame.json";
        for (const auto& root : scene->root["roots"])
            if (root.value("name", "") == name)
                engine::TemplateStore::Instantiate({name, scene->file, root});
    }

    // Stores `level` in the profile and lets the game flow open it (its first frame runs).
    Level* OpenLevel(int level, bool joystick = false) {
        UserManager* profile = UserManager::Inst();
        profile->Level(level);
        if (joystick) profile->UseJoystick(true);
        GameManager::Inst();
        Frame();
        return GameManager::Inst()->Level();
    }
    // Runs until the level's people and cars are all spawned.
    void SpawnAll() { Advance(3.0); }

    // Trace events of one kind whose `field` starts with `prefix`, as (time, value).
    std::vector<std::pair<double, std::string>> Traced(const char* event, const char* field,
                                                       const std::string& prefix = "") const {
        std::vector<std::pair<double, std::string>> out;
        for (const auto& e : engine::Trace::Captured()) {
            if (e["e"] != event || !e.contains(field)) continue;
            const std::string v = e[field].get<std::string>();
            if (v.rfind(prefix, 0) == 0) out.emplace_back(e["t"].get<double>(), v);
        }
        return out;
    }
};
