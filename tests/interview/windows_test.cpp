// The conversation windows one by one: speech bubbles and the log's growth, the question
// picker's greeting draw and clicks, the likeability meter's glide and face.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/tq_config.h"
#include "interview_fixture.h"
#include "platform/animation/animator.h"
#include "platform/device/random.h"
#include "platform/device/vibration.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace {

// Creates conversation windows inside a simulated interview, steps frames, and compares what
// appears with the loaded tables. Three groups share the interview fixture: the bubble log, the
// question picker and the likeability meter. The tests set shared game state such as curTalk_id,
// contactNpc or talkCnt before they open a window, since that state decides what the window shows.
// Frames must then run before sizes, draw lists or glides are read.
class ConversationLogTest : public InterviewFixture {
  protected:
    // The row is written to the game first because OnCreate takes the line from there. The result
    // is null when the conversation view is absent, as a later test checks.
    Talking* Say(Talking::eTalker who, int sayId) {
        game->curTalk_id = sayId;
        return Talking::OnCreate(who, false);
    }
    static engine::RectTransform* Rect(engine::Component* c) {
        return c->object().GetComponent<engine::RectTransform>();
    }
};

TEST_F(ConversationLogTest, BubblesShowTheirLineOnTheTalkersSide) {
    Talking* mine = Say(Talking::eTalker::Pc, 0);
    Talking* theirs = Say(Talking::eTalker::Npc, 1);
    // The frames give layout time to fit each bubble to its text before anything is measured.
    Frames(3);
    const auto bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0].name, "Talking (Pc)");
    EXPECT_EQ(bubbles[0].text, csv->GetSayData(0).Say());
    EXPECT_EQ(bubbles[1].name, "Talking (Npc)");
    EXPECT_EQ(bubbles[1].text, csv->GetSayData(1).Say());

    // The frame is 100 wider and 40 higher than its label in total, so a label of 300 x 50 needs a
    // frame of 400 x 90.
    for (Talking* bubble : {mine, theirs}) {
        auto* frame = Rect(bubble->object().GetComponentInChildren<engine::Image>());
        auto* label = Rect(bubble->object().GetComponentInChildren<engine::Label>());
        EXPECT_EQ(frame->size(), label->size() + glm::vec2(100, 40)) << "the frame fits the text";
    }
    // The player's frame hugs the right edge, the person's the left.
    const engine::Rect cell = Rect(mine)->worldRect();
    // Both frames are compared with the middle of the player's cell. That serves for the person's
    // bubble too because the log stacks its cells in one column.
    EXPECT_GT(Rect(mine->object().GetComponentInChildren<engine::Image>())->worldRect().center().x,
              cell.center().x);
    EXPECT_LT(
        Rect(theirs->object().GetComponentInChildren<engine::Image>())->worldRect().center().x,
        cell.center().x);
}

// The draw item of `label` in the conversation canvas's draw list of this frame.
const engine::UiDrawItem* DrawnText(const engine::Label* label) {
    // Searches the canvases' draw lists by the address of the graphic. Null means the label was
    // not drawn, so a caller must check before it reads the clip. The item belongs to one frame
    // and should be read before the next one runs.
    for (const engine::Canvas* canvas : engine::Canvas::All())
        for (const engine::UiDrawItem& item : canvas->drawList())
            if (item.graphic == label) return &item;
    return nullptr;
}

TEST_F(ConversationLogTest, TextNeverSpillsOutOfItsBubbleWhileItPopsIn) {
    game->curTalk_id = 0;
    Talking* line = Talking::OnCreate(Talking::eTalker::Pc, false);
    // This overload takes the text itself instead of a table row, so the check covers both ways of
    // filling a bubble.
    Talking* burst = Talking::OnCreate(Talking::eTalker::Npc, std::string("@(*$&@!(*$!*&!"));
    // The check runs on each of the first four frames, because an overflow during the pop-in would
    // be gone once the bubble has its full size.
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        for (Talking* bubble : {line, burst}) {
            auto* label = bubble->object().GetComponentInChildren<engine::Label>();
            auto* frameRect = Rect(bubble->object().GetComponentInChildren<engine::Image>());
            const engine::UiDrawItem* text = DrawnText(label);
            ASSERT_NE(text, nullptr) << label->text();
            // The clip rectangle bounds what can be seen of the text, whatever the size of the
            // label itself. Each edge may pass the frame by half a unit: a box from 100 to 300
            // accepts a clip from 99.5 to 300.5.
            const engine::Rect shown = text->clip;
            const engine::Rect box = frameRect->screenRect();
            EXPECT_TRUE(shown.x >= box.x - 0.5f && shown.xMax() <= box.xMax() + 0.5f &&
                        shown.y >= box.y - 0.5f && shown.yMax() <= box.yMax() + 0.5f)
                << "frame " << frame << ": \"" << label->text() << "\" is drawn outside its bubble";
        }
    }
}

