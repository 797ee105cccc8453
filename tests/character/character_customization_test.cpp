// The appearance kit: presets by name, seeded random looks drawn from the preset's palettes,
// the look handed to the renderer, and presets from templates.
#include "platform/character/character_customization.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/assets/template_store.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/render/color.h"
#include "platform/scene/scene.h"
#include "platform/ui/color.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {

// Compares all four components exactly, so a colour that was blended or rounded between the
// palette and the look counts as not found.
bool Contains(const std::vector<glm::vec4>& palette, const glm::vec4& c) {
    return std::find(palette.begin(), palette.end(), c) != palette.end();
}

// Puts the kit on "Npc" and the renderer on its child "Body", so each test that uses the pair also
// relies on the kit reaching a renderer below its own object. The three pointers are borrowed from
// the active scene and are not deleted here.
class CharacterCustomizationTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        person = SceneManager::Active().CreateObject("Npc");
        SceneObject* body = SceneManager::Active().CreateObject("Body");
        body->SetParent(person);
        renderer = body->AddComponent<CharacterRenderer>();
        kit = person->AddComponent<CharacterCustomization>();
    }
    // A parse error is recorded but does not stop the test: an empty object is instantiated
    // instead, so callers get further failures on top of the message. The source name "test.json"
    // matters, because the bad-list test looks for it in the log.
    SceneObject* FromJson(const std::string& json) {
        std::string error;
        auto parsed = TemplateStore::ParseJson(json, "test.json", error);
        EXPECT_TRUE(parsed) << error;
        Template t{"Test", "test.json", parsed ? *parsed : nlohmann::json::object()};
        return TemplateStore::Instantiate(t, nullptr);
    }
    SceneObject* person = nullptr;
    CharacterRenderer* renderer = nullptr;
    CharacterCustomization* kit = nullptr;
};

TEST_F(CharacterCustomizationTest, PresetsByNameDressTheRendererAndUnknownNamesChangeNothing) {
    ASSERT_EQ(kit->presets.size(), 2u);
    EXPECT_EQ(kit->presets[0].name, "Male");
    EXPECT_EQ(kit->presets[1].name, "Female");
    ASSERT_TRUE(kit->SelectPreset("Female"));
    // Points into the kit's own list, so it is good only while that list is left alone.
    const AppearancePreset& female = kit->presets[1];
    EXPECT_EQ(kit->presetName(), "Female");
    // Selecting a preset dresses at once and without chance: the first entry of each list checked
    // here is taken.
    EXPECT_EQ(renderer->look.top, female.shirt.front());
    EXPECT_FLOAT_EQ(renderer->look.height, female.bodies.front().height);
    // Cleared so that the checks below can match only lines logged from here on.
    Log::ClearRecent();
    EXPECT_FALSE(kit->SelectPreset("Child"));
    EXPECT_EQ(kit->presetName(), "Female");
    // The message has to name the object, the rejected preset in quotes and the known presets in
    // list order.
    EXPECT_TRUE(LogHas("Npc") && LogHas("\"Child\"") && LogHas("Male, Female"));
}

