// The tutorial window of a level: opened when a level that has one starts ("UI/Guide N" for
// level N), closed by the next touch. At most one is open at a time.
#pragma once

#include <glm/vec2.hpp>

#include "core/tq_ui_base.h"

class Guide : public TQUIBase<Guide> {
  public:
    // Opens the current level's guide under the popup layer. Nothing while a guide is open,
    // and nothing for a level without a guide template.
    static Guide* OnCreate();

    // Start-touch handler: any touch closes the guide (position and time are not used).
    void CloseGuide(glm::vec2 screenPosition, float time);

    void StepEnable() override;
    // Replaces the base's show pass: a guide hides nothing.
    void StepDisable() override;
};
