/*
 * Keeps one CharacterLook and changes it from the lists of the current preset. LoadFields may
 * replace the presets and dresses the character from a named one, but only stores the look;
 * StepEnable then hands it to the renderers. SelectPreset and Randomize change the look and push
 * it at once through apply. Wherever a preset's list is empty, that part of the look stays as it
 * was. The readers below work on a separate list, so a template with a mistake leaves the presets
 * untouched.
 */
#include "platform/character/character_customization.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/device/log.h"
#include "platform/device/random.h"
#include "platform/render/color.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/color.h"

namespace engine {

TALKISLE_COMPONENT(CharacterCustomization);

namespace {
// For the colour literals in this file: the result of the parse is not looked at. Text from a
// template goes through readPalettes, which reports what it cannot parse.
glm::vec4 html(const char* text) {
    Color c;
    ParseHtmlColor(text, c);
    return ToVec4(c);
}
std::vector<glm::vec4> palette(std::initializer_list<const char*> texts) {
    std::vector<glm::vec4> out;
    for (const char* t : texts) out.push_back(html(t));
    return out;
}

// One entry of a palette drawn at random; `keep` when the palette is empty.
template <class T>
T draw(const std::vector<T>& options, const T& keep) {
    // An empty list returns before Random is touched and so uses up no number. Giving such a
    // palette its first entry shifts every later draw of the same seed.
    if (options.empty()) return keep;
    return options[size_t(Random::Range(0, int(options.size())))];
}
template <class T>
T first(const std::vector<T>& options, const T& keep) {
    return options.empty() ? keep : options.front();
}

// The names a template may use in "hairStyles"; readHairStyles compares them exactly, so "Short"
// is not accepted.
const std::pair<const char*, HairStyle> kHairStyles[] = {{"short", HairStyle::Short},
                                                         {"long", HairStyle::Long},
                                                         {"bun", HairStyle::Bun},
                                                         {"none", HairStyle::None}};
}  // namespace

// Example: red 241, green 194, blue 125 (of 255) has saturation 116/241 = 0.48 and hue 60 * 69/116
// = 36 degrees, so it counts as skin. Red 230, green 57, blue 70 does not: its smallest part is
// green, not blue.
bool LooksLikeSkin(const glm::vec4& c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    // Black has no saturation to work out; leaving here avoids a division by zero.
    if (hi <= 0.0f) return false;
    const float saturation = (hi - lo) / hi;
    if (hi < 0.25f || saturation < 0.15f || saturation > 0.75f) return false;
    // Skin hues run from a reddish to a yellowish orange: red the largest, blue the smallest.
    if (hi != c.r || lo != c.b) return false;
    // The saturation test has already turned away greys, so hi - lo is above zero. With red
    // largest and blue smallest the hue lies between 0 and 60 degrees.
    const float hue = 60.0f * (c.g - c.b) / (hi - lo);
    return hue >= 5.0f && hue <= 50.0f;
}

std::vector<AppearancePreset> CharacterCustomization::DefaultPresets() {
    const auto skin = palette({"#FAD7C0", "#F1C27D", "#E0AC69", "#C68642", "#8D5524", "#5C3A21"});
    const auto hair = palette({"#2B1B17", "#4A3226", "#6F4E37", "#D8B26E", "#B5552B", "#9E9E9E"});
    // Clothes keep clear of every skin tone (LooksLikeSkin): no peach, tan, khaki or brown.
    // Each palette keeps its length, so a seed draws the same entries.
    const auto shirt = palette(
        {"#6BAED6", "#E63946", "#2A9D8F", "#8AC926", "#B388EB", "#FF70A6", "#84A59D", "#3A86FF"});
    const auto trousers =
        palette({"#3D5A80", "#5B5F97", "#2F3E46", "#4A6741", "#6C757D", "#264653"});
    const auto shoes = palette({"#F5F5F5", "#3A3A3A", "#2E4A7D", "#C0392B"});
    // Filled by position, so the order must follow the fields of AppearancePreset; each body is
    // height, then build. The first entry of each list is what dress puts on. Short stands twice
    // among the hair styles to take two of the three places in a draw.
    AppearancePreset male{"Male",
                          skin,
                          hair,
                          shirt,
                          trousers,
                          shoes,
                          {{1.72f, 1.05f}, {1.80f, 1.0f}, {1.66f, 1.15f}, {1.86f, 0.95f}},
                          {HairStyle::Short, HairStyle::Short, HairStyle::None},
                          0.0f};
    // With a skirt chance of 0.5, dress gives no skirt and Randomize draws for it.
    AppearancePreset female{"Female",
                            skin,
                            hair,
                            shirt,
                            trousers,
                            shoes,
                            {{1.62f, 0.92f}, {1.68f, 0.95f}, {1.58f, 1.0f}, {1.73f, 0.9f}},
                            {HairStyle::Long, HairStyle::Bun, HairStyle::Short},
                            0.5f};
    // The order matters: index 0 is the current preset until another is chosen.
    return {male, female};
}

CharacterCustomization::CharacterCustomization() : presets(DefaultPresets()) {}

// The index is checked on each call because `presets` is public and may have been shortened or
// emptied since. The pointer leads into that vector and goes stale when the vector is replaced or
// reallocated.
const AppearancePreset* CharacterCustomization::currentPreset() const {
    return current_ >= 0 && current_ < int(presets.size()) ? &presets[size_t(current_)] : nullptr;
}

const std::string& CharacterCustomization::presetName() const {
    // Lives for the whole run, so a reference to it can be returned when there is no current
    // preset.
    static const std::string none;
    const AppearancePreset* p = currentPreset();
    return p ? p->name : none;
}

// When two presets share a name, the first one is taken.
bool CharacterCustomization::SelectPreset(const std::string& name) {
    for (size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].name != name) continue;
        current_ = int(i);
        dress(presets[i]);
        apply();
        return true;
    }
    std::string names;
    for (const AppearancePreset& p : presets) names += (names.empty() ? "" : ", ") + p.name;
    Log::Error(fmt::format("CharacterCustomization on {}: no preset \"{}\" (presets: {})",
                           object().path(), name, names.empty() ? "none" : names));
    return false;
}