TEST_F(CharacterCustomizationTest, RandomLooksComeFromThePresetPalettesAndFollowTheSeed) {
    for (const char* name : {"Male", "Female"}) {
        kit->SelectPreset(name);
        const AppearancePreset& p = *kit->currentPreset();
        std::set<std::vector<float>> shirts, bodies;
        std::set<int> styles;
        // Enough draws for the coverage checks below: if ten shirts are equally likely, a given
        // one is missed in all 300 with a chance of 0.9^300, about 2 in 10^14.
        for (int i = 0; i < 300; ++i) {
            kit->Randomize();
            const CharacterLook& l = kit->look();
            EXPECT_TRUE(Contains(p.skin, l.skin) && Contains(p.hair, l.hair) &&
                        Contains(p.shirt, l.top) && Contains(p.trousers, l.bottom) &&
                        Contains(p.shoes, l.shoes));
            EXPECT_EQ(renderer->look.top, l.top);  // what the renderer draws
            // Keyed by red, green and blue only. The size check after the loop therefore also
            // demands that no two shirts of a preset share a colour.
            shirts.insert({l.top.r, l.top.g, l.top.b});
            bodies.insert({l.height, l.build});
            styles.insert(int(l.hairStyle));
            // Only a chance of zero allows a firm claim; with any other value a single look may go
            // either way.
            if (p.skirtChance == 0.0f) {
                EXPECT_FALSE(l.skirt);
            }
        }
        EXPECT_EQ(shirts.size(), p.shirt.size()) << name << ": every shirt turns up";
        EXPECT_EQ(bodies.size(), p.bodies.size()) << name;
        // Hair styles may be listed more than once, so the count is compared with the distinct
        // styles, unlike shirts and bodies.
        EXPECT_EQ(styles.size(),
                  std::set<HairStyle>(p.hairStyles.begin(), p.hairStyles.end()).size())
            << name;
    }
    // Seeds first and then selects the preset again, so each run starts from the same dressed
    // state. The vector is a sample of the look, one channel per colour and no shoes, which is
    // enough to tell most looks apart.
    auto lookAfterSeed = [&](uint64_t seed) {
        Random::Seed(seed);
        kit->SelectPreset("Female");
        kit->Randomize();
        const CharacterLook& l = kit->look();
        return std::vector<float>{l.skin.r, l.hair.g,           l.top.b,       l.bottom.r,
                                  l.height, float(l.hairStyle), float(l.skirt)};
    };
    EXPECT_EQ(lookAfterSeed(7), lookAfterSeed(7));
    std::set<std::vector<float>> seen;
    for (uint64_t s = 1; s <= 10; ++s) seen.insert(lookAfterSeed(s));
    // Different seeds may land on the same look, so six distinct results out of ten are enough.
    EXPECT_GT(seen.size(), 5u);
}

TEST_F(CharacterCustomizationTest, EachPaletteTakesItsOwnDrawInOrder) {
    kit->SelectPreset("Male");
    // Counts the ranged draws and also serves as the offset of each. The upper bound is exclusive,
    // so the offset is capped: the fifth draw over three entries gives min(0 + 4, 2) = 2.
    int call = 0;
    // skin, hair, shirt, trousers, shoes, body, hair style: the n-th draw picks entry n.
    Random::OverrideRange([&](int min, int max) { return std::min(min + call++, max - 1); });
    kit->Randomize();
    const AppearancePreset& p = kit->presets[0];
    EXPECT_EQ(kit->look().skin, p.skin[0]);
    EXPECT_EQ(kit->look().hair, p.hair[1]);
    // Skin to trousers are indexed without a cap, so the "Male" preset needs at least three shirts
    // and four trousers here.
    EXPECT_EQ(kit->look().top, p.shirt[2]);
    EXPECT_EQ(kit->look().bottom, p.trousers[3]);
    // Repeats the cap of the override, as the shoe list may have fewer than five entries.
    EXPECT_EQ(kit->look().shoes, p.shoes[std::min<size_t>(4, p.shoes.size() - 1)]);
    EXPECT_FLOAT_EQ(kit->look().height, p.bodies[std::min<size_t>(5, p.bodies.size() - 1)].height);
    // The seventh draw is the hair style, checked only through this count. One more ranged draw
    // inside Randomize() would make it eight.
    EXPECT_EQ(call, 7);
}

