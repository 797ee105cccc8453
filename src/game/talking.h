// A speech bubble of the conversation log: one line said by the player (right) or by the
// person being interviewed (left). A new bubble fits its frame to its text one frame after it
// is created; when it reaches below the end of the log, the log's content grows and glides up
// so that the bubble comes into view.
#pragma once

#include <string>

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Label;
class Image;
class RectTransform;
}  // namespace engine

class Talking : public TQUIBase<Talking> {
  public:
    enum class eTalker { Pc = 0, Npc = 1 };

    // Each returns nothing, with a log line, when the conversation view or template is missing.
    // A bubble for the talker filled from the dialogue tables at curTalk_id of the interview:
    // a say line, or for a final bubble the final question (player) or a job (person).
    static Talking* OnCreate(eTalker eTalker, bool isFinal);
    // A bubble showing `st` in the refusal colours.
    static Talking* OnCreate(eTalker eTalker, const std::string& st);

    // Replaces the window base's creation step: a bubble gathers no audio sources.
    void StepCreate() override;
    void StepFirstFrame() override;

    // Frame colour of a refusal ("#E8411D").
    static constexpr const char* kRefusalColor = "#E8411D";
    // Upward glide of the log's content, in layout units per second.
    static constexpr float kScrollSpeed = 300.0f;

  private:
    // The copied bubble, or nothing (with a log line) when it cannot be made.
    static Talking* Copy(eTalker eTalker);
    engine::Sequence OnResizeTalking();

    engine::Ref<engine::Label> _tTalk;
    engine::Ref<engine::Image> _imgFrame;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::RectTransform> _rtContent;
};