TEST_F(ConversationLogTest, TheFinalQuestionIgnoresTheCurrentLine) {
    // Row 1048576 lies far outside the table, so the bubble can only succeed if the final question
    // never looks the row up.
    game->curTalk_id = 1 << 20;
    Talking::OnCreate(Talking::eTalker::Pc, true);
    EXPECT_EQ(Bubbles().back().text, TQConfig::FinalQ);
    // Set again so that the row is out of range for the second call, whatever the first one did
    // with it.
    game->curTalk_id = 1 << 20;
    EXPECT_THROW(Talking::OnCreate(Talking::eTalker::Npc, false), std::out_of_range);
    // The count is still the one bubble from above: the lookup that throws must not leave a
    // half-made bubble in the log.
    EXPECT_EQ(Bubbles().size(), 1u) << "no bubble for a line outside the table";
}

TEST_F(ConversationLogTest, TheLogGrowsAndGlidesUpToANewBubbleBelowItsEnd) {
    Advance(2.0);  // the banner has shown and the log has the height it keeps
    engine::RectTransform* content = ContentRect();
    auto* grid =
        engine::SceneManager::Find("Canvas/Popup/Scroll View/Viewport/Content/Conversation")
            ->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The height is taken before any bubble exists; it is the base for deciding how many fit.
    const float cell = grid->cellSize.y, spacing = grid->spacing.y, height = content->size().y;
    // Bubble i ends at padding + i (cell + spacing) + cell below the content's top.
    auto bottom = [&](int i) { return grid->paddingTop + i * (cell + spacing) + cell; };
    // Ends as the index of the first bubble that would overflow, which is also the number that
    // fit. With padding 0, cell 100, spacing 20 and height 350 the bottoms are 100, 220, 340 and
    // 460, so fitting is 3.
    int fitting = 0;
    while (bottom(fitting) <= height) ++fitting;
    for (int i = 0; i < fitting; ++i) Say(i % 2 ? Talking::eTalker::Npc : Talking::eTalker::Pc, i);
    Frames(4);
    EXPECT_EQ(content->size().y, height) << "the first " << fitting << " fit";
    // While everything fits, the log must neither grow nor move.
    EXPECT_EQ(content->anchoredPosition.y, 0);

    // One bubble more than fits, the smallest case that makes the log grow.
    Say(Talking::eTalker::Pc, fitting);
    Frames(2);
    const double start = engine::Time::time();
    Frame();
    // Two spacings are kept free under the last bubble. With the numbers above, the new height is
    // 460 + 40 = 500.
    EXPECT_FLOAT_EQ(content->size().y, bottom(fitting) + 2 * spacing) << "grown to the new bubble";
    // The log rises by one row, a cell and its spacing. A row of 120 units takes 0.4 seconds at
    // 300 units per second.
    const float rise = spacing + cell;
    const double reached = RunUntil([&] { return content->anchoredPosition.y >= rise; });
    EXPECT_NEAR(reached - start, rise / 300.0, 2 * kStep) << "300 units per second";
    // More time passes after the target is reached, so a glide that failed to stop would show. A
    // step moves 300 * kStep units, hence the allowed overshoot.
    Advance(0.5);
    EXPECT_LT(content->anchoredPosition.y, rise + 300 * kStep + 1e-3)
        << "stops at most one step past";
}

TEST_F(ConversationLogTest, TheGlideStopsWhenTheInterviewFinishes) {
    engine::RectTransform* content = ContentRect();
    for (int i = 0; i < 5; ++i) Say(Talking::eTalker::Npc, i);
    Frames(10);
    // The position is above 0, so the glide has begun before the state changes.
    const float moving = content->anchoredPosition.y;
    EXPECT_GT(moving, 0);
    game->state(GameManager::eState::FinishInterview);
    Frames(30);
    // Compared without a tolerance, because even one further step of the glide would change the
    // value.
    EXPECT_EQ(content->anchoredPosition.y, moving);
}

