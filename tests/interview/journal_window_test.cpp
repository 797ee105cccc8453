// The jobs journal: its entries follow the job table (heard, unheard, ids the table no longer
// has), the HUD button and J open it over a world that stands still, the ways to close it,
// that a tap on it never walks the player, and scrolling by a drag and by the keys.
#include "game/journal_window.h"

#include <gtest/gtest.h>

#include "core/heard_jobs.h"
#include "data/job_csv.h"
#include "game/journal_entries.h"
#include "game/settings_window.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/scroll_view.h"
#include "window_fixture.h"

namespace {

using engine::Key;
using engine::StoredSettings;

HeardJobs Heard(std::string_view ids, std::string_view islands) {
    std::vector<std::string> problems;
    HeardJobs jobs = HeardJobs::Parse(ids, islands, problems);
    EXPECT_TRUE(problems.empty());
    return jobs;
}

TEST(JournalEntries, FollowTheTableAsItGrowsAndLeaveOutIdsItDoesNotHave) {
    const HeardJobs heard = Heard("3,7,9", "3:2,7:5");
    JobCsv table;
    table.LoadString("index,talk\n3,I fix boats.\n4,I sing.\n");
    auto entries = JournalEntries(table, heard);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].heard);
    EXPECT_EQ(entries[0].line, "I fix boats.");
    EXPECT_EQ(entries[0].island, 2);
    EXPECT_FALSE(entries[1].heard);
    EXPECT_EQ(entries[1].line, "") << "an unheard line stays hidden";
    EXPECT_EQ(JournalCountText(entries), "1 of 2") << "7 and 9 are not in the table";

    // The table grows by rows the profile already holds: they show with their islands.
    JobCsv grown;
    grown.LoadString("index,talk\n3,I fix boats.\n4,I sing.\n7,I dive.\n9,I knit.\n12,I fly.\n");
    entries = JournalEntries(grown, heard);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(JournalCountText(entries), "3 of 5");
    EXPECT_EQ(entries[2].line, "I dive.");
    EXPECT_EQ(JournalIslandText(entries[2].island), "Heard on Island 5");
    EXPECT_EQ(entries[3].island, 0) << "9 was stored without an island";
    EXPECT_EQ(JournalIslandText(entries[3].island), "Heard on an island");
    EXPECT_EQ(entries[4].id, 12);
}

