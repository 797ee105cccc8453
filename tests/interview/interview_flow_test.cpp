// Whole interviews on the headless engine over the real templates and tables: the exchange
// timings, the final decision, the final-question button, the result window and collecting.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "core/tq_config.h"
#include "interview_fixture.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/orbit_camera.h"
#include "platform/device/stored_settings.h"
#include "platform/device/vibration.h"
#include "platform/ui/image.h"
#include "shell/game_sounds.h"

namespace {

// Tolerance in seconds for times read off the headless clock. It leaves room for rounding in
// summed steps and little else, so the delays expected below have to hold almost exactly.
constexpr double kEps = 1e-6;

// Shared base of the plain tests here and of the parameterised suites further down. The fixture
// supplies the running game and the current person `npc`; a test that interviews several people
// must point `npc` at the next one itself.
class InterviewFlowTest : public InterviewFixture {
  protected:
    // Wraps the loaded csv afresh at each call, so there is no copy to keep in step with it.
    Tables tables() const { return Tables{*csv}; }

    // One exchange adds two bubbles, the player's line and the answer. Tests therefore note the
    // count before a tap and wait for that count plus two.
    size_t BubbleCount() { return Bubbles().size(); }
    // The reaction a character plays: "Positive" or "Negative" (or its other state).
    static std::string Reaction(engine::Component* who) {
        // A character without an animator gives an empty reaction, so the comparison fails with a
        // readable value instead of the test crashing on a null pointer.
        auto* ani = who->object().GetComponent<engine::Animator>();
        const std::string state = ani ? ani->currentStateName() : "";
        // Keeps what stands before the first underscore. A name without one comes back whole,
        // because npos as the length takes the rest of the string.
        return state.substr(0, state.find('_'));
    }
};

TEST_F(InterviewFlowTest, AWholeInterviewRunsFromGreetingToCollectOnTime) {
    // The result window moves and stretches the conversation list, so its layout is noted before
    // anything opens and compared again after the collect.
    const glm::vec2 scrollPos = ScrollViewRect()->anchoredPosition;
    const glm::vec2 scrollSize = ScrollViewRect()->sizeDelta;
    const glm::vec2 contentPos = ContentRect()->anchoredPosition;
    const glm::vec2 contentSize = ContentRect()->sizeDelta;
    ASSERT_NE(StartInterview(4), nullptr);
    EXPECT_NE(NpcLike::Inst(), nullptr);
    EXPECT_EQ(game->talkCnt, 1);
    EXPECT_FALSE(FinalButtonShown());
    EXPECT_FALSE(likes->object().activeSelf()) << "the picker hides the likes counter";

    // Greeting: both offers are greeting lines.
    const std::vector<int> greetings = tables().Greetings();
    // Buttons carry text alone, so the line's id is found by searching the allowed ids for that
    // text. A negative id means the text is not among them.
    const int greeting = tables().IdOf(ButtonText(PickerButton(0)), greetings);
    ASSERT_GE(greeting, 0) << ButtonText(PickerButton(0));
    EXPECT_GE(tables().IdOf(ButtonText(PickerButton(1)), greetings), 0);

    // The test's own copy of the liking, starting from the 4 given to StartInterview. It is moved
    // by the same like values and compared with the person after each answer.
    float liking = 4;
    int said = greeting;
    // Two exchanges are enough for the final button: the greeting picker is number one, and each
    // pass opens another, which makes three.
    for (int exchange = 0; exchange < 2; ++exchange) {
        const size_t before = BubbleCount();
        const double picked = Tap(PickerButton(0));
        ASSERT_EQ(BubbleCount(), before + 1);
        EXPECT_EQ(Bubbles().back().name, "Talking (Pc)");
        EXPECT_EQ(Bubbles().back().text, tables().Say(said));
        const int like = csv->GetSayData(said).nLike();
        // A like value of 0 counts as positive for both characters, whereas the meter's face
        // further down needs a value above 0 to smile.
        EXPECT_EQ(Reaction(player), like >= 0 ? "Positive" : "Negative");
        Frame();
        EXPECT_EQ(SelectTalk::Inst(), nullptr) << "the picker closes after a pick";

        // Half a second later: the liking, the meter's face and the answer.
        const double answered = RunUntil([&] { return BubbleCount() == before + 2; });
        EXPECT_NEAR(answered - picked, 0.5, kEps);
        EXPECT_EQ(Reaction(npc), like >= 0 ? "Positive" : "Negative");
        // Clamped as the person does it, so a line that would pass either end still compares
        // equal. Whole like values keep the float comparison exact.
        liking = std::clamp(liking + static_cast<float>(like), 0.0f, TQConfig::MaxLikeable);
        EXPECT_EQ(npc->likeable(), liking);
        EXPECT_EQ(Bubbles().back().name, "Talking (Npc)");
        // The answer may be any of those listed for the spoken line. Its id is needed afterwards,
        // since the follow-up questions hang on the answer and not on the question.
        const int answer = tables().IdOf(Bubbles().back().text, tables().Answers(said));
        ASSERT_GE(answer, 0) << Bubbles().back().text;
        auto* face = NpcLike::Inst()->object().GetComponentInChildren<engine::Animator>();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->currentStateName(), like > 0 ? "Smile" : "Sad");

        // A second after the pick: the next picker with two of the answer's follow-ups.
        const double reopened = RunUntil([] { return SelectTalk::Inst() != nullptr; });
        EXPECT_NEAR(reopened - picked, 1.0, kEps);
        Frame();
        const std::vector<int> offered = tables().Questions(answer);
        const int first = tables().IdOf(ButtonText(PickerButton(0)), offered);
        const int second = tables().IdOf(ButtonText(PickerButton(1)), offered);
        EXPECT_GE(first, 0);
        EXPECT_GE(second, 0);
        // The game must hold the ids in button order, or a tap would speak a line other than the
        // one shown.
        EXPECT_EQ(game->questionID[0], first);
        EXPECT_EQ(game->questionID[1], second);
        // The next pass taps button 0 again, so the line it will speak is the first one offered
        // here.
        said = first;
    }
    ASSERT_TRUE(FinalButtonShown());
    EXPECT_EQ(ButtonText(PickerButton(2)), TQConfig::FinalQ);

