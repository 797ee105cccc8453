// A sound emitter on a scene object. The game never plays sounds; windows can mute theirs.
#pragma once

#include <string>

#include "platform/scene/component.h"

namespace engine {

class AudioSource : public Component {
  public:
    bool mute = false;
    std::string clip;  // key of the sound, for the look of the template only
    void LoadFields(Fields& f) override;
};

}  // namespace engine