class JournalWindowTest : public WindowFixture {
  protected:
    // Stored before the profile is read: jobs 0 (island 2) and 3 (island 5), 5 with no
    // island, and 999, which the table does not have.
    void HearSome() {
        StoredSettings::SetString("usr_jobs", "0,3,5,999");
        StoredSettings::SetString("usr_jobIslands", "0:2,3:5,999:1");
        UserManager::Inst()->OnLoad();
    }
    static JournalWindow* Shown() { return JournalWindow::Shown(); }
    static engine::SceneObject* Part(const char* path) {
        return Shown() ? Shown()->object().FindChild(path) : nullptr;
    }
    static std::string Text(engine::SceneObject* o, const char* path) {
        engine::SceneObject* part = o ? o->FindChild(path) : nullptr;
        auto* label = part ? part->GetComponent<engine::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    static engine::SceneObject* Card(size_t i) { return Shown()->cards().at(i).get(); }
    static float Scrolled() { return Shown()->scrollView()->content->anchoredPosition.y; }
    static engine::Rect ScreenRect(engine::SceneObject* o) {
        return o->GetComponent<engine::RectTransform>()->screenRect();
    }
    // How far the content can go: its height less the viewport's, in canvas units.
    static float MostScrolled() {
        engine::ScrollView* s = Shown()->scrollView();
        return s->content->rect().height - s->viewport->rect().height;
    }
};

TEST_F(JournalWindowTest, TheButtonOpensACardForEveryJobAndTheWorldStandsStill) {
    HearSome();
    TapOn(HudButton("Journal"));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(engine::FrameLoop::Paused());
    const double time = engine::Time::time();
    Frames(30);
    EXPECT_EQ(engine::Time::time(), time);

    const int jobs = csv->csvJob().TalkCount();
    ASSERT_EQ(Shown()->cards().size(), static_cast<size_t>(jobs));
    EXPECT_EQ(Text(Part("Free/Panel"), "Count"), "3 of " + std::to_string(jobs));
    struct Case {
        size_t card;
        bool heard;
        const char* island;
    };
    for (const Case c : {Case{0, true, "Heard on Island 2"}, Case{1, false, ""},
                         Case{3, true, "Heard on Island 5"}, Case{5, true, "Heard on an island"},
                         Case{size_t(jobs - 1), false, ""}}) {
        SCOPED_TRACE(c.card);
        engine::SceneObject* card = Card(c.card);
        EXPECT_EQ(card->FindChild("Heard")->activeSelf(), c.heard);
        EXPECT_EQ(card->FindChild("Unheard")->activeSelf(), !c.heard);
        EXPECT_EQ(Text(card, "Heard/Badge/Number"), std::to_string(c.card + 1));
        if (c.heard) {
            EXPECT_EQ(Text(card, "Heard/Line"), csv->GetJobData(int(c.card)).stJob());
            EXPECT_EQ(Text(card, "Heard/Island"), c.island);
        } else {
            EXPECT_EQ(Text(card, "Unheard/Text"), "???");
            EXPECT_EQ(Text(card, "Heard/Line"), "") << "the line is not on the card at all";
        }
    }
    // A second press of the button finds the journal open.
    HudButton("Journal")->GetComponentInChildren<JournalButton>()->OnOpen();
    Frame();
    EXPECT_EQ(WindowsOnCanvas<JournalWindow>(), 1);
}

TEST_F(JournalWindowTest, AJobHeardInAnInterviewIsOnItsCardWithTheIsland) {
    StartInterview(4);
    FinishWithLiking(8);
    const int job = game->heardJob;
    ASSERT_GE(job, 0);
    Tap(CollectButton());
    Frames(5);
    Press(Key::J);
    ASSERT_NE(Shown(), nullptr);
    int position = 0;
    while (csv->GetJobData(position).Index() != job) ++position;
    EXPECT_EQ(Text(Card(size_t(position)), "Heard/Line"), csv->GetJobData(position).stJob());
    EXPECT_EQ(Text(Card(size_t(position)), "Heard/Island"), "Heard on Island 1");
    EXPECT_EQ(Text(Part("Free/Panel"), "Count"),
              "1 of " + std::to_string(csv->csvJob().TalkCount()));
}

TEST_F(JournalWindowTest, ItClosesWithItsButtonATapOutsideEscapeOrJAndTheWorldGoesOn) {
    for (const std::string way : {"button", "outside", "escape", "j"}) {
        SCOPED_TRACE(way);
        TapOn(HudButton("Journal"));
        ASSERT_NE(Shown(), nullptr);
        if (way == "button") TapOn(Part("Free/Panel/Button (Close)"));
        if (way == "outside") TapAt({540.0f, 1900.0f});  // above the panel
        if (way == "escape") Press(Key::Escape);
        if (way == "j") Press(Key::J);
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_FALSE(engine::FrameLoop::Paused());
        Frame();
        EXPECT_EQ(JournalWindow::Inst(), nullptr);
        EXPECT_EQ(SettingsWindow::Inst(), nullptr) << "Escape closed the journal only";
        const double time = engine::Time::time();
        Frame();
        EXPECT_GT(engine::Time::time(), time);
    }
}

TEST_F(JournalWindowTest, TapsOnTheJournalNeverWalkThePlayer) {
    const glm::vec3 start = player->transform().position();
    TapOn(HudButton("Journal"));
    TapOn(Card(1));
    TapOn(Part("Free/Panel/Title"));
    EXPECT_NE(Shown(), nullptr) << "a tap on the panel keeps it open";
    TapOn(Part("Free/Panel/Button (Close)"));
    Frames(30);
    EXPECT_EQ(player->state(), Player::eState::Idle);
    EXPECT_EQ(player->transform().position(), start);
}

TEST_F(JournalWindowTest, TheCardsScrollByADragAndByTheKeysAsFarAsTheListGoes) {
    TapOn(HudButton("Journal"));
    ASSERT_NE(Shown(), nullptr);
    ASSERT_GT(MostScrolled(), 0.0f) << "more cards than fit";
    EXPECT_EQ(Scrolled(), 0.0f);
    // A finger drags the list up: once the drag has begun the list follows it pixel for
    // pixel (canvas units on this screen); let go, it glides on and stops within its ends.
    const glm::vec2 from = Centre(Card(2));
    Press(from);
    Move(from + glm::vec2(0.0f, 30.0f));
    const float began = Scrolled();
    for (int i = 2; i <= 10; ++i) Move(from + glm::vec2(0.0f, 30.0f * float(i)));
    EXPECT_NEAR(Scrolled() - began, 270.0f, 1.0f);
    Release(from + glm::vec2(0.0f, 300.0f));
    Frames(360);
    EXPECT_GT(Scrolled(), 300.0f);
    EXPECT_LE(Scrolled(), MostScrolled() + 0.5f);
    EXPECT_EQ(Shown()->scrollView()->velocity(), glm::vec2(0.0f));
    EXPECT_NE(Shown(), nullptr) << "a drag is not a tap outside";

    // Up goes back one card at a time, and stops at the first.
    const float step = ScreenRect(Card(0)).y - ScreenRect(Card(1)).y;
    ASSERT_GT(step, 0.0f);
    const float before = Scrolled();
    Press(Key::Up);
    EXPECT_NEAR(Scrolled(), before - step, 1.0f);
    for (int i = 0; i < 10; ++i) Press(Key::W);
    EXPECT_NEAR(Scrolled(), 0.0f, 0.5f);
    // Down as often as there are cards ends with the last one in sight, and no further.
    for (size_t i = 0; i < Shown()->cards().size(); ++i) Press(Key::Down);
    EXPECT_NEAR(Scrolled(), MostScrolled(), 1.0f);
    const engine::Rect last = ScreenRect(Shown()->cards().back().get());
    const engine::Rect view = ScreenRect(&Shown()->scrollView()->viewport->object());
    EXPECT_GE(last.y, view.y - 0.5f);
    EXPECT_LE(last.yMax(), view.yMax() + 0.5f);
    Press(Key::S);
    EXPECT_NEAR(Scrolled(), MostScrolled(), 1.0f);
    EXPECT_EQ(player->state(), Player::eState::Idle) << "the keys scroll, they do not steer";
}

}  // namespace