    // The final question with a liking of 5: a job, then the result window.
    npc->likeable(5);
    // Counted after the liking is overridden. The override makes the ending independent of which
    // lines were drawn in the two exchanges.
    const size_t before = BubbleCount();
    const double asked = Tap(PickerButton(2));
    EXPECT_EQ(Bubbles().back().text, TQConfig::FinalQ);
    const double replied = RunUntil([&] { return BubbleCount() == before + 2; });
    EXPECT_NEAR(replied - asked, 0.5, kEps);
    const auto jobs = tables().Jobs();
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), Bubbles().back().text), jobs.end())
        << Bubbles().back().text;

    const double resulted = RunUntil([] { return InterviewResult::Inst() != nullptr; });
    // Measured from the tap: the reply comes at 0.5 s and the window 2 s after it.
    EXPECT_NEAR(resulted - asked, 2.5, kEps);
    EXPECT_EQ(game->state(), GameManager::eState::FinishInterview);
    // The result is the liking as a fraction of the maximum: 5 / 10 = 0.5. Divided by 0.2 that is
    // 2.5, which rounds to the even 2, hence the two likes checked below.
    EXPECT_FLOAT_EQ(game->interviewResult, 0.5f);
    EXPECT_EQ(game->talkCnt, 0);
    EXPECT_EQ(ScrollViewRect()->anchoredPosition, scrollPos - glm::vec2(0, 250)) << "lowered";
    EXPECT_EQ(ScrollViewRect()->sizeDelta, scrollSize + glm::vec2(0, 500)) << "and taller";
    Frame();
    EXPECT_EQ(NpcLike::Inst(), nullptr) << "the meter closes with the interview camera";

    // Five stars, 0.25 s apart from the window's first frame; then the collect button.
    const double collectable =
        RunUntil([this] { return CollectButton()->object().activeInHierarchy(); });
    // One step to reach the window's first frame, then 5 × 0.25 = 1.25 s. The wait covers all five
    // stars although this result lights just two.
    EXPECT_NEAR(collectable - resulted, kStep + 1.25, kEps);
    InterviewResult* result = InterviewResult::Inst();
    EXPECT_EQ(result->object().FindChild("Text (msg)")->GetComponent<engine::Label>()->text(),
              "You got 2 likes.");
    // The search through the children finds the verdict first; the like count is a separate label,
    // reached by its name above.
    EXPECT_EQ(result->object().GetComponentInChildren<engine::Label>()->text(),
              "You can do better!");

    const double collected = Tap(CollectButton());
    // The stored total jumps to 2 at the click while the counter still shows 1. Saving does not
    // wait for the count-up, which is display alone.
    EXPECT_EQ(engine::StoredSettings::GetInt("usr_likes", -1), 2) << "saved at the click";
    ASSERT_TRUE(likes->object().activeSelf());
    EXPECT_EQ(likes->object().GetComponentInChildren<engine::Label>()->text(), "1");
    EXPECT_FALSE(npc->object().activeSelf()) << "the person leaves";
    EXPECT_EQ(game->state(), GameManager::eState::None);
    EXPECT_EQ(player->state(), Player::eState::Idle);
    Frame();
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_EQ(ContentRect()->anchoredPosition, contentPos);
    EXPECT_EQ(ContentRect()->sizeDelta, contentSize);
    EXPECT_EQ(ScrollViewRect()->anchoredPosition, scrollPos);
    EXPECT_EQ(ScrollViewRect()->sizeDelta, scrollSize);
    const double second = RunUntil(
        [this] { return likes->object().GetComponentInChildren<engine::Label>()->text() == "2"; });
    // The first like shows at the click itself, so the second and last one is a single 0.3 s step
    // later.
    EXPECT_NEAR(second - collected, 0.3, kEps);
}

}  // namespace

