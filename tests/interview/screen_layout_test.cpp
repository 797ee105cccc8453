// Every screen shape a phone or tablet has, in portrait, from 3:4 to 9:21, with a banner at
// the bottom and the insets of a notch and a home indicator: every button of the picker, the
// result window and the journal, every text of the conversation and every card of the journal
// in sight, lies inside the free area, where a tap on its centre reaches it, and text stays
// readable.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/guide.h"
#include "game/interview_side.h"
#include "game/journal_window.h"
#include "interview_fixture.h"
#include "platform/camera/camera.h"
#include "platform/render/character_renderer.h"
#include "platform/scene/math.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/banner_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/free_area.h"
#include "platform/ui/graphic.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
    engine::ScreenInsets insets;
};

void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.name << " " << shape.width << "x" << shape.height;
}

// Insets as phones report them: a notch or status bar at the top, a home indicator below.
const Shape kShapes[] = {
    {"3:4 tablet", 768, 1024, {0, 0, 24, 0}},
    {"9:16 small phone", 360, 640, {}},
    {"9:16 window", 540, 960, {}},
    {"9:16 full HD", 1080, 1920, {}},
    {"9:19.5 notched", 390, 844, {0, 0, 47, 34}},
    {"9:20", 412, 915, {0, 0, 32, 0}},
    {"9:21", 360, 840, {0, 0, 32, 16}},
    {"9:21 full HD", 1080, 2520, {0, 0, 96, 48}},
};

// The smallest text a player reads comfortably on a phone, in screen pixels.
constexpr float kReadablePixels = 12.0f;

class ScreenLayoutTest : public InterviewFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        InterviewFixture::SetUp();
        const Shape& shape = GetParam();
        engine::Screen::SetSize(shape.width, shape.height);
        engine::Screen::SetSafeInsets(shape.insets);
        // The game's banner: full width at the bottom, its height following the screen.
        banner = engine::BannerView::Create("unit-b", engine::AdSize::SmartBanner(),
                                            engine::AdPosition::Bottom);
        banner->LoadAd(engine::AdRequest());
        Advance(1.0);
        ASSERT_NE(engine::AdOverlay::Root(), nullptr) << "the banner shows";
    }
    void TearDown() override {
        banner.reset();
        InterviewFixture::TearDown();
    }

    // The banner strip as drawn.
    static engine::Rect BannerRect() {
        engine::SceneObject* strip = engine::AdOverlay::Root()->FindChild("Banner");
        return strip->GetComponent<engine::RectTransform>()->screenRect();
    }

    static constexpr float kSlack = 0.5f;  // rounding of pixel sizes
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
    }

    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect both = a.Intersect(b);
        return both.width > kSlack && both.height > kSlack;
    }

    static std::string Describe(const engine::Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " +
               std::to_string(r.width) + " x " + std::to_string(r.height);
    }

    // A shown button lies in the free area, off the banner, and a tap on its centre lands
    // on it rather than on whatever is drawn above.
    void ExpectTappable(engine::Button* button, const std::string& what) {
        ASSERT_NE(button, nullptr) << what;
        ASSERT_TRUE(button->object().activeInHierarchy()) << what;
        const engine::Rect r = button->object().GetComponent<engine::RectTransform>()->screenRect();
        const engine::Rect free = engine::FreeArea::Pixels();
        EXPECT_TRUE(Inside(r, free))
            << what << " at " << Describe(r) << ", free area " << Describe(free);
        EXPECT_FALSE(Overlap(r, BannerRect())) << what << " under the banner";
        const engine::Graphic* hit = engine::EventSystem::Raycast(r.center());
        bool reaches = false;
        for (const engine::SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
            reaches = reaches || o == &button->object();
        EXPECT_TRUE(reaches) << "a tap on the centre of " << what << " reaches it, not "
                             << (hit ? hit->object().path() : "nothing");
    }

    // Every shown text under `root` lies in the free area and is readable.
    void ExpectReadable(engine::SceneObject& root, const std::string& what) {
        const engine::Rect free = engine::FreeArea::Pixels();
        for (engine::Label* label : root.GetComponentsInChildren<engine::Label>()) {
            if (!label->object().activeInHierarchy() || label->text().empty()) continue;
            const engine::Rect r = label->rectTransform()->screenRect();
            EXPECT_TRUE(Inside(r, free)) << what << ": \"" << label->text() << "\" at "
                                         << Describe(r) << ", free area " << Describe(free);
            const float pixels =
                label->fontSize() * label->rectTransform()->rootCanvas()->scaleFactor();
            EXPECT_GE(pixels, kReadablePixels) << what << ": \"" << label->text() << "\"";
        }
    }

    std::shared_ptr<engine::BannerView> banner;
};

