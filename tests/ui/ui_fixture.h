// Shared set-up for the UI tests: a clean engine, a 1080 x 1920 screen, and helpers that build
// UI trees in code or from template JSON text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/screen.h"
#include "platform/input/pointer.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

class UiFixture : public EngineFixture {
  protected:
    // An active root object with a canvas.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        engine::SceneObject* o = engine::SceneManager::Active().CreateObject(name);
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::Canvas>();
    }

    // A child with a RectTransform: anchors both at `anchor`, the given position and size.
    engine::RectTransform* MakeRect(engine::SceneObject* parent, const std::string& name,
                                    glm::vec2 pos, glm::vec2 size,
                                    glm::vec2 anchor = {0.5f, 0.5f}) {
        auto child = std::make_unique<engine::SceneObject>(name);
        engine::SceneObject* raw = child.get();
        parent->adoptChild(std::move(child));
        auto* rt = raw->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }

    // Copies a template given as JSON text under `parent` (nullptr: a root of the scene).
    engine::SceneObject* FromJson(const std::string& json, engine::SceneObject* parent = nullptr) {
        std::string error;
        auto parsed = engine::TemplateStore::ParseJson(json, "test.json", error);
        EXPECT_TRUE(parsed) << error;
        engine::Template t{"Test", "test.json", parsed ? *parsed : nlohmann::json::object()};
        return engine::TemplateStore::Instantiate(t, parent);
    }

    // A tap: press and release at one point, one frame each.
    void Tap(glm::vec2 at, engine::PointerDevice d = engine::PointerDevice::Touch) {
        engine::Pointers::Press(d, at);
        Frame();
        engine::Pointers::Release(d, at);
        Frame();
    }
};