namespace {

// The final decision: a liking above 4 of 10 names a job, anything else is a burst of symbols
// in the refusal colours.
struct FinalCase {
    // Set on the person just before the final question is tapped, on the 0 to 10 scale.
    float liking;
    bool job;
};
class FinalDecisionTest : public InterviewFlowTest,
                          public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalDecisionTest, LikingAboveFourNamesAJob) {
    StartInterview(4);
    PickUntilFinal();
    // Must come after the picks, because the answers on the way move the liking too.
    npc->likeable(GetParam().liking);
    const size_t before = BubbleCount();
    Tap(PickerButton(2));
    ASSERT_GT(RunUntil([&] { return BubbleCount() == before + 2; }), 0.0);
    const std::string reply = Bubbles().back().text;
    // The colours are not part of what Bubbles() is read for here, so the reply's own object is
    // taken: the last child of the conversation, as new bubbles are appended.
    auto* bubble =
        engine::SceneManager::Find("Canvas/Popup/Scroll View/Viewport/Content/Conversation")
            ->children()
            .back()
            .get();
    auto* frame = bubble->GetComponentInChildren<engine::Image>();
    auto* label = bubble->GetComponentInChildren<engine::Label>();
    const auto jobs = tables().Jobs();
    // The player reacts positively to asking, whatever the outcome; the person's reaction is what
    // follows the decision.
    EXPECT_EQ(Reaction(player), "Positive") << "the final question";
    EXPECT_EQ(Reaction(npc), GetParam().job ? "Positive" : "Negative");
    if (GetParam().job) {
        EXPECT_NE(std::find(jobs.begin(), jobs.end(), reply), jobs.end()) << reply;
        // A job must not borrow the refusal's frame colour, otherwise the two replies would look
        // alike.
        EXPECT_NE(frame->color.bytes(), (engine::Color::RGBA8{232, 65, 29, 255}));
    } else {
        EXPECT_EQ(reply, "@(*$&@!(*$!*&!");
        EXPECT_EQ(frame->color.bytes(), (engine::Color::RGBA8{232, 65, 29, 255}));
        EXPECT_EQ(label->color, engine::Color::White());
    }
}

// 4 and 5 sit on either side of the threshold, so a change from "above" to "at least" would fail
// the case of 4. 0 and 10 cover the ends of the range.
INSTANTIATE_TEST_SUITE_P(Likings, FinalDecisionTest,
                         ::testing::Values(FinalCase{0, false}, FinalCase{4, false},
                                           FinalCase{5, true}, FinalCase{10, true}));

TEST_F(InterviewFlowTest, TheFinalQuestionIsOfferedFromTheThirdPickerOn) {
    StartInterview(5);
    EXPECT_FALSE(FinalButtonShown());
    PickAndWait(0);
    EXPECT_FALSE(FinalButtonShown());
    // talkCnt counts the pickers opened in this interview. StartInterview opens the first and
    // PickAndWait(0) the second, so this loop begins at the third.
    for (int picker = 3; picker <= 5; ++picker) {
        PickAndWait(1);
        EXPECT_EQ(game->talkCnt, picker);
        EXPECT_TRUE(FinalButtonShown()) << "picker " << picker;
    }
    Tap(PickerButton(2));
    // CollectButton() is null until the result window exists, hence the pointer check first.
    // RunUntil gives a negative time when it runs out, which the assertion turns into a failure.
    ASSERT_GT(RunUntil([this] {
                  return CollectButton() && CollectButton()->object().activeInHierarchy();
              }),
              0.0);
    EXPECT_EQ(game->talkCnt, 0);
    Tap(CollectButton());

    // The next interview starts counting afresh.
    npc = NextPerson();
    StartInterview(4);
    EXPECT_EQ(game->talkCnt, 1);
    EXPECT_FALSE(FinalButtonShown());
}

