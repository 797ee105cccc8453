// The question picker: two lines to choose from (two greetings at the start of an interview,
// then the two lines drawn for each exchange) and, from the third picker of an interview on,
// the final question. A click hands the choice to the interview and closes the picker.
#pragma once

#include <vector>

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"

namespace engine {
class Button;
}
class GreedingData;

class SelectTalk : public TQUIBase<SelectTalk> {
  public:
    // Copies "UI/SelectTalk" under the popup layer, then sets the mode.
    static SelectTalk* OnCreate(bool greeding);

    void StepEnable() override;
    void StepFirstFrame() override;
    void LoadFields(engine::Fields& fields) override;

    // Greeting mode (true) or question mode.
    // The template field's name, spelt so on purpose (docs/names.md).
    bool isGreeding = false;
    // Shown buttons in hierarchy order: 0 and 1 the choices, 2 the final question.
    std::vector<engine::Ref<engine::Button>> BtnList;

  private:
    void OnSetTalking();
    void OnSelectTalk(int talkID);
    void OnFinalQuestion();
    // numRequired distinct entries of _greedingID, in its order (selection sampling).
    std::vector<int> ChooseSet(int numRequired);
    void SetChoice(size_t button, int talkID);
    // The lines are chosen (greetings by random draws) at the start of the frame after the
    // picker opens; until then the buttons it shows stay hidden, so none is ever drawn empty.
    void HideButtonsUntilFilled();
    void ShowHiddenButtons();

    const GreedingData* _greedData = nullptr;
    std::vector<int> _greedingID;
    std::vector<engine::Ref<engine::SceneObject>> _hiddenUntilFilled;
};