TEST_F(ConversationLogTest, ABubbleNeedsTheConversationView) {
    engine::Destroy(engine::SceneManager::Find("Canvas/Popup/Scroll View"));
    Frame();
    // The old log lines go after the view is removed, so the line read below comes from the
    // attempt to create a bubble.
    engine::Log::ClearRecent();
    // A missing view gives null and a log line, not an exception. The line must name both the
    // bubble's template and the path that was not found.
    EXPECT_EQ(Say(Talking::eTalker::Pc, 0), nullptr);
    ASSERT_FALSE(engine::Log::Recent().empty());
    const std::string line = engine::Log::Recent().back();
    EXPECT_NE(line.find("UI/Talking (Pc)"), std::string::npos) << line;
    EXPECT_NE(line.find("Scroll View/Viewport/Content/Conversation"), std::string::npos) << line;
}

class QuestionPickerTest : public InterviewFixture {
  protected:
    // Turns the texts of the first two buttons back into greeting rows, in button order. A text
    // that matches no greeting gives -1; if two greetings shared a text, the later row would win,
    // as the search does not stop at a match.
    std::vector<int> OfferedGreetings(SelectTalk* picker) {
        std::vector<int> rows;
        for (size_t b = 0; b < 2; ++b) {
            const std::string text = ButtonText(picker->BtnList[b].get());
            int row = -1;
            for (int g = 0; g < csv->csvGreeding().TalkCount(); ++g)
                if (csv->GetSayData(csv->GetGreedingData(g).SayID()).Say() == text) row = g;
            rows.push_back(row);
        }
        return rows;
    }
    // Needs contactNpc to be set by the caller. The frame lets the buttons receive their lines
    // before they are read.
    SelectTalk* OpenGreetings() {
        SelectTalk* picker = SelectTalk::OnCreate(true);
        Frame();
        return picker;
    }
    // The picker's buttons that the last layout pass drew, by index, with their lines.
    static std::map<size_t, std::string> DrawnButtons(SelectTalk* picker) {
        // Walks from each drawn graphic up through its parents, so a label or image at any depth
        // counts for the button that holds it. Several graphics of one button share one entry, and
        // a button that drew nothing has none.
        std::map<size_t, std::string> drawn;
        for (const engine::Canvas* canvas : engine::Canvas::All())
            for (const engine::UiDrawItem& item : canvas->drawList())
                for (size_t b = 0; b < picker->BtnList.size(); ++b)
                    for (const engine::SceneObject* o = &item.graphic->object(); o; o = o->parent())
                        if (o == &picker->BtnList[b]->object())
                            drawn[b] = ButtonText(picker->BtnList[b].get());
        return drawn;
    }
};

TEST_F(QuestionPickerTest, GreetingsAreTwoDistinctRowsInTableOrder) {
    game->contactNpc = npc;
    const int rows = csv->csvGreeding().TalkCount();
    // With only two rows, the first two and the last two would be the same pair and the forced
    // draws below would prove nothing.
    ASSERT_GE(rows, 3);
    // A source that always says 1 takes nothing until it must: the first two rows; one that
    // always says 0 takes the last two.
    engine::Random::OverrideValue([] { return 1.0f; });
    SelectTalk* picker = OpenGreetings();
    EXPECT_EQ(OfferedGreetings(picker), (std::vector<int>{0, 1}));
    engine::Destroy(&picker->object());
    engine::Random::OverrideValue([] { return 0.0f; });
    picker = OpenGreetings();
    // With five rows this is {3, 4}, while the draw above gives {0, 1}.
    EXPECT_EQ(OfferedGreetings(picker), (std::vector<int>{rows - 2, rows - 1}));
    engine::Destroy(&picker->object());
    // Null removes the override, so the sixty draws below use the normal random source again.
    engine::Random::OverrideValue(nullptr);

    std::set<std::pair<int, int>> pairs;
    for (int i = 0; i < 60; ++i) {
        picker = OpenGreetings();
        const auto offered = OfferedGreetings(picker);
        EXPECT_LT(offered[0], offered[1]) << "the lower row on the first button";
        EXPECT_GE(offered[0], 0);
        pairs.insert({offered[0], offered[1]});
        engine::Destroy(&picker->object());
    }
    // More than 20 different pairs need at least seven greetings in the table: seven rows form 21
    // pairs, six only 15.
    EXPECT_GT(pairs.size(), 20u) << "the pairs vary";
}