TEST_F(CharacterCustomizationTest, TemplatePresetsReplaceTheBuiltInOnesAndBadListsAreReported) {
    // The preset leaves out hair, trousers and shoes, so dressing and Randomize() also run with
    // those lists not given.
    SceneObject* o = FromJson(R"({ "name": "Robot", "components": [
        { "type": "CharacterRenderer", "top": "#123456" },
        { "type": "CharacterCustomization", "preset": "Tin", "presets": [
            { "name": "Tin", "skin": ["#AAAAAA"], "shirt": ["#FF0000", "#00FF00"],
              "bodies": [ { "height": 1.2, "build": 1.4 } ], "hairStyles": ["none"] } ] } ] })");
    auto* robotKit = o->GetComponent<CharacterCustomization>();
    auto* robotLook = &o->GetComponent<CharacterRenderer>()->look;
    // One, not three: the template's list replaces the built-in presets instead of adding to them.
    ASSERT_EQ(robotKit->presets.size(), 1u);
    EXPECT_EQ(robotKit->presetName(), "Tin");
    EXPECT_FLOAT_EQ(robotLook->height, 1.2f);  // dressed in the preset from the start
    EXPECT_EQ(robotLook->hairStyle, HairStyle::None);
    robotKit->Randomize();
    EXPECT_TRUE(robotLook->top == robotKit->presets[0].shirt[0] ||
                robotLook->top == robotKit->presets[0].shirt[1]);

    // Without a preset field the renderer keeps its template look until the kit dresses it.
    SceneObject* plain = FromJson(R"({ "name": "Plain", "components": [
        { "type": "CharacterRenderer", "top": "#123456" }, { "type": "CharacterCustomization" } ] })");
    const glm::vec4 before = plain->GetComponent<CharacterRenderer>()->look.top;
    // 0x12 is 18, and 18 / 255 is about 0.071.
    EXPECT_NEAR(before.r, 0x12 / 255.0f, 1e-3f);

    Log::ClearRecent();
    // Several faults at once: a colour that does not parse, a body of height 0 and a chosen preset
    // that is in no list. The object has no renderer either, so the kit must load without one.
    SceneObject* bad =
        FromJson(R"({ "name": "Bad", "components": [ { "type": "CharacterCustomization",
        "preset": "Ghost", "presets": [ { "name": "X", "shirt": ["not a colour"], "bodies": [ { "height": 0 } ] } ] } ] })");
    auto* badKit = bad->GetComponent<CharacterCustomization>();
    EXPECT_EQ(badKit->presets.size(), 2u);  // the built-in presets stay
    EXPECT_TRUE(LogHas("test.json") && LogHas("not a colour"));
    EXPECT_TRUE(LogHas("Ghost"));
}

}  // namespace

TEST(LooksLikeSkin, SkinTonesAreCaughtAndTheBuiltInClothesKeepClearOfThem) {
    // Parses into the UI colour type and converts to the vector that LooksLikeSkin() takes. The
    // check inside reports a mistyped colour by its text.
    auto html = [](const char* text) {
        Color c;
        EXPECT_TRUE(ParseHtmlColor(text, c)) << text;
        return ToVec4(c);
    };
    // Clothes that read as bare skin: peach, sand, terracotta, khaki, tan and a pale orange.
    for (const char* c : {"#F4A261", "#E9C46A", "#E76F51", "#A68A64", "#8D6E63", "#FF8A4C"})
        EXPECT_TRUE(LooksLikeSkin(html(c))) << c;
    // Clothes that do not: white, greys, blues, greens, lilac, a strong red, pink.
    for (const char* c : {"#F5F5F5", "#3A3A3A", "#3D5A80", "#2A9D8F", "#8AC926", "#B388EB",
                          "#C0392B", "#E63946", "#FF70A6"})
        EXPECT_FALSE(LooksLikeSkin(html(c))) << c;

    // Ties the palettes to the classifier: a new built-in garment that reads as skin, or a skin
    // tone that does not, fails here with the preset's name. Hair is not checked.
    for (const AppearancePreset& p : CharacterCustomization::DefaultPresets()) {
        for (const glm::vec4& skin : p.skin) EXPECT_TRUE(LooksLikeSkin(skin)) << p.name;
        for (const auto* clothes : {&p.shirt, &p.trousers, &p.shoes})
            for (const glm::vec4& c : *clothes)
                EXPECT_FALSE(LooksLikeSkin(c)) << p.name << " " << c.r << " " << c.g << " " << c.b;
    }
}
