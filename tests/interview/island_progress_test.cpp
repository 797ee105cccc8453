// The HUD's island progress and the celebration at an island's end, over whole interviews on
// the headless engine.
#include "game/island_progress.h"

#include <gtest/gtest.h>

#include "game/island_complete.h"
#include "interview_fixture.h"
#include "platform/camera/camera.h"
#include "platform/ui/free_area.h"
#include "platform/ui/image.h"

namespace {

class IslandProgressTest : public InterviewFixture {
  protected:
    void SetUp() override {
        InterviewFixture::SetUp();
        progress = IslandProgress::OnCreate();
        ASSERT_NE(progress, nullptr);
        Frame();
    }
    std::string LabelOf(const char* child) {
        engine::SceneObject* o = progress->object().FindChild(child);
        auto* label = o ? o->GetComponent<engine::Label>() : nullptr;
        return label ? label->text() : "(none)";
    }
    int FacesMet() {
        int met = 0;
        for (auto* face :
             progress->object().FindChild("Faces")->GetComponentsInChildren<engine::Image>())
            if (face->color.a == 1.0f) ++met;
        return met;
    }
    // Interviews the person in contact to the end and collects 4 likes.
    double InterviewAndCollect() {
        StartInterview(4);
        FinishWithLiking(7);
        return Tap(CollectButton());
    }

    IslandProgress* progress = nullptr;
};

TEST_F(IslandProgressTest, CountsDownThePeopleAndCelebratesInsideTheWipesWait) {
    const int people = level->NpcCount();
    ASSERT_GE(people, 2);
    EXPECT_EQ(LabelOf("Island"), "Island 1");
    EXPECT_EQ(LabelOf("Left"), fmt::format("{} of {} left", people, people));
    EXPECT_EQ(FacesMet(), 0);

    for (int person = 1; person <= people; ++person) {
        if (person > 1) npc = NextPerson();
        const double collected = InterviewAndCollect();
        Frame();
        EXPECT_EQ(progress->shownLeft(), people - person);
        EXPECT_EQ(FacesMet(), person);
        if (person < people) {
            EXPECT_EQ(LabelOf("Left"), fmt::format("{} of {} left", people - person, people));
            EXPECT_EQ(IslandComplete::Inst(), nullptr) << "no celebration before the last";
            continue;
        }
        EXPECT_EQ(LabelOf("Left"), "Everyone met!");
        // The celebration comes with the last like counted and is gone before the wipe has
        // closed; the wipe keeps its timing.
        const double shown = RunUntil([] { return IslandComplete::Inst() != nullptr; });
        EXPECT_NEAR(shown - collected, 4 * 0.3, 1e-6);
        const double closing = RunUntil([] { return !WipeStarts().empty(); });
        EXPECT_NEAR(closing - collected, 4 * 0.3 + kWipeDelay, 1e-6);
        const double gone = RunUntil([] { return IslandComplete::Inst() == nullptr; });
        EXPECT_LT(gone - shown, kWipeDelay + 1.0);
        int jingles = 0;
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "sound" && e["name"] == "jingle") ++jingles;
        EXPECT_EQ(jingles, 1);
        ASSERT_GT(RunUntil([] { return WipeStarts().size() == 2; }), 0.0);
    }
    // The next island starts counting afresh.
    Frames(30);
    EXPECT_EQ(LabelOf("Island"), "Island 2");
    EXPECT_EQ(progress->shownLeft(), game->Level()->NpcCount());
    EXPECT_EQ(FacesMet(), 0);
}

TEST_F(IslandProgressTest, ArrowsPointAtWaitingPeopleOffScreenOnly) {
    const int people = level->NpcCount();
    // Everyone far away down the beach: all off screen.
    for (const auto& person : level->npcList())
        person->object().transform.translate({400.0f, 0.0f, 400.0f});
    Frame();
    EXPECT_EQ(progress->arrowsShown(), people);

    // None while talking to someone.
    StartInterview(4);
    Frame();
    EXPECT_EQ(progress->arrowsShown(), 0);

    // The person interviewed has left: no arrow for them.
    FinishWithLiking(7);
    Tap(CollectButton());
    Frames(5);
    EXPECT_EQ(progress->arrowsShown(), people - 1);

    // Someone standing in the middle of the view needs no arrow.
    engine::Camera* cam = game->mainCam();
    ASSERT_NE(cam, nullptr);
    Npc* other = NextPerson();
    other->object().transform.setPosition(cam->ScreenToWorldPoint(
        {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f, 12.0f}));
    Frame();
    EXPECT_EQ(progress->arrowsShown(), people - 2);

    // At the left edge with the head just past it: a shoulder still shows, so no arrow over
    // them. A person's width further out, nothing of them shows and the arrow comes back.
    const auto atLeftEdge = [&](float x) {
        const glm::vec3 head = cam->ScreenToWorldPoint({x, engine::Screen::height() * 0.5f, 12.0f});
        other->object().transform.setPosition(head - glm::vec3(0.0f, 1.6f, 0.0f));
        Frame();
        return progress->arrowsShown();
    };
    EXPECT_EQ(atLeftEdge(-10.0f), people - 2);
    EXPECT_EQ(atLeftEdge(-0.2f * engine::Screen::width()), people - 1);

    // The fixture's banner holds the bottom of the screen. Under it, but for a sliver of hair
    // above its edge, they are hidden: the arrow points at them. Standing higher, they show.
    const float bannerTop = engine::FreeArea::Pixels().min().y;
    ASSERT_GT(bannerTop, 0.0f) << "the fixture shows a banner";
    const auto atBottom = [&](float headY) {
        const glm::vec3 head =
            cam->ScreenToWorldPoint({engine::Screen::width() * 0.5f, headY, 12.0f});
        other->object().transform.setPosition(head - glm::vec3(0.0f, 1.6f, 0.0f));
        Frame();
        return progress->arrowsShown();
    };
    EXPECT_EQ(atBottom(bannerTop - 40.0f), people - 1) << "head and all under the banner";
    EXPECT_EQ(atBottom(bannerTop + 10.0f), people - 1) << "only the hair above the banner";
    EXPECT_EQ(atBottom(bannerTop + 80.0f), people - 2) << "the head above the banner";
}

}  // namespace
