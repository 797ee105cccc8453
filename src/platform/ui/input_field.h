// InputField: a one-line text entry. A click gives it focus; typed text (TextInput) then goes
// into it, filtered by its content type and limited to characterLimit characters (0: no
// limit). Backspace removes the last character, Submit ends editing, Cancel ends it and puts
// back the text it had when focus came. Every change of the text calls the value-changed
// handlers; the end of editing calls the end-edit handlers. The text shows in its text label,
// the placeholder label while the text is empty.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/signal.h"
#include "platform/ui/label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_input.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
  public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Sets the text as given (it is not filtered) and notifies.
    void setText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;

    // The event system hands it the frame's typed text while it has focus.
    void ProcessTextEvent(const TextEvent& e);
    // Focus came or went (the event system's side).
    void FocusChanged(bool focused);

    void StepCreate() override;
    void StepEnable() override;
    void StepDisable() override;
    void LoadFields(Fields& fields) override;

  private:
    void assign(std::string_view text, bool notify);
    void append(std::string_view utf8);
    bool accepts(uint32_t codepoint, std::string_view current) const;
    void refresh();

    std::string text_;
    std::string textAtFocus_;
};

}  // namespace engine
