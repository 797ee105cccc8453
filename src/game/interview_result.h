// The window that closes an interview: up to five stars, one per like earned, lit one after
// another, "You got N likes." and a verdict, then a collect button that counts the likes in,
// adds them to the player's total and saves the profile.
#pragma once

#include <string>
#include <vector>

#include "core/tq_ui_base.h"
#include "platform/scene/ref.h"
#include "platform/time/sequence.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

class InterviewResult : public TQUIBase<InterviewResult> {
  public:
    // Copies "UI/InterviewResult" under the popup layer.
    static InterviewResult* OnCreate();

    // Likes got for a final liking fraction 0..1: fraction / 0.2 in single precision, rounded
    // to the nearest whole number, halves to even.
    static int LikesFor(float interviewResult);

    void StepEnable() override;
    void StepFirstFrame() override;
    void LoadFields(engine::Fields& fields) override;

    // Praise shown for more than two likes, one drawn at random.
    std::vector<std::string> msg;

    static constexpr float kStarStep = 0.25f;

  private:
    engine::Sequence OnSetStars();
    void OnGetHeart();

    std::vector<engine::Ref<engine::Image>> _imgStar;
    engine::Ref<engine::Button> _btnGet;
    int _interviewRate = 0;
    engine::Ref<engine::Label> _text;
    engine::Ref<engine::Label> _textMsg;
    // "New job for your journal!", shown with the collect button the first time a job is heard.
    engine::Ref<engine::Label> _textJournal;
    bool _newJob = false;
};