TEST_F(QuestionPickerTest, NoFrameDrawsAButtonBeforeItsLineIsSet) {
    game->contactNpc = npc;
    game->questionID = {5, 9};
    struct Case {
        bool greeding;
        int talkCnt;  // pickers opened before this one
        size_t shown;
    };
    // The greeting and the second picker show two buttons. With two pickers already opened, the
    // third one also shows the final question.
    for (const Case c : {Case{true, 0, 2}, Case{false, 1, 2}, Case{false, 2, 3}}) {
        SCOPED_TRACE(testing::Message()
                     << "greeting " << c.greeding << ", picker " << c.talkCnt + 1);
        game->talkCnt = c.talkCnt;
        // Opened from a step of a running frame, as the interview opens it: the layout pass of
        // that same frame is the first to see it.
        SelectTalk* picker = nullptr;
        // The callback writes to a local variable by reference, so it has to run within the next
        // frame; the null check after that frame makes sure it did.
        game->CallLater(0.0f, [&] { picker = SelectTalk::OnCreate(c.greeding); });
        Frame();
        ASSERT_NE(picker, nullptr);
        // The opening frame may draw fewer buttons than the case expects, but none without text.
        // The exact number is required only from the next frame on.
        for (const auto& [button, text] : DrawnButtons(picker))
            EXPECT_FALSE(text.empty())
                << "button " << button << " drawn empty on the opening frame";
        Frame();
        const auto drawn = DrawnButtons(picker);
        EXPECT_EQ(drawn.size(), c.shown);
        for (const auto& [button, text] : drawn) EXPECT_FALSE(text.empty()) << "button " << button;
        engine::Destroy(&picker->object());
        Frame();
    }
}

TEST_F(QuestionPickerTest, AChoiceVibratesAndTheFinalQuestionDoesNot) {
    StartInterview(5);
    SelectTalk* picker = SelectTalk::Inst();
    const int64_t before = engine::Vibration::Count();
    // The text is read before the tap, as the picker may be gone afterwards.
    const std::string chosen = ButtonText(picker->BtnList[1].get());
    Tap(picker->BtnList[1].get());
    // Compared with the count taken before, since the counter may already hold vibrations from
    // earlier steps.
    EXPECT_EQ(engine::Vibration::Count(), before + 1);
    EXPECT_EQ(Bubbles().back().text, chosen);

    game->talkCnt = 2;  // the next picker is the third
    SelectTalk* third = SelectTalk::OnCreate(false);
    Frame();
    // The third button must be active here, otherwise the tap would hit nothing and the missing
    // vibration would mean nothing.
    ASSERT_TRUE(third->BtnList[2]->object().activeSelf());
    const int64_t beforeFinal = engine::Vibration::Count();
    Tap(third->BtnList[2].get());
    EXPECT_EQ(engine::Vibration::Count(), beforeFinal);
    EXPECT_EQ(Bubbles().back().text, TQConfig::FinalQ);
}

TEST_F(QuestionPickerTest, OpeningAPickerHidesTheLikesCounter) {
    game->contactNpc = npc;
    // The counter has to be visible first; if it were hidden already, the check below would pass
    // without the picker doing anything.
    ASSERT_TRUE(likes->object().activeSelf());
    OpenGreetings();
    EXPECT_FALSE(likes->object().activeSelf());
}

TEST_F(QuestionPickerTest, QuestionModeOffersTheDrawnLines) {
    game->contactNpc = npc;
    // The two numbers are rows of the line table: the first button shows row 5, the second row 9.
    game->questionID = {5, 9};
    SelectTalk* picker = SelectTalk::OnCreate(false);
    Frame();
    EXPECT_FALSE(picker->isGreeding);
    EXPECT_EQ(ButtonText(picker->BtnList[0].get()), csv->GetSayData(5).Say());
    EXPECT_EQ(ButtonText(picker->BtnList[1].get()), csv->GetSayData(9).Say());
    EXPECT_FALSE(picker->BtnList[2]->object().activeSelf());
}

