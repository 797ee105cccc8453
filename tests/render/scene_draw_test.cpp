// Gathering the 3D scene: blob shadow placement, live renderer lists and shore shapes.
#include "platform/render/scene_draw.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/template_store.h"
#include "platform/render/character_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sea_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {

// The unit cube is scaled first and moved second, so the box spans centre plus and minus half of
// size. A centre y of -0.5 with height 1 puts its top at 0.
glm::mat4 boxAt(glm::vec3 centre, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

ShadowCaster casterAt(glm::vec3 centre, glm::vec3 size) {
    return BoundsOf(boxAt(centre, size));
}

struct BlobCase {
    const char* name;
    ShadowCaster caster;
    bool expectBlob;
    float groundY;
};

}  // namespace

TEST(BlobShadow, LiesOnTheHighestGroundBelow) {
    // A low wide island, a raised deck on it, and a roof high above the deck.
    std::vector<GroundShape> ground = {
        MakeGround(boxAt({0, -0.5f, 0}, {20, 1, 20}), false),
        MakeGround(boxAt({4, 0.25f, 0}, {2, 0.5f, 2}), false),
        MakeGround(boxAt({4, 3.1f, 0}, {2, 0.2f, 2}), false),
    };
    // Feet are at centre y minus half the height. The sunk caster has feet at 1.1 - 0.8 = 0.3,
    // which is 0.2 under the deck top, yet still belongs to the deck. At x 30 the island (half
    // width 10) is out of reach and the water at 0 takes the blob. The last caster has its feet at
    // 7.5, too high for a blob.
    const BlobCase cases[] = {
        {"on the island", casterAt({0, 0.8f, 0}, {0.6f, 1.6f, 0.6f}), true, 0.0f},
        {"on the deck, under the roof", casterAt({4, 1.3f, 0}, {0.6f, 1.6f, 0.6f}), true, 0.5f},
        {"feet sunk a little into the deck", casterAt({4, 1.1f, 0}, {0.6f, 1.6f, 0.6f}), true,
         0.5f},
        {"off the island, above the water", casterAt({30, 0.8f, 0}, {0.6f, 1.6f, 0.6f}), true,
         0.0f},
        {"under water", casterAt({30, -2.0f, 0}, {0.6f, 1.6f, 0.6f}), false, 0.0f},
        {"far above everything", casterAt({0, 8.0f, 0}, {0.6f, 1.0f, 0.6f}), false, 0.0f},
    };
    for (const BlobCase& c : cases) {
        auto blob = PlaceBlob(c.caster, ground);
        ASSERT_EQ(blob.has_value(), c.expectBlob) << c.name;
        // Cases that rightly have no blob end here, because reading an empty optional is
        // undefined.
        if (!blob) continue;
        EXPECT_NEAR(blob->centre.y, c.groundY + blob::kLift, 1e-4f) << c.name;
        EXPECT_NEAR(blob->centre.x, 0.5f * (c.caster.min.x + c.caster.max.x), 1e-4f) << c.name;
        // Casters are 0.6 wide, so a radius over 0.3 means the blob shows beyond their sides.
        EXPECT_GT(blob->radius, 0.3f) << c.name;
        EXPECT_GT(blob->alpha, 0.0f) << c.name;
    }
}

// Both casters are unit cubes over ground at 0: one has its feet at 0, the other at 1. Full
// strength is expected exactly at ground contact, while the raised one is only compared with it,
// which leaves the falloff curve free to change.
TEST(BlobShadow, FadesAndWidensWithHeight) {
    std::vector<GroundShape> ground = {MakeGround(boxAt({0, -0.5f, 0}, {20, 1, 20}), false)};
    auto standing = PlaceBlob(casterAt({0, 0.5f, 0}, {1, 1, 1}), ground);
    auto hopping = PlaceBlob(casterAt({0, 1.5f, 0}, {1, 1, 1}), ground);
    ASSERT_TRUE(standing && hopping);
    EXPECT_FLOAT_EQ(standing->alpha, blob::kAlpha);
    EXPECT_LT(hopping->alpha, standing->alpha);
    EXPECT_GT(hopping->radius, standing->radius);
}

