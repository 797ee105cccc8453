// Shared set-up for the camera tests: a clean engine with a portrait 1080 x 1920 screen, and
// helpers to build cameras and targets in code or from template text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/device/trace.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

class CameraFixture : public EngineFixture {
  protected:
    engine::Camera* MakeCamera(const std::string& name, glm::vec3 pos, glm::quat rot) {
        engine::SceneObject* o = engine::SceneManager::Active().CreateObject(name);
        o->transform.setLocalPosition(pos);
        o->transform.setLocalRotation(rot);
        return o->AddComponent<engine::Camera>();
    }

    engine::SceneObject* MakeObject(const std::string& name, glm::vec3 pos) {
        engine::SceneObject* o = engine::SceneManager::Active().CreateObject(name);
        o->transform.setLocalPosition(pos);
        return o;
    }

    // Text that does not parse fails the test without stopping it, and an empty object is
    // instantiated instead. Faults in the fields are logged under the name "test.json".
    engine::SceneObject* FromJson(const std::string& json) {
        std::string error;
        auto parsed = engine::TemplateStore::ParseJson(json, "test.json", error);
        EXPECT_TRUE(parsed) << error;
        engine::Template t{"Test", "test.json", parsed ? *parsed : nlohmann::json::object()};
        return engine::TemplateStore::Instantiate(t, nullptr);
    }

    // The `camera` trace events so far, as "name:enabled".
    static std::vector<std::string> CameraEvents() {
        std::vector<std::string> out;
        // Events gather from earlier steps too, so a test calls Trace::ClearCaptured() just before
        // the switches it wants to see.
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "camera")
                out.push_back(e["name"].get<std::string>() + ":" +
                              (e["enabled"].get<bool>() ? "true" : "false"));
        return out;
    }
};