TEST_F(InterviewFlowTest, LikesAreCountedOnePerStepAndSavedAtTheClick) {
    // The stored total is set before the interview, so the collect adds to it: 10 + 5 = 15.
    SetProfileLikes(10);
    StartInterview(4);
    FinishWithLiking(10);
    InterviewResult* result = InterviewResult::Inst();
    EXPECT_EQ(result->object().FindChild("Text (msg)")->GetComponent<engine::Label>()->text(),
              "You got 5 likes.");
    // With a full result the verdict is drawn from a list, so the test accepts any entry of it
    // instead of one fixed text.
    const auto& praise = result->msg;
    EXPECT_GE(praise.size(), 5u);
    const std::string verdict = result->object().GetComponentInChildren<engine::Label>()->text();
    EXPECT_NE(std::find(praise.begin(), praise.end(), verdict), praise.end()) << verdict;

    const double collected = Tap(CollectButton());
    EXPECT_EQ(engine::StoredSettings::GetInt("usr_likes", -1), 15);
    EXPECT_EQ(UserManager::Inst()->MyLikes(), 15);
    auto shown = [this] { return likes->object().GetComponentInChildren<engine::Label>()->text(); };
    EXPECT_EQ(shown(), "11");
    for (int n = 12; n <= 15; ++n) {
        const double at = RunUntil([&] { return shown() == std::to_string(n); });
        // The click already shows 11, so n = 12 is due 0.3 s later and n = 15 after 0.3 × 4 = 1.2
        // s.
        EXPECT_NEAR(at - collected, 0.3 * (n - 11), kEps) << n;
    }
    // Runs on past the last step to show that the counter stops at the stored total.
    Advance(1.0);
    EXPECT_EQ(shown(), "15");
}

// The sounds of the trace, in order, as one line.
std::string SoundsHeard() {
    // Each name is followed by a space, the last one included. Callers rely on that: patterns
    // match whole names, and a search for "like " cannot stop inside a longer word.
    std::string out;
    for (const auto& e : engine::Trace::Captured())
        if (e["e"] == "sound") out += e["name"].get<std::string>() + " ";
    return out;
}

TEST_F(InterviewFlowTest, EachMomentOfAnInterviewHasItsSound) {
    // 10 gives the job path with five stars, 2 the refusal path with one: 2 / 10 / 0.2 = 1.
    for (const float liking : {10.0f, 2.0f}) {
        SCOPED_TRACE(liking);
        // The pattern has to match the whole line, so the in-game start's sound and those of the
        // previous round must be dropped first.
        engine::Trace::ClearCaptured();
        StartInterview(4);
        FinishWithLiking(liking);
        Tap(CollectButton());
        // Long enough for the slowest count-up here: five likes finish 1.2 s after the click.
        Advance(2.0);
        const int stars = InterviewResult::LikesFor(game->interviewResult);
        // Each pick, the meter moving when the line had a like value, the answer; the final
        // question and its reply; the lit stars; collecting, the car, each like counted.
        const std::string expected =
            std::string("(pick (meter_up |meter_down )?answer )+final_question ") +
            (liking > 4 ? "job " : "refusal ") + "(star ){" + std::to_string(stars) +
            "}collect car (like ){" + std::to_string(stars) + "}";
        // The meter sound is optional in the pattern because a line of like value 0 moves nothing.
        // For a liking of 2 the ending reads "final_question refusal star collect car like".
        EXPECT_TRUE(std::regex_match(SoundsHeard(), std::regex(expected))) << SoundsHeard();
        npc = NextPerson();
    }
}

TEST_F(InterviewFlowTest, WithSoundOffNoEffectIsPlayedOrTracedButTheMusicIs) {
    // Turned off after the fixture has started the game, so the music's entry is already in the
    // trace and is the one name expected at the end.
    UserManager::Inst()->UseSound(false);
    StartInterview(4);
    FinishWithLiking(10);
    Tap(CollectButton());
    Advance(2.0);
    EXPECT_EQ(SoundsHeard(), "island ");  // the in-game start's, a setting of its own
}

