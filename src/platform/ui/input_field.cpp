/*
 * Edits a line of UTF-8 text from the events the event system hands over while the field has
 * focus. Typed characters are filtered in append, and every edit then goes through assign, which
 * updates the labels before calling the handlers. Focus itself is held by EventSystem; the field
 * asks for it and reacts in FocusChanged, where it saves the text for Cancel or reports the end of
 * editing.
 */
#include "platform/ui/input_field.h"

#include "platform/assets/component_registry.h"
#include "platform/assets/fields.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_fields.h"

namespace engine {

TALKISLE_COMPONENT(InputField);

namespace {
// Counts code points rather than bytes, so a two-byte letter uses up one character of the limit.
// DecodeUtf8 moves the index forward itself.
size_t codepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// Writes the lead byte, then six bits per following byte: 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

void InputField::assign(std::string_view text, bool notify) {
    // Setting the same text again calls no handlers.
    if (text == text_) return;
    // The view may point into text_ itself, as it does for Backspace; std::string::assign allows
    // for that.
    text_.assign(text.data(), text.size());
    refresh();
    if (notify) onValueChanged.Invoke(*this, "value-changed handler", text_);
}

void InputField::setText(std::string_view text) {
    assign(text, true);
}
void InputField::SetTextWithoutNotify(std::string_view text) {
    assign(text, false);
}

void InputField::refresh() {
    if (textComponent) textComponent->setText(text_);
    if (placeholder) placeholder->setEnabled(text_.empty());
}

bool InputField::accepts(uint32_t cp, std::string_view current) const {
    // This also keeps tabs and line breaks out of the one-line text.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) return false;  // control characters, bad bytes
    const bool first = current.empty();
    switch (contentType) {
        case ContentType::IntegerNumber:
            // A minus sign is taken only as the first character. Unfinished entries such as "-"
            // alone pass, so handlers cannot count on a complete number.
            return (cp >= '0' && cp <= '9') || (cp == '-' && first);
        case ContentType::DecimalNumber:
            return (cp >= '0' && cp <= '9') || (cp == '-' && first) ||
                   (cp == '.' && current.find('.') == std::string_view::npos);
        default:
            return true;
    }
}

void InputField::append(std::string_view utf8) {
    // Characters gather in a copy so that each is checked against those already accepted and the
    // handlers run once for the whole piece. Typing "1.2.3" into an empty decimal field gives
    // "1.23".
    std::string next = text_;
    size_t count = codepointCount(next);
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = DecodeUtf8(utf8, i);
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (!accepts(cp, next)) continue;
        appendUtf8(next, cp);
        ++count;
    }
    setText(next);
}

void InputField::ProcessTextEvent(const TextEvent& e) {
    if (!usable()) return;
    switch (e.kind) {
        case TextEvent::Kind::Text:
            append(e.text);
            break;
        case TextEvent::Kind::Backspace: {
            if (text_.empty()) break;
            // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a
            // multi-byte character is removed whole.
            size_t end = text_.size() - 1;
            while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
            setText(std::string_view(text_).substr(0, end));
            break;
        }
        case TextEvent::Kind::Submit:
            DeactivateInputField();
            break;
        case TextEvent::Kind::Cancel:
            // The old text is put back before focus is given up, so the end-edit handlers receive
            // the restored text.
            setText(textAtFocus_);
            DeactivateInputField();
            break;
    }
}

bool InputField::isFocused() const {
    return EventSystem::Focused() == this;
}

void InputField::ActivateInputField() {
    if (usable()) EventSystem::SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) EventSystem::SetFocus(nullptr);
}

void InputField::FocusChanged(bool focused) {
    if (focused) {
        textAtFocus_ = text_;
    } else {
        onEndEdit.Invoke(*this, "end-edit handler", text_);
    }
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::StepCreate() {
    Selectable::StepCreate();
    // References set by the template win. The placeholder is settled first because the search for
    // the text label takes the first child label that is not the placeholder.
    if (!placeholder)
        if (SceneObject* p = object().FindChild("Placeholder"))
            placeholder = p->GetComponent<Label>();
    if (!textComponent) {
        for (const auto& child : object().children()) {
            Label* l = child->GetComponent<Label>();
            if (l && l != placeholder.get()) {
                textComponent = l;
                break;
            }
        }
    }
}

void InputField::StepEnable() {
    Selectable::StepEnable();
    // Brings the labels in line with text that LoadFields stored without touching them.
    refresh();
}

void InputField::StepDisable() {
    DeactivateInputField();
    Selectable::StepDisable();
}

void InputField::LoadFields(Fields& f) {
    Selectable::LoadFields(f);
    // Read straight into the member, so loading calls no value-changed handlers, and neither the
    // content type nor the limit is applied.
    f.read("text", text_);
    f.read("characterLimit", characterLimit);
    ReadEnum(f, "contentType", contentType,
             {{"standard", ContentType::Standard},
              {"integer", ContentType::IntegerNumber},
              {"decimal", ContentType::DecimalNumber}});
    f.readRef("textComponent", textComponent);
    f.readRef("placeholder", placeholder);
}

}  // namespace engine