TEST_P(ScreenLayoutTest, EveryButtonAndTextOfTheInterviewIsInTheFreeArea) {
    const engine::Rect free = engine::FreeArea::Pixels();
    const Shape& shape = GetParam();
    EXPECT_FALSE(Overlap(free, BannerRect()))
        << "the banner is not free: " << Describe(free) << ", banner " << Describe(BannerRect());
    EXPECT_FLOAT_EQ(free.yMax(), shape.height - shape.insets.top) << "the notch is not free";
    EXPECT_FLOAT_EQ(BannerRect().y, shape.insets.bottom) << "the banner sits above the home bar";

    StartInterview(4);
    PickUntilFinal();
    Frame();
    for (size_t i = 0; i < 3; ++i)
        ExpectTappable(PickerButton(i), "picker button " + std::to_string(i));
    ExpectReadable(*UiManager::Inst()->tmPopup(), "the conversation");
    ExpectReadable(*UiManager::Inst()->tmHud(), "the HUD");

    npc->likeable(6);
    Tap(PickerButton(2));
    ASSERT_GT(RunUntil([this] {
                  return CollectButton() && CollectButton()->object().activeInHierarchy();
              }),
              0.0);
    ExpectTappable(CollectButton(), "the collect button");
    ExpectReadable(InterviewResult::Inst()->object(), "the result window");
}

// The face of a person as the main camera shows it: the square around the head's disc, in
// screen pixels.
engine::Rect FaceOnScreen(const engine::Camera& cam, const engine::SceneObject& person) {
    const auto* body = person.GetComponent<engine::CharacterRenderer>();
    const glm::vec3 head = body->headCenter();
    const glm::vec3 at = cam.WorldToScreenPoint(head);
    const glm::vec3 right = glm::normalize(cam.transform().right());
    const glm::vec3 edge = cam.WorldToScreenPoint(head + right * body->headRadius());
    const float r = std::abs(edge.x - at.x);
    if (at.z <= 0.0f) return {-1e6f, -1e6f, 0.0f, 0.0f};  // behind the camera
    return {at.x - r, at.y - r, 2 * r, 2 * r};
}