TEST_F(InterviewFlowTest, TheMusicFollowsItsSettingAndStartsOnce) {
    UserManager* user = UserManager::Inst();
    // Applying an unchanged setting must not restart the track: the trace still holds a single
    // entry afterwards.
    GameSounds::ApplyMusicSetting();  // the in-game start already did
    EXPECT_EQ(SoundsHeard(), "island ");
    user->UseMusic(false);
    GameSounds::ApplyMusicSetting();
    EXPECT_EQ(engine::Audio::Music(), "");
    user->UseMusic(true);
    GameSounds::ApplyMusicSetting();
    // Switching the music off adds nothing to the trace, while switching it on again starts the
    // track anew and adds the second entry.
    EXPECT_EQ(SoundsHeard(), "island island ");
    EXPECT_EQ(engine::Audio::Music(), "island");
}

TEST_F(InterviewFlowTest, TheLevelEndsWhenItsLastPersonsLikesHaveBeenCounted) {
    const int people = level->NpcCount();
    ASSERT_GE(people, 2);
    for (int person = 1; person <= people; ++person) {
        if (person > 1) npc = NextPerson();
        StartInterview(4);
        // 7 / 10 / 0.2 = 3.5, which rounds to the even 4.
        FinishWithLiking(7);  // 4 likes
        const double collected = Tap(CollectButton());
        if (person < people) {
            Advance(2.0);
            EXPECT_TRUE(WipeStarts().empty()) << "after person " << person;
        } else {
            const double closing = RunUntil([] { return !WipeStarts().empty(); });
            // The first like shows at the click and the fourth 0.9 s later. The level check comes
            // one more step on, at 4 × 0.3 = 1.2 s, and the wipe waits kWipeDelay from there.
            EXPECT_NEAR(closing - collected, 4 * 0.3 + kWipeDelay, kEps) << "after the count-up";
            // The wipe closes, the next level opens and the wipe opens again around the player.
            ASSERT_GT(RunUntil([] { return WipeStarts().size() == 2; }), 0.0);
            EXPECT_EQ(UserManager::Inst()->Level(), 2);
            EXPECT_EQ(engine::StoredSettings::GetInt("usr_level", -1), 2);
            // `level` still points at the level the test began with, so it serves for comparison
            // alone once the change has happened.
            EXPECT_NE(game->Level(), level) << "a new level";
        }
    }
}

TEST_F(InterviewFlowTest, NoLikesShowTheCounterAndCheckTheLevelAtOnce) {
    const int people = level->NpcCount();
    for (int person = 1; person <= people; ++person) {
        if (person > 1) npc = NextPerson();
        StartInterview(4);
        // 1 / 10 / 0.2 = 0.5, and halves go to the even number, here 0.
        FinishWithLiking(1);  // no likes
        EXPECT_EQ(InterviewResult::Inst()->object().GetComponentInChildren<engine::Label>()->text(),
                  "You can do better!");
        const double collected = Tap(CollectButton());
        EXPECT_TRUE(likes->object().activeSelf());
        // The one-second limit keeps the negative case short: a negative time means that no wipe
        // began. For the last person the wipe falls within it, since there is no count-up to wait
        // for.
        const double closing = RunUntil([] { return !WipeStarts().empty(); }, 1.0);
        if (person < people)
            EXPECT_LT(closing, 0.0) << "person " << person;
        else
            EXPECT_NEAR(closing - collected, kWipeDelay, kEps) << "checked at once";
    }
    // -1 is the default passed in, so getting it back shows that the key was not written at all,
    // not even with an unchanged total.
    EXPECT_EQ(engine::StoredSettings::GetInt("usr_likes", -1), -1)
        << "nothing changed, nothing written";
}

TEST_F(InterviewFlowTest, ClearingTheContactEndsTheExchangeInFlight) {
    StartInterview(4);
    Tap(PickerButton(0));
    ASSERT_EQ(BubbleCount(), 1u);
    // Cleared between the player's line and the answer due half a second later. The waiting
    // sequence has to notice this by itself when it resumes.
    game->contactNpc = nullptr;
    // Outlasts both moments that would have followed: the answer at 0.5 s and the next picker at 1
    // s.
    Advance(2.0);
    EXPECT_EQ(BubbleCount(), 1u) << "no answer";
    EXPECT_EQ(SelectTalk::Inst(), nullptr) << "no next picker";
    // The liking moves together with the answer, so an exchange cut short before it leaves the
    // starting 4.
    EXPECT_EQ(npc->likeable(), 4);
}

// Someone else is in contact when the answer or the final answer is due (a level change and a
// quick contact, or the bot): the sequence ends there, and nothing reaches the new person.
struct OtherPersonCase {
    const char* what;
    // Chooses the wait that is interrupted: true for the reply to the final question, false for
    // the answer to an ordinary pick.
    bool final;
};
class OtherPersonTest : public InterviewFlowTest,
                        public ::testing::WithParamInterface<OtherPersonCase> {};