// The corner caster is about 6.4 from the axis (4.5 times the square root of 2), outside the
// radius of 5. Both casters have their feet at 1, level with the island's top, so only the round
// outline can explain the different ground heights.
TEST(BlobShadow, RoundGroundHasNoCorners) {
    // A cylinder island of radius 5: (4.5, 4.5) is inside its bounding square but off the disc.
    std::vector<GroundShape> ground = {MakeGround(boxAt({0, 0.5f, 0}, {10, 1, 10}), true)};
    auto inside = PlaceBlob(casterAt({3, 1.5f, 0}, {0.5f, 1, 0.5f}), ground);
    auto corner = PlaceBlob(casterAt({4.5f, 1.5f, 4.5f}, {0.5f, 1, 0.5f}), ground);
    ASSERT_TRUE(inside && corner);
    EXPECT_NEAR(inside->centre.y, 1.0f + blob::kLift, 1e-4f);
    EXPECT_NEAR(corner->centre.y, blob::kLift, 1e-4f)
        << "off the disc the blob falls to the water line";
}

// The island spans y -0.8 to 0.2 and so crosses the water at 0; the rock spans 0.5 to 1.5 and
// stays above it.
TEST(ShoreShape, OnlyGroundCrossingTheWaterLine) {
    glm::mat4 island = boxAt({2, -0.3f, 1}, {10, 1, 6});
    glm::mat4 rock = boxAt({0, 1.0f, 0}, {1, 1, 1});
    auto shore = ShoreAt(MakeGround(island, false), island, 0.0f);
    ASSERT_TRUE(shore.has_value());
    EXPECT_FLOAT_EQ(shore->centre.x, 2.0f);
    // Shore shapes are flat, so their y holds the world z: the centre is the island's z of 1, and
    // the half size is 6 / 2 = 3.
    EXPECT_FLOAT_EQ(shore->centre.y, 1.0f);
    EXPECT_FLOAT_EQ(shore->halfSize.x, 5.0f);
    EXPECT_FLOAT_EQ(shore->halfSize.y, 3.0f);
    EXPECT_FALSE(ShoreAt(MakeGround(rock, false), rock, 0.0f).has_value());
}

class LiveScene : public EngineFixture {
  protected:
    SceneObject* add(const char* name, glm::vec3 pos) {
        auto* o = SceneManager::Active().CreateObject(name);
        o->transform.setLocalPosition(pos);
        return o;
    }
};

TEST_F(LiveScene, GathersEnabledRenderersAndTheirShadows) {
    SceneObject* island = add("Island", {0, -0.3f, 0});  // top 0.2 m above the water
    auto* ground = island->AddComponent<MeshRenderer>();
    ground->primitive = Primitive::Cylinder;
    ground->size = {20, 1, 20};
    ground->castShadow = false;
    SceneObject* tree = add("Tree", {2, 0, 0});
    auto* trunk = tree->AddComponent<MeshRenderer>();
    trunk->size = {0.4f, 2, 0.4f};
    // Lifts the two metre trunk so that it stands on its object's origin, spanning y 0 to 2. Its
    // foot is then 0.2 inside the island, and the blob is still expected on the island's top.
    trunk->offset = {0, 1, 0};
    SceneObject* person = add("Person", {-2, 0, 0});
    person->AddComponent<CharacterRenderer>();
    SceneObject* sea = add("Sea", {0, 0, 0});
    sea->AddComponent<SeaRenderer>();

    SceneDrawList list;
    list.GatherLive();
    // Asking the renderer for its part count keeps the expected total right when the default
    // character gains or loses a part. The 2 added below are the island and the trunk.
    const size_t personParts = static_cast<size_t>(CharacterRenderer::PartCount(CharacterLook{}));
    EXPECT_EQ(list.meshCount(), 2 + personParts);
    EXPECT_EQ(list.meshes[static_cast<size_t>(Primitive::Cylinder)].size(), 1u);
    // A character adds several meshes but a single blob. The checks below also rely on the tree's
    // blob coming before the person's.
    ASSERT_EQ(list.blobs.size(), 2u) << "the trunk and the person cast; the island is ground";
    EXPECT_NEAR(list.blobs[0].centre.x, 2.0f, 1e-4f);
    EXPECT_NEAR(list.blobs[0].centre.y, 0.2f + blob::kLift, 1e-4f);
    EXPECT_NEAR(list.blobs[1].centre.x, -2.0f, 1e-4f);
    ASSERT_EQ(list.seas.size(), 1u);
    ASSERT_EQ(list.shores.size(), 1u) << "the island crosses the water line";
    EXPECT_TRUE(list.shores[0].round);

    // Hidden, disabled and destroyed renderers drop out; gathering again reuses the lists.
    tree->SetActive(false);
    person->GetComponent<CharacterRenderer>()->setEnabled(false);
    Destroy(sea);
    Frame();
    list.GatherLive();
    // Only the island is left, and with castShadow off it gives no blob.
    EXPECT_EQ(list.meshCount(), 1u);
    EXPECT_TRUE(list.blobs.empty());
    EXPECT_TRUE(list.seas.empty());
    tree->SetActive(true);
    list.GatherLive();
    // Island and trunk again: the person's renderer is still disabled. No frame runs after
    // SetActive, so gathering has to see the change at once.
    EXPECT_EQ(list.meshCount(), 2u);
}

