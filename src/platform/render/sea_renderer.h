// SeaRenderer: the water around the islands.
//
// The detailed sea is a grid whose vertices ride a few travelling waves, shaded in two tones
// (deep troughs, light crests) with a sun glint and a band of foam where it meets the shore
// (any ground shape that crosses the water line). The flat sea ("flat": true) is one quad with
// a still two-tone gradient: the low-cost choice for old devices.
//
// Template fields:
//   "size"        [x, z] extent in metres (default [160, 160]), centred on the object
//   "cells"       grid cells per side of the detailed sea (default 96)
//   "deepColor"   "#5FB7D9"-like colour of troughs and open water
//   "shallowColor" colour of crests and water near the shore
//   "foamColor"   colour of the foam band (default near white)
//   "waveHeight"  crest height in metres (default 0.12)
//   "waveLength"  metres between crests (default 5)
//   "waveSpeed"   metres per second (default 1.2)
//   "foam"        foam at the shore (default true)
//   "flat"        the flat low-cost sea (default false)
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/component.h"

namespace engine {

class SeaRenderer : public Component {
  public:
    glm::vec2 size{160.0f, 160.0f};
    int cells = 96;
    glm::vec4 deepColor{0.33f, 0.66f, 0.82f, 1.0f};
    glm::vec4 shallowColor{0.55f, 0.86f, 0.88f, 1.0f};
    glm::vec4 foamColor{0.97f, 0.99f, 1.0f, 1.0f};
    float waveHeight = 0.12f;
    float waveLength = 5.0f;
    float waveSpeed = 1.2f;
    bool foam = true;
    bool flat = false;

    ~SeaRenderer() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;
};

}  // namespace engine