TEST_P(OtherPersonTest, EndsTheSequenceThatWasWaiting) {
    StartInterview(4);
    if (GetParam().final) {
        PickUntilFinal();
        // A liking that would earn a job, so a sequence that wrongly ran on would reach the result
        // window and be caught.
        npc->likeable(10);
        Tap(PickerButton(2));
    } else {
        Tap(PickerButton(0));
    }
    // Taken after the tap, so the player's own line is included and any further bubble is one too
    // many.
    const size_t bubbles = BubbleCount();
    Npc* other = NextPerson();
    other->likeable(3);
    game->contactNpc = other;
    // Past the 2.5 s at which the result window would open after a final question.
    Advance(3.0);
    EXPECT_EQ(BubbleCount(), bubbles) << "no answer";
    EXPECT_EQ(SelectTalk::Inst(), nullptr) << "no next picker";
    EXPECT_EQ(InterviewResult::Inst(), nullptr) << "no result";
    EXPECT_EQ(other->likeable(), 3);
    EXPECT_EQ(game->state(), GameManager::eState::None);
}

// The case's text becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Moments, OtherPersonTest,
                         ::testing::Values(OtherPersonCase{"answer", false},
                                           OtherPersonCase{"final_answer", true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The level changes (the debug panel's restart or level jump, or a reset of progress) while a
// result waits to be collected or its likes are counted. The counter shows the stored total at
// once, the result window goes with its level, and nothing is counted, heard or checked on the
// next level, even when its first person is met at once.
struct LevelChangeCase {
    const char* what;
    // Passed to OnLevelup: true moves on to level 2, false builds level 1 again.
    bool jump;
    // Whether the collect button was tapped before the change. It decides the stored total: 10 + 5
    // = 15 after the tap, still 10 without it.
    bool collected;
};
class LevelChangeTest : public InterviewFlowTest,
                        public ::testing::WithParamInterface<LevelChangeCase> {};

TEST_P(LevelChangeTest, EndsTheResultOrTheCountUpCleanly) {
    const LevelChangeCase& c = GetParam();
    SetProfileLikes(10);
    StartInterview(4);
    FinishWithLiking(10);  // 5 likes
    if (c.collected) Tap(CollectButton());
    const int stored = c.collected ? 15 : 10;
    ASSERT_EQ(UserManager::Inst()->MyLikes(), stored);
    // Returns "hidden" for an inactive counter, so a counter that stayed off fails the comparison
    // even if its label holds the right number.
    auto shown = [this] {
        if (!likes->object().activeSelf()) return std::string("hidden");
        return likes->object().GetComponentInChildren<engine::Label>()->text();
    };
    // The first like is counted at the click and has its sound, so the trace is emptied to leave
    // what follows the change.
    engine::Trace::ClearCaptured();

    // In the collected cases the counter has just reached 11 and four likes are outstanding; the
    // change must bring it straight to 15.
    game->OnLevelup(c.jump);
    EXPECT_EQ(shown(), std::to_string(stored)) << "at once";
    Frame();
    EXPECT_EQ(InterviewResult::Inst(), nullptr);
    ::Level* next = game->Level();
    // A restart builds a new level object as well, so the pointers differ in all four cases.
    ASSERT_NE(next, level);
    ASSERT_GT(RunUntil([&] { return next->NpcCount() > 0; }, 0.25), 0.0);
    game->contactNpc = next->npcList()[0].get();
    // Well beyond the 1.2 s the old count-up would have needed, so a step left over from it would
    // show up in the checks below.
    Advance(3.0);
    EXPECT_EQ(shown(), std::to_string(stored));
    EXPECT_EQ(SoundsHeard().find("like "), std::string::npos) << SoundsHeard();
    EXPECT_EQ(game->interviewCnt(), 0);
    EXPECT_TRUE(WipeStarts().empty());
    EXPECT_EQ(UserManager::Inst()->MyLikes(), stored);
    EXPECT_EQ(UserManager::Inst()->Level(), c.jump ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LevelChangeTest,
    ::testing::Values(LevelChangeCase{"restart_during_the_count", false, true},
                      LevelChangeCase{"jump_during_the_count", true, true},
                      LevelChangeCase{"restart_with_the_result_open", false, false},
                      LevelChangeCase{"jump_with_the_result_open", true, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(InterviewFlowTest, ABrokenLinkStopsTheInterviewWithAMessage) {
    StartInterview(4);
    // Say ids run from 0 to TalkCount() - 1, so the count itself is the first id outside the
    // table.
    const int outside = csv->csvSay().TalkCount();
    try {
        // Talker 0 is the player. The call must throw before it creates a bubble or schedules an
        // answer, which the checks after the catch confirm.
        game->OnCreateTalking(0, outside);
        FAIL() << "a line outside the say table";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("dSay"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Bubbles().empty()) << "no bubble for it";
    Advance(1.5);
    EXPECT_TRUE(Bubbles().empty()) << "no answer";
    EXPECT_EQ(game->talkCnt, 1) << "no next picker: the interview stops where it is";
    EXPECT_THROW(game->OnCreateTalking(7, 0), std::invalid_argument) << "no such talker";
}

// Likes got from the final liking: liking / 10 / 0.2 in single precision, halves to even.
TEST(InterviewResultLikes, FollowTheFinalLiking) {
    // Halves show the rounding: 1 gives 0.5 and so 0, 3 gives 1.5 and so 2, 5 gives 2.5 and so 2,
    // 7 gives 3.5 and so 4, 9 gives 4.5 and so 4.
    const int expected[11] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5};
    for (int liking = 0; liking <= 10; ++liking)
        EXPECT_EQ(InterviewResult::LikesFor(static_cast<float>(liking) / TQConfig::MaxLikeable),
                  expected[liking])
            << "liking " << liking;
}

TEST_F(InterviewFlowTest, TheResultSaysOneLikeInTheSingularAndNoneInThePlural) {
    // 2 / 10 / 0.2 = 1 takes the singular; 0 takes the plural like the larger counts.
    const std::pair<float, const char*> cases[] = {{2, "You got 1 like."}, {0, "You got 0 likes."}};
    for (const auto& [liking, text] : cases) {
        StartInterview(4);
        FinishWithLiking(liking);
        InterviewResult* result = InterviewResult::Inst();
        EXPECT_EQ(result->object().FindChild("Text (msg)")->GetComponent<engine::Label>()->text(),
                  text);
        Tap(CollectButton());
        npc = NextPerson();
    }
}

TEST_F(InterviewFlowTest, StarsLightOneByOneAndTheRestStayDark) {
    StartInterview(4);
    PickUntilFinal();
    // Read after the picks, so the difference at the end covers just the final question and the
    // result.
    const int64_t vibrationsBefore = engine::Vibration::Count();
    FinishWithLiking(7);
    InterviewResult* result = InterviewResult::Inst();
    auto stars = result->object().FindChild("Star")->GetComponentsInChildren<engine::Image>();
    ASSERT_EQ(stars.size(), 5u);
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_TRUE(stars[i]->object().activeSelf());
        const bool lit = i < 4;
        // An unlit star is half-transparent black. Comparing both sides as booleans also fails a
        // lit star that kept this colour.
        EXPECT_EQ(stars[i]->color == engine::Color(0, 0, 0, 0.5f), !lit) << "star " << i;
    }
    EXPECT_EQ(engine::Vibration::Count() - vibrationsBefore, 4) << "one per lit star";
}

}  // namespace

namespace {

TEST_F(InterviewFlowTest, TheInterviewCameraLooksAtThePersonWhileItRuns) {
    // The player carries its own interview camera, off until an interview.
    engine::OrbitCamera* cam = game->interviewCam();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().GetComponentInParent<Player>(), player);
    EXPECT_FALSE(cam->enabled());
    auto* brain = engine::SceneManager::FindComponent<engine::CameraBrain>();
    ASSERT_NE(brain, nullptr);

    StartInterview(4);
    EXPECT_TRUE(cam->enabled());
    EXPECT_EQ(cam->rigs[engine::OrbitCamera::kMiddleRig].lookAt.get(), &npc->object());
    // The view cuts to the interview camera; the blend has to return to easing afterwards, as
    // checked at the end, or later camera changes would cut too.
    EXPECT_EQ(brain->defaultBlend.style, engine::CameraBrain::BlendStyle::Cut);
    game->OnAdjustCam(0.25f);
    // The adjustment is applied with its sign reversed: 0.25 in leaves the axis at -0.25.
    EXPECT_EQ(cam->xAxisValue, -0.25f);

    FinishWithLiking(5);
    EXPECT_FALSE(cam->enabled());
    // The link to the person is dropped with the camera, so it does not outlive the interview.
    EXPECT_FALSE(cam->rigs[engine::OrbitCamera::kMiddleRig].lookAt);
    EXPECT_EQ(brain->defaultBlend.style, engine::CameraBrain::BlendStyle::EaseInOut);
}

}  // namespace

namespace {

// One exchange by like value: the liking moves by the picked line's value (kept within 0..10
// by the person), the meter smiles only for a value above 0, and both react positively for
// a value of 0 or more.
struct LikeCase {
    // Like value of the line to speak; `before` and `after` are the person's liking around it.
    int like;
    float before;
    float after;
};
class LikeValueTest : public InterviewFlowTest, public ::testing::WithParamInterface<LikeCase> {
  protected:
    // A player line (one with an answer row) of like value `like`.
    int PlayerLineWith(int like) {
        // Answers share the say table with the player's lines. GetAnswerData throws for a line
        // without an answer row, and that exception is used here as the test: it is swallowed and
        // the search goes on. -1 means no line fits.
        for (int id = 0; id < csv->csvSay().TalkCount(); ++id) {
            if (csv->GetSayData(id).nLike() != like) continue;
            try {
                csv->GetAnswerData(id);
                return id;
            } catch (const std::out_of_range&) {
            }
        }
        return -1;
    }
};

TEST_P(LikeValueTest, MovesTheLikingAndTheFaces) {
    const LikeCase c = GetParam();
    const int line = PlayerLineWith(c.like);
    ASSERT_GE(line, 0) << "no player line with like value " << c.like;
    StartInterview(c.before);
    Tap(PickerButton(0));  // any greeting first
    ASSERT_GT(RunUntil([] { return SelectTalk::Inst() != nullptr; }), 0.0);
    // The greeting has moved the liking by its own value, so the starting point is set again
    // before the line under test.
    npc->likeable(c.before);
    Advance(0.5);

    // Speaks the chosen line directly, since the picker offers drawn lines and could not be relied
    // on to show this one.
    game->OnCreateTalking(0, line);
    EXPECT_EQ(Reaction(player), c.like >= 0 ? "Positive" : "Negative");
    Advance(0.5);
    EXPECT_EQ(npc->likeable(), c.after);
    EXPECT_EQ(Reaction(npc), c.like >= 0 ? "Positive" : "Negative");
    auto* face = NpcLike::Inst()->object().GetComponentInChildren<engine::Animator>();
    EXPECT_EQ(face->currentStateName(), c.like > 0 ? "Smile" : "Sad");
}

// -3 from 2 would be -1 and stops at 0; 2 from 9 would be 11 and stops at 10. The value 0 keeps 4
// and is the case where both characters are positive yet the meter is sad.
INSTANTIATE_TEST_SUITE_P(Values, LikeValueTest,
                         ::testing::Values(LikeCase{0, 4, 4}, LikeCase{-3, 2, 0},
                                           LikeCase{-1, 5, 4}, LikeCase{2, 9, 10},
                                           LikeCase{1, 4, 5}));

}  // namespace

namespace {

// The whole game path: a tap on the ground by a person sends the player running there; the
// contact opens the interview, and the picks, the final question and the collect follow.
TEST_F(InterviewFlowTest, WalkingUpToAPersonStartsTheInterview) {
    engine::Camera* cam = game->mainCam();
    ASSERT_NE(cam, nullptr);
    // Projected once, before the player moves, so a second tap goes to the same point on the
    // screen.
    const glm::vec3 at = cam->WorldToScreenPoint(npc->transform().position());
    // Press and release lie in separate frames, so the game sees the touch go down before it ends.
    const auto tapGround = [&] {
        engine::Pointers::Press(engine::PointerDevice::Touch, {at.x, at.y});
        Frame();
        engine::Pointers::Release(engine::PointerDevice::Touch, {at.x, at.y});
        Frame();
    };
    tapGround();  // the level's guide may take the first touch
    // Taps again only if the first touch did not set the player running.
    if (player->state() != Player::eState::Move) tapGround();
    // The longer limit leaves time for the run. No StartInterview here: the contact itself must
    // set the person, the state and the picker.
    ASSERT_GT(RunUntil([] { return SelectTalk::Inst() != nullptr; }, 15.0), 0.0)
        << "the contact opens the greeting picker";
    EXPECT_EQ(game->contactNpc.get(), npc);
    EXPECT_EQ(player->state(), Player::eState::Interview);
    ASSERT_NE(NpcLike::Inst(), nullptr);
    Frame();
    FinishWithLiking(8);
    Tap(CollectButton());
    // 8 / 10 / 0.2 = 4 likes, stored at the click.
    EXPECT_EQ(engine::StoredSettings::GetInt("usr_likes", -1), 4);
    EXPECT_EQ(player->state(), Player::eState::Idle);
    EXPECT_FALSE(npc->object().activeSelf());
}

}  // namespace
