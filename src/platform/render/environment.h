// Environment: the look of the world a scene sets — sky, sun, ambient light, fog, and the
// colours of its grass, sand and water.
//
// The most recently enabled environment is the one drawn; without one the renderer keeps the
// default light (SceneLighting). Shapes take the ground colours through their "paint"
// (MeshRenderer), seas their water colours, so a level recolours its island without touching
// the shapes themselves.
//
// Template fields:
//   "time"          "morning" | "noon" | "golden" | "sunset" | "dusk": a preset for the sun,
//                   sky, ambient light, shadow and fog, which the fields below adjust
//   "sunDirection"  [x, y, z] towards which the light travels (y below 0)
//   "sunColor", "skyAmbient", "groundAmbient", "zenith", "horizon", "shadow"   colours
//   "fog"           [start, end] distances in metres
//   "grass", "sand" colours of the shapes painted "grass" and "sand"
//   "waterDeep", "waterShallow"   colours of every sea while this environment is drawn
#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

#include "platform/render/view.h"
#include "platform/scene/component.h"

namespace engine {

// The ground colours a shape can take from the environment.
enum class Paint { None, Grass, Sand };
std::optional<Paint> ParsePaint(std::string_view name);

// The light of a time of day; nullopt for an unknown name.
std::optional<Lighting> TimeOfDay(std::string_view name);

class Environment : public Component {
  public:
    Lighting lighting;
    std::optional<glm::vec4> grass, sand, waterDeep, waterShallow;

    ~Environment() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

    // The environment drawn now, or nullptr.
    static const Environment* Active();
};

// The light drawn now: the active environment's, or the default.
const Lighting& ActiveLighting();
// The colour a painted shape is drawn in: the active environment's, or its own.
glm::vec4 PaintColor(Paint paint, const glm::vec4& own);

}  // namespace engine
