// The character appearance kit: named presets of palettes (skin, hair, shirt, trousers and
// shoe colours, body shapes, hair styles) from which a person's look is drawn.
//
// SelectPreset picks a preset by name and dresses the character in its first entries;
// Randomize draws one entry of each palette of the current preset through the run's seeded
// random numbers, in this order: skin, hair, shirt, trousers, shoes, body shape, hair style,
// then the skirt (when the preset's skirt chance lies between 0 and 1). The look is kept here
// and copied to every CharacterRenderer on the object and below it, which draws it; until
// the kit first dresses the character, a renderer keeps the look of its own template.
//
// Built-in presets: "Male" and "Female". Template fields: "preset" (the name to start with,
// default the first preset), "presets" (a list that replaces the built-in ones):
//   { "name": "Female", "skin": [colours], "hair": [...], "shirt": [...], "trousers": [...],
//     "shoes": [...], "bodies": [ { "height": 1.65, "build": 0.95 } ],
//     "hairStyles": ["long", "bun"], "skirtChance": 0.5 }
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/render/character_renderer.h"
#include "platform/scene/component.h"

namespace engine {

struct BodyShape {
    float height = 1.7f;  // metres
    float build = 1.0f;   // width factor
};

struct AppearancePreset {
    std::string name;
    std::vector<glm::vec4> skin, hair, shirt, trousers, shoes;
    std::vector<BodyShape> bodies;
    std::vector<HairStyle> hairStyles;
    float skirtChance = 0.0f;
};

// True for a colour in the range of human skin tones (orange hues of middling saturation, from
// pale to deep): clothes drawn in such a colour read as bare skin.
bool LooksLikeSkin(const glm::vec4& color);

class CharacterCustomization : public Component {
  public:
    CharacterCustomization();

    std::vector<AppearancePreset> presets;

    // Makes the named preset current and dresses the character in its first entries. An
    // unknown name is one error line naming the object and the presets; nothing changes.
    bool SelectPreset(const std::string& name);
    // Draws a new look from the current preset's palettes.
    void Randomize();

    const AppearancePreset* currentPreset() const;
    const std::string& presetName() const;
    // The look as chosen last (what the renderer draws).
    const CharacterLook& look() const { return look_; }

    // The built-in presets.
    static std::vector<AppearancePreset> DefaultPresets();

    void LoadFields(Fields& f) override;
    void StepEnable() override;

  private:
    void dress(const AppearancePreset& p);
    void apply();
    bool dressed_ = false;
    int current_ = 0;
    CharacterLook look_;
};

}  // namespace engine
