// The scene environment: which one is drawn, what painted ground and light it hands the
// renderer, and how a level template's entry is read.
#include "platform/render/environment.h"

#include <gtest/gtest.h>

#include "platform/assets/template_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_draw.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {

struct EnvironmentScene : EngineFixture {
    // Goes through the same parse and instantiate steps as a template; the name island.json is
    // what reported problems are expected to carry.
    SceneObject* load(const char* json) {
        std::string error;
        auto parsed = TemplateStore::ParseJson(json, "island.json", error);
        EXPECT_TRUE(parsed) << error;
        Template t{"Island", "island.json", *parsed};
        return TemplateStore::Instantiate(t);
    }
    // Looks only at the opaque list and takes its first entry, so a scene should hold one shape of
    // the primitive asked for. Translucent shapes are read from list.translucent instead.
    static glm::vec4 drawnColor(const SceneDrawList& list, Primitive p) {
        return list.meshes[static_cast<size_t>(p)].at(0).color;
    }
};

// Each shape has its own primitive, so its colour can be looked up without ambiguity. Grass is
// painted and the environment gives a colour for it, Sand is painted but gets none, and Hut has no
// paint. Sand's alpha of 0.5 puts it in the translucent list.
constexpr const char* kIsland = R"({"name": "Island",
  "components": [{"type": "Environment", "time": "dusk", "grass": "#336633", "waterDeep": "#102030"}],
  "children": [
    {"name": "Grass", "components": [{"type": "MeshRenderer", "primitive": "cylinder", "paint": "grass", "color": "#A8DB83", "castShadow": false}]},
    {"name": "Sand", "components": [{"type": "MeshRenderer", "primitive": "box", "paint": "sand", "color": [0.9, 0.8, 0.6, 0.5], "castShadow": false}]},
    {"name": "Hut", "components": [{"type": "MeshRenderer", "primitive": "cone", "color": "#D9694A"}]}]})";

}  // namespace

TEST_F(EnvironmentScene, PaintedGroundTakesTheEnvironmentsColourWhileItIsEnabled) {
    SceneObject* island = load(kIsland);
    ASSERT_NE(island, nullptr);
    const Environment* env = island->GetComponent<Environment>();
    ASSERT_EQ(Environment::Active(), env);
    // Addresses are compared, so the renderer must be handed the component's own lighting and not
    // an equal copy.
    EXPECT_EQ(&ActiveLighting(), &env->lighting);
    EXPECT_EQ(env->lighting.horizonColor, TimeOfDay("dusk")->horizonColor);
    ASSERT_TRUE(env->waterDeep);
    EXPECT_NEAR(env->waterDeep->b, 0x30 / 255.0f, 1e-6f);
    EXPECT_FALSE(env->waterShallow) << "an unset water colour leaves the sea's own";

    SceneDrawList list;
    list.GatherLive();
    // The green channel tells the two sources apart: 0x66 (0.4) from the environment's grass, 0xDB
    // (about 0.86) from the shape itself.
    EXPECT_NEAR(drawnColor(list, Primitive::Cylinder).g, 0x66 / 255.0f, 1e-6f);
    // Sand has no colour in this environment: its own, translucency kept.
    EXPECT_NEAR(list.translucent[static_cast<size_t>(Primitive::Box)].at(0).color.r, 0.9f, 1e-6f);
    EXPECT_NEAR(drawnColor(list, Primitive::Cone).r, 0xD9 / 255.0f, 1e-6f) << "unpainted";

    // Without an environment the default light and every shape's own colour come back.
    island->SetActive(false);
    EXPECT_EQ(Environment::Active(), nullptr);
    EXPECT_EQ(&ActiveLighting(), &SceneLighting());
    // The island is switched back on and only its component disabled, so that the ground is still
    // there to be drawn, now without an environment.
    island->SetActive(true);
    island->GetComponent<Environment>()->setEnabled(false);
    // The same list is gathered again; entry 0 must now hold the new colour, so nothing from the
    // first gathering may stay in front.
    list.GatherLive();
    EXPECT_NEAR(drawnColor(list, Primitive::Cylinder).g, 0xDB / 255.0f, 1e-6f);
}

TEST_F(EnvironmentScene, TheLastEnabledIsDrawnAndTheEarlierReturnsWhenItGoes) {
    SceneObject* first =
        load(R"({"name": "A", "components": [{"type": "Environment", "time": "noon"}]})");
    SceneObject* second =
        load(R"({"name": "B", "components": [{"type": "Environment", "time": "sunset"}]})");
    EXPECT_EQ(Environment::Active(), second->GetComponent<Environment>());
    Destroy(second);
    // The check comes after a full frame, so the test does not require the earlier environment to
    // return within the Destroy call itself.
    Frame();
    EXPECT_EQ(Environment::Active(), first->GetComponent<Environment>());
}

TEST(TimeOfDay, EachPresetIsItsOwnLightWithTheSunAboveTheHorizon) {
    const char* names[] = {"morning", "noon", "golden", "sunset", "dusk"};
    for (const char* a : names) {
        auto la = TimeOfDay(a);
        ASSERT_TRUE(la) << a;
        // The direction is the way the light travels, so a negative y means it shines down from
        // above.
        EXPECT_LT(la->sunDirection.y, 0.0f) << a;
        EXPECT_LT(la->fogStart, la->fogEnd) << a;
        for (const char* b : names) {
            if (a != b) {
                EXPECT_NE(la->horizonColor, TimeOfDay(b)->horizonColor) << a << " " << b;
            }
        }
    }
    EXPECT_FALSE(TimeOfDay("midnight"));
}

TEST_F(EnvironmentScene, BadFieldsAreReportedAndKeepTheirDefaults) {
    // The sun direction points upwards and the fog starts at 50 but ends at 10, so both are well
    // formed yet refused for their values. The object must still be built despite its bad fields.
    SceneObject* o = load(R"({"name": "Bad", "components": [
        {"type": "Environment", "time": "teatime", "sunDirection": [0, 1, 0], "fog": [50, 10], "grass": "greenish"},
        {"type": "MeshRenderer", "paint": "lava"}]})");
    ASSERT_NE(o, nullptr);
    const Environment* env = o->GetComponent<Environment>();
    const Lighting defaults;
    EXPECT_EQ(env->lighting.sunDirection, defaults.sunDirection);
    EXPECT_EQ(env->lighting.fogEnd, defaults.fogEnd);
    EXPECT_EQ(o->GetComponent<MeshRenderer>()->paint, Paint::None);
    // Four lines come from the Environment and one from the MeshRenderer; a field reported twice
    // would fail here too.
    EXPECT_EQ(CountLines("island.json"), 5)
        << "time, sun, fog, colour and paint each get one line naming the file";
}