// Changes only the stored look; the caller decides when to apply it. No random numbers are used,
// so dressing does not disturb a seeded run.
void CharacterCustomization::dress(const AppearancePreset& p) {
    look_.skin = first(p.skin, look_.skin);
    look_.hair = first(p.hair, look_.hair);
    look_.top = first(p.shirt, look_.top);
    look_.bottom = first(p.trousers, look_.bottom);
    look_.shoes = first(p.shoes, look_.shoes);
    // The fallback is the present height and build, so an empty list leaves both unchanged.
    const BodyShape body = first(p.bodies, BodyShape{look_.height, look_.build});
    look_.height = body.height;
    look_.build = body.build;
    look_.hairStyle = first(p.hairStyles, look_.hairStyle);
    // Only a certain skirt is put on here; any chance below 1 means none until Randomize draws.
    look_.skirt = p.skirtChance >= 1.0f;
    dressed_ = true;
}

// The order of the draws decides which random number each part receives, so moving one changes the
// looks a given seed produces. Without a current preset nothing is drawn or applied.
void CharacterCustomization::Randomize() {
    const AppearancePreset* p = currentPreset();
    if (!p) return;
    look_.skin = draw(p->skin, look_.skin);
    look_.hair = draw(p->hair, look_.hair);
    look_.top = draw(p->shirt, look_.top);
    look_.bottom = draw(p->trousers, look_.bottom);
    look_.shoes = draw(p->shoes, look_.shoes);
    // One draw picks height and build together, so the two always come from the same entry.
    const BodyShape body = draw(p->bodies, BodyShape{look_.height, look_.build});
    look_.height = body.height;
    look_.build = body.build;
    look_.hairStyle = draw(p->hairStyles, look_.hairStyle);
    // A chance of 0 or less, or 1 or more, is settled without a random number; only the values
    // between use one up.
    if (p->skirtChance <= 0.0f)
        look_.skirt = false;
    else if (p->skirtChance >= 1.0f)
        look_.skirt = true;
    else
        look_.skirt = Random::Value() < p->skirtChance;
    dressed_ = true;
    apply();
}

// Looks the renderers up on each call, so one added later gets the look at the next call. The
// whole look is overwritten, including changes made directly on a renderer.
void CharacterCustomization::apply() {
    for (CharacterRenderer* r : object().GetComponentsInChildren<CharacterRenderer>(true))
        r->look = look_;
}

void CharacterCustomization::StepEnable() {
    // Until the kit has dressed the character, the renderer keeps the look its template gave.
    if (dressed_) apply();
}

