// Scenery between the camera and its subjects fades out, a group at a time, and comes back
// once the line of sight is clear.
#include "platform/render/occluder_fade.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/camera.h"
#include "platform/physics/box_collider.h"
#include "platform/render/character_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

class OccluderFadeTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* eye = SceneManager::Active().CreateObject("Camera");
        eye->transform.setLocalPosition({0, 1, -10});
        fade = eye->AddComponent<OccluderFade>();
        player = SceneManager::Active().CreateObject("Player");
        fade->subjects = {Ref<SceneObject>(player)};
    }
    // A house with a collider on its root and two meshes: walls and a roof.
    SceneObject* House(glm::vec3 at) {
        SceneObject* house = SceneManager::Active().CreateObject("House");
        house->transform.setLocalPosition(at);
        house->AddComponent<BoxCollider>()->size = {3, 2, 3};
        for (const char* part : {"Walls", "Roof"}) {
            auto child = std::make_unique<SceneObject>(part);
            SceneObject* raw = child.get();
            house->adoptChild(std::move(child));
            auto* mesh = raw->AddComponent<MeshRenderer>();
            mesh->size = {3, 2, 3};
            if (std::string(part) == "Roof") raw->transform.setLocalPosition({0, 6, 0});
        }
        return house;
    }
    static float Fade(SceneObject* house, const char* part) {
        return house->FindChild(part)->GetComponent<MeshRenderer>()->fade;
    }

    OccluderFade* fade = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(OccluderFadeTest, AHouseInTheWayFadesWholeAndComesBackWhenClear) {
    SceneObject* inWay = House({0, 1, -5});
    SceneObject* aside = House({8, 1, -5});
    Advance(fade->fadeTime + 0.05);
    EXPECT_FLOAT_EQ(Fade(inWay, "Walls"), fade->fadedAlpha);
    EXPECT_FLOAT_EQ(Fade(inWay, "Roof"), fade->fadedAlpha)
        << "with its walls, though not in the way";
    EXPECT_FLOAT_EQ(Fade(aside, "Walls"), 1.0f);

    // Gradual both ways: half the fade time goes half the way.
    inWay->transform.setLocalPosition({-8, 1, -5});
    Advance(fade->fadeTime * 0.5);
    EXPECT_GT(Fade(inWay, "Walls"), fade->fadedAlpha);
    EXPECT_LT(Fade(inWay, "Walls"), 1.0f);
    Advance(fade->fadeTime);
    EXPECT_FLOAT_EQ(Fade(inWay, "Walls"), 1.0f);
}

TEST_F(OccluderFadeTest, WhatStandsAtTheLensGoesAltogetherAndSubjectsNeverFade) {
    SceneObject* atLens = House({0, 1, -9});
    auto* body = player->AddComponent<MeshRenderer>();
    Advance(fade->fadeTime + 0.05);
    EXPECT_FLOAT_EQ(Fade(atLens, "Walls"), 0.0f);
    EXPECT_FLOAT_EQ(body->fade, 1.0f);

    // Without subjects nothing is in the way.
    fade->subjects.clear();
    Advance(fade->fadeTime + 0.05);
    EXPECT_FLOAT_EQ(Fade(atLens, "Walls"), 1.0f);
}

// People fade too: faint on a sight line, gone when they stand in the view well in front of
// the subjects (a bystander's back filling an interview's lower half), left alone elsewhere.
TEST_F(OccluderFadeTest, PeopleInTheWayFadeAndABystanderBeforeTheLensGoes) {
    fade->object().AddComponent<Camera>();  // along +z from (0, 1, -10), the 1080 x 1920 screen
    auto* own = player->AddComponent<CharacterRenderer>();
    struct Case {
        const char* what;
        glm::vec3 at;
        float alpha;  // fadedAlpha when negative
    } cases[] = {
        {"on a sight line", {0, 0, -5}, -1.0f},
        {"in the view, off the sight lines, near the lens", {0.8f, 0, -7}, 0.0f},
        {"in the view, near the subject", {1.5f, 0, -2}, 1.0f},
        {"near the lens but out of the view", {4, 0, -8}, 1.0f},
        {"at the view's edge, the middle just out of it", {1.25f, 0, -7}, 0.0f},
        {"behind the subject", {0, 0, 3}, 1.0f},
    };
    std::vector<CharacterRenderer*> people;
    for (const Case& c : cases) {
        SceneObject* o = SceneManager::Active().CreateObject(c.what);
        o->transform.setLocalPosition(c.at);
        people.push_back(o->AddComponent<CharacterRenderer>());
    }
    Advance(fade->fadeTime + 0.05);
    for (size_t i = 0; i < people.size(); ++i)
        EXPECT_FLOAT_EQ(people[i]->fade, cases[i].alpha < 0 ? fade->fadedAlpha : cases[i].alpha)
            << cases[i].what;
    EXPECT_FLOAT_EQ(own->fade, 1.0f) << "a subject never fades";

    fade->setEnabled(false);  // back at once
    for (size_t i = 0; i < people.size(); ++i) EXPECT_FLOAT_EQ(people[i]->fade, 1.0f);
}

TEST(OccluderFadeBlocks, SegmentsThroughTurnedAndScaledBoxes) {
    SceneObject o("Box");
    o.transform.setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    auto* mesh = o.AddComponent<MeshRenderer>();
    mesh->size = {2, 2, 0.2f};  // a thin wall turned 45 degrees
    struct Case {
        glm::vec3 from, to;
        bool blocks;
    } cases[] = {
        {{-3, 0, 0}, {3, 0, 0}, true},        // straight through
        {{-3, 0, 0}, {-1.2f, 0, 0}, false},   // stops short
        {{-3, 2, 0}, {3, 2, 0}, false},       // above it
        {{0.5f, 0, 0}, {0.5f, 0, 0}, false},  // a point beside the thin wall
        {{0, 0, 0}, {0, 0, 0}, true},         // a point inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(OccluderFade::Blocks(*mesh, c.from, c.to), c.blocks)
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
}

}  // namespace