// An alpha of 0.5 moves the box out of the list for its primitive, but meshCount still includes
// it. Code that walks only the per-primitive lists would miss it.
TEST_F(LiveScene, TranslucentShapesAreKeptApart) {
    auto* m = add("Marker", {0, 0, 0})->AddComponent<MeshRenderer>();
    m->color = {1, 1, 1, 0.5f};
    SceneDrawList list;
    list.GatherLive();
    EXPECT_EQ(list.translucentCount(), 1u);
    EXPECT_EQ(list.meshCount(), 1u);
    EXPECT_TRUE(list.meshes[static_cast<size_t>(Primitive::Box)].empty());
}

// A bad value costs only its own field: parsing succeeds, the object is built, and the other
// fields are still read. Colours are given here both as hex text and as number arrays.
TEST_F(LiveScene, TemplateFieldsAreReadAndBadOnesReported) {
    std::string error;
    auto json = TemplateStore::ParseJson(R"({"name": "Rock", "components": [
        {"type": "MeshRenderer", "primitive": "sphere", "color": "#E8411D", "size": [2, 1, 2], "castShadow": false},
        {"type": "MeshRenderer", "primitive": "teapot", "color": "reddish"},
        {"type": "SeaRenderer", "flat": true, "deepColor": [0.1, 0.2, 0.3], "cells": 0}]})",
                                         "rock.json", error);
    ASSERT_TRUE(json) << error;
    Template t{"Rock", "rock.json", *json};
    SceneObject* o = TemplateStore::Instantiate(t);
    ASSERT_NE(o, nullptr);
    auto renderers = o->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->primitive, Primitive::Sphere);
    EXPECT_NEAR(renderers[0]->color.r, 0xE8 / 255.0f, 1e-6f);
    EXPECT_NEAR(renderers[0]->color.b, 0x1D / 255.0f, 1e-6f);
    EXPECT_EQ(renderers[0]->size, glm::vec3(2, 1, 2));
    EXPECT_FALSE(renderers[0]->castShadow);
    EXPECT_EQ(renderers[1]->primitive, Primitive::Box) << "an unknown shape keeps the default";
    auto* sea = o->GetComponent<SeaRenderer>();
    EXPECT_TRUE(sea->flat);
    EXPECT_FLOAT_EQ(sea->deepColor.g, 0.2f);
    // Zero cells is raised to 1, the smallest grid, as well as being reported.
    EXPECT_EQ(sea->cells, 1);
    EXPECT_EQ(CountLines("rock.json"), 3)
        << "teapot, \"reddish\" and 0 cells each get one line naming the file";
}