namespace {
// Says one problem of the preset being read.
using Problem = std::function<void(const std::string&)>;

// A value of the wrong type, such as the text "1.7", gives the fallback just as a missing key
// does.
float number(const nlohmann::json& o, const char* key, float fallback) {
    return o.contains(key) && o[key].is_number() ? o[key].get<float>() : fallback;
}

// A missing key leaves its palette empty. Reading goes on after a bad colour, so one pass reports
// every bad colour in the preset.
void readPalettes(const nlohmann::json& pj, AppearancePreset& p, const Problem& bad) {
    // The first pair is spelled out because the type of the whole list is deduced from it.
    for (auto [key, out] : {std::pair{"skin", &p.skin},
                            {"hair", &p.hair},
                            {"shirt", &p.shirt},
                            {"trousers", &p.trousers},
                            {"shoes", &p.shoes}}) {
        if (!pj.contains(key)) continue;
        if (!pj[key].is_array()) {
            bad(fmt::format("\"{}\" must be a list of colours", key));
            continue;
        }
        for (const nlohmann::json& c : pj[key]) {
            Color color;
            if (!c.is_string() || !ParseHtmlColor(c.get<std::string>(), color))
                bad(fmt::format("\"{}\": not a colour: {}", key, c.dump()));
            else
                out->push_back(ToVec4(color));
        }
    }
}

void readBodies(const nlohmann::json& pj, AppearancePreset& p, const Problem& bad) {
    if (!pj.contains("bodies")) return;
    for (const nlohmann::json& b : pj["bodies"]) {
        // The height falls back to 0 here so that a missing one fails the test, while a missing
        // build passes as 1. So {"height": 1.65} becomes 1.65 m with build 1, and {"build": 0.9}
        // is reported.
        const bool valid =
            b.is_object() && number(b, "height", 0.0f) > 0.1f && number(b, "build", 1.0f) > 0.0f;
        if (!valid)
            bad(fmt::format(
                "\"bodies\": expected {{\"height\": metres above 0.1, \"build\": above 0}}, "
                "found {}",
                b.dump()));
        else
            p.bodies.push_back({number(b, "height", 1.7f), number(b, "build", 1.0f)});
    }
}

// Repeated names are kept, which gives that style more weight in a draw.
void readHairStyles(const nlohmann::json& pj, AppearancePreset& p, const Problem& bad) {
    if (!pj.contains("hairStyles")) return;
    for (const nlohmann::json& h : pj["hairStyles"]) {
        bool found = false;
        for (const auto& [n, style] : kHairStyles)
            if (h.is_string() && h.get<std::string>() == n) {
                p.hairStyles.push_back(style);
                found = true;
            }
        if (!found)
            bad(fmt::format("\"hairStyles\": expected short, long, bun or none, found {}",
                            h.dump()));
    }
}

// The presets of a template's "presets" list, or nothing when any of it is wrong: each problem
// is one line naming its preset, and the reading stops after the preset that had one.
std::optional<std::vector<AppearancePreset>> readPresets(Fields& f, const nlohmann::json& list) {
    std::vector<AppearancePreset> loaded;
    bool ok = list.is_array() && !list.empty();
    for (size_t i = 0; ok && i < list.size(); ++i) {
        const nlohmann::json& pj = list[i];
        // Clears `ok` as well as reporting, which is what ends the loop after this preset and
        // makes the function return nothing.
        const Problem bad = [&](const std::string& what) {
            f.error("presets", fmt::format("preset {}: {}", i, what));
            ok = false;
        };
        if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string()) {
            bad("expected an object with a \"name\"");
            break;
        }
        AppearancePreset p;
        p.name = pj["name"].get<std::string>();
        readPalettes(pj, p, bad);
        readBodies(pj, p, bad);
        readHairStyles(pj, p, bad);
        // Not checked for range: Randomize takes anything up to 0 as never and anything from 1 as
        // always.
        p.skirtChance = number(pj, "skirtChance", 0.0f);
        loaded.push_back(std::move(p));
    }
    if (!list.is_array() || list.empty())
        f.error("presets", "expected a non-empty list of presets");
    if (!ok) return std::nullopt;
    return loaded;
}
}  // namespace

// The list is read before the name, so "preset" is looked up among the template's own presets.
void CharacterCustomization::LoadFields(Fields& f) {
    if (const nlohmann::json* list = f.raw("presets"))
        // A broken list keeps the built-in presets.
        if (auto loaded = readPresets(f, *list)) presets = std::move(*loaded);
    std::string preset;
    f.read("preset", preset);
    // Set before the lookup: with no name or an unknown one, the first preset is current but the
    // character is not dressed, so StepEnable leaves the renderers alone.
    current_ = 0;
    if (preset.empty()) return;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == preset) {
            dress(presets[i]);
            current_ = int(i);
            return;
        }
    f.error("preset", fmt::format("no preset \"{}\"", preset));
}

}  // namespace engine