class LikeabilityMeterTest : public InterviewFixture {
  protected:
    // Reads the one open meter, so an interview must have been started first. The bar runs from 0
    // to 1, and a liking of 4 stands at 0.4.
    float Meter() { return NpcLike::Inst()->GetSliderValue(); }
};

TEST_F(LikeabilityMeterTest, TheBarGlidesOneFullMeterPerSecond) {
    StartInterview(4);  // opens the meter at the template's 0
    // One step is taken off because the glide already moved in the frame that has just run.
    const double opened = engine::Time::time() - kStep;
    const double full = RunUntil([&] { return Meter() >= 0.4f - 1e-6f; });
    EXPECT_NEAR(full - opened, 0.4, kStep + 1e-6);

    // From 0.4 to 0.7 at one full meter per second takes 0.3 seconds. The first frame must show a
    // value in between, which rules out both a jump and a late start.
    npc->likeable(7);
    const double changed = engine::Time::time();
    Frame();
    EXPECT_GT(Meter(), 0.4f);
    EXPECT_LT(Meter(), 0.7f);
    const double reached = RunUntil([&] { return Meter() >= 0.7f - 1e-6f; });
    EXPECT_NEAR(reached - changed, 0.3, kStep + 1e-6);
    // Further time shows that the bar rests on its target instead of running past it.
    Advance(0.2);
    EXPECT_FLOAT_EQ(Meter(), 0.7f);
}

TEST_F(LikeabilityMeterTest, TheFaceSmilesOrFrowns) {
    StartInterview(4);
    auto* face = NpcLike::Inst()->object().GetComponentInChildren<engine::Animator>();
    ASSERT_NE(face, nullptr);
    NpcLike::Inst()->OnAnimation(true);
    EXPECT_EQ(face->currentStateName(), "Smile");
    NpcLike::Inst()->OnAnimation(false);
    EXPECT_EQ(face->currentStateName(), "Sad");

    // The face shows it: a frown while "Sad" plays, swelling and settling, then the smile.
    auto* image = face->object().GetComponent<engine::Image>();
    auto* rect = face->object().GetComponent<engine::RectTransform>();
    // The resting size is read before any frame plays the animation, so that the swelling and the
    // return can be measured against it.
    const glm::vec2 rest = rect->sizeDelta;
    Advance(0.5);
    EXPECT_EQ(image->sprite, "sad");
    EXPECT_GT(rect->sizeDelta.x, rest.x);
    // Now 1.5 seconds after the frown began, the face must be back in its idle state, with its
    // sprite and size restored exactly.
    Advance(1.0);
    EXPECT_EQ(face->currentStateName(), "Idle");
    EXPECT_EQ(image->sprite, "face");
    EXPECT_EQ(rect->sizeDelta, rest);
}

TEST_F(LikeabilityMeterTest, AFullBarStopsShortOfTheHeart) {
    StartInterview(10);
    // The fill is measured only when the bar is full, since a partly filled one would stay clear
    // of the heart in any case.
    ASSERT_GT(RunUntil([&] { return Meter() >= 1.0f - 1e-6f; }), 0.0);
    engine::SceneObject& meter = NpcLike::Inst()->object();
    const engine::Rect fill =
        meter.FindChild("Fill Area/Fill")->GetComponent<engine::RectTransform>()->screenRect();
    const engine::Rect heart =
        meter.FindChild("Heart")->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_LE(fill.xMax(), heart.x) << "the fill reaches under the heart";
    // A fill without width would also stop before the heart, so it must be visible.
    EXPECT_GT(fill.width, 0.0f);
}

TEST_F(LikeabilityMeterTest, NoGlideWhenTheBarIsOnTarget) {
    StartInterview(4);
    // One second is more than the 0.4 the bar needs, so it rests on its target before the listener
    // is added.
    Advance(1.0);
    auto* slider = NpcLike::Inst()->object().GetComponent<engine::Slider>();
    int writes = 0;
    slider->onValueChanged.Add([&](float) { ++writes; });
    // Asks for a glide to the value already shown. The slider must not be written at all, not even
    // with the same number, or its listeners would be called for nothing.
    NpcLike::Inst()->OnSlideUpdate();
    Frames(5);
    EXPECT_EQ(writes, 0);
}

}  // namespace