TEST_P(ScreenLayoutTest, TheInterviewShowsBothFacesClearOfTheConversation) {
    if (Guide* guide = Guide::Inst()) guide->OnClose();
    // On open ground, where no wall pulls the camera in: where the player starts.
    const glm::vec3 meeting = player->transform().position() + glm::vec3(0, 0, 0.85f);
    npc->transform().setPosition(meeting);
    StartInterview(4);
    PickAndWait(0);  // a bubble each, and the next picker
    const engine::Camera* cam = game->mainCam();
    ASSERT_NE(cam, nullptr);
    // Met from any side, the camera off either shoulder: it turns with the player.
    std::vector<std::pair<int, float>> meetings;
    for (int side : {interview_side::kHome, interview_side::kMirrored})
        for (float heading : {0.0f, 135.0f, 250.0f}) meetings.emplace_back(side, heading);
    for (const auto& [side, heading] : meetings) {
        SCOPED_TRACE("met heading " + std::to_string(heading) + ", camera side " +
                     std::to_string(side));
        game->interviewSide(side);
        const glm::vec3 facing = engine::math::Yaw(heading) * glm::vec3(0, 0, 1);
        // Where contact stops the player: its trigger (0.5) touches the person's body (0.35).
        player->transform().setPosition(meeting - facing * 0.85f);
        player->transform().setRotation(engine::math::LookRotation(facing));
        npc->transform().setRotation(engine::math::LookRotation(-facing));
        Frames(3);
        const engine::Rect pc = FaceOnScreen(*cam, player->object());
        const engine::Rect them = FaceOnScreen(*cam, npc->object());
        const engine::Rect free = engine::FreeArea::Pixels();
        EXPECT_TRUE(Inside(pc, free)) << "the player's face at " << Describe(pc);
        EXPECT_TRUE(Inside(them, free)) << "the person's face at " << Describe(them);
        EXPECT_FALSE(Overlap(pc, them))
            << "one face hides the other: " << Describe(pc) << ", " << Describe(them);
        // Nothing drawn over a face: the conversation, the picker, the meter, the HUD.
        for (engine::SceneObject* layer :
             {UiManager::Inst()->tmPopup(), UiManager::Inst()->tmHud()})
            for (engine::Graphic* g : layer->GetComponentsInChildren<engine::Graphic>()) {
                if (!g->object().activeInHierarchy() || g->drawColor().a <= 0.0f) continue;
                const engine::Rect r = g->rectTransform()->screenRect();
                for (const auto& [who, face] : {std::pair{"the player", pc}, {"the person", them}})
                    EXPECT_FALSE(Overlap(face, r))
                        << g->object().path() << " at " << Describe(r) << " covers " << who
                        << "'s face at " << Describe(face);
            }
        const engine::Rect log = ScrollViewRect()->screenRect();
        for (const auto& [who, face] : {std::pair{"the player", pc}, {"the person", them}})
            EXPECT_FALSE(Overlap(face, log))
                << "the conversation's place " << Describe(log) << " is over " << who << "'s face";
    }
}

TEST_P(ScreenLayoutTest, TheJournalsButtonsAndTheCardsInSightAreInTheFreeArea) {
    auto button = [](engine::SceneObject* o) {
        return o ? o->GetComponentInChildren<engine::Button>() : nullptr;
    };
    // The first island's guide covers the screen until the player has read it.
    if (Guide* guide = Guide::Inst()) guide->OnClose();
    Frame();
    ExpectTappable(button(UiManager::Inst()->tmHud()->FindChild("Journal")), "the journal button");
    ExpectTappable(button(UiManager::Inst()->tmHud()->FindChild("Gear")), "the gear");
    JournalWindow* journal = JournalWindow::OnCreate();
    ASSERT_NE(journal, nullptr);
    Frame();
    engine::SceneObject* panel = journal->object().FindChild("Free/Panel");
    ExpectTappable(button(panel->FindChild("Button (Close)")), "the journal's close button");
    ExpectReadable(*panel->FindChild("Title"), "the journal's title");
    ExpectReadable(*panel->FindChild("Count"), "the journal's count");
    const engine::Rect view = journal->scrollView()->viewport->screenRect();
    EXPECT_TRUE(Inside(view, engine::FreeArea::Pixels())) << "the cards' view " << Describe(view);

    // The cards wholly in sight, at the top of the list and at its end.
    auto cardsInSight = [&] {
        int shown = 0;
        for (const auto& card : journal->cards()) {
            const engine::Rect r = card->GetComponent<engine::RectTransform>()->screenRect();
            if (!Inside(r, view)) continue;
            ++shown;
            ExpectReadable(*card, card->name);
            const engine::Graphic* hit = engine::EventSystem::Raycast(r.center());
            bool reaches = false;
            for (const engine::SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
                reaches = reaches || o == card.get();
            EXPECT_TRUE(reaches) << "a tap on the centre of " << card->name << " reaches it";
        }
        return shown;
    };
    EXPECT_GE(cardsInSight(), 4);
    journal->ScrollCards(static_cast<int>(journal->cards().size()));
    Frame();
    EXPECT_GE(cardsInSight(), 4);
    const engine::Rect last =
        journal->cards().back()->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_TRUE(Inside(last, view)) << "the last card, at the end of the list";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
