// Window base: finding a shown window, hiding objects while a window is shown, muting its
// sounds, and copying window templates.
#include "core/tq_ui_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/asset_root.h"
#include "platform/assets/component_registry.h"
#include "platform/device/audio_source.h"
#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"

using namespace engine;

namespace {
// The tests take a window through its whole life: CopyWindow builds it from a JSON template in a
// temporary asset folder, Inst looks it up, and activation and destruction run the hide and show
// passes. Destroy takes effect only at the next Frame, so a frame is stepped before checking what
// is left. SampleWindow opens up the hide list and counts enable steps to make this visible.
class SampleWindow : public TQUIBase<SampleWindow> {
  public:
    static SampleWindow* OnCreate(SceneObject* parent) { return CopyWindow("UI/Sample", parent); }
    static SampleWindow* OnCreate(const std::string& key) { return CopyWindow(key, nullptr); }
    void Hide(SceneObject* o) { m_listHide.emplace_back(o); }
    size_t hiddenCount() const { return m_listHide.size(); }

    // A window's own enable step runs the base's first.
    void StepEnable() override {
        // The counter goes up once the base step has returned: 1 after creation, 2 after the
        // window was hidden and shown again.
        TQUIBase::StepEnable();
        ++enables;
    }
    int enables = 0;
};
TALKISLE_COMPONENT(SampleWindow);

// Never created here; it only shows that a live SampleWindow does not answer a lookup for another
// type.
class OtherWindow : public TQUIBase<OtherWindow> {};
}  // namespace

class TQUIBaseTest : public EngineFixture {
  protected:
    // The base set-up runs first because dataHome() is used right after it. The templates are
    // written before the asset root points at them.
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = dataHome() / "assets";
        std::filesystem::create_directories(root_ / "templates/UI");
        // Two sounds, one under an inactive child, let the mute test tell gathered sources from
        // skipped ones.
        Write("UI/Sample",
              R"({"name": "Sample", "components": [{"type": "SampleWindow"}],
                  "children": [{"name": "Sound", "components": [{"type": "AudioSource"}]},
                               {"name": "Quiet", "active": false, "components": [{"type": "AudioSource"}]}]})");
        // Loads as a valid object but carries no components, so the copy succeeds and the search
        // for a window on it fails.
        Write("UI/NoWindow", R"({"name": "Plain"})");
        AssetRoot::Set(root_);
        layer_ = SceneManager::Active().CreateObject("Popup");
    }
    // The key "UI/Sample" becomes templates/UI/Sample.json. The folder must exist already, since
    // ofstream creates none; the temporary stream closes at the end of the statement, so the file
    // is complete before it is read.
    void Write(const std::string& key, const std::string& json) {
        std::ofstream(root_ / "templates" / (key + ".json")) << json;
    }

    std::filesystem::path root_;
    SceneObject* layer_ = nullptr;
};

TEST_F(TQUIBaseTest, InstFindsAShownWindowUntilItIsFreed) {
    EXPECT_EQ(SampleWindow::Inst(), nullptr);
    SampleWindow* w = SampleWindow::OnCreate(layer_);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->object().parent(), layer_);
    EXPECT_EQ(w->enables, 1);  // created and enabled before the copy returned
    EXPECT_EQ(SampleWindow::Inst(), w);
    EXPECT_EQ(OtherWindow::Inst(), nullptr);  // each window type has its own cache

    Destroy(&w->object());
    EXPECT_EQ(SampleWindow::Inst(), w);  // still live until the end of the frame
    Frame();
    EXPECT_EQ(SampleWindow::Inst(), nullptr);
}

TEST_F(TQUIBaseTest, CachedWindowIsReturnedWhileHiddenButAHiddenOneIsNotFound) {
    SampleWindow* cached = SampleWindow::OnCreate(layer_);
    // This lookup while the window is shown is what fills the cache; the second half of the test
    // leaves it out.
    ASSERT_EQ(SampleWindow::Inst(), cached);
    cached->object().SetActive(false);
    EXPECT_EQ(SampleWindow::Inst(), cached);
    SampleWindow::Inst()->object().SetActive(true);
    EXPECT_EQ(cached->enables, 2);

    Destroy(&cached->object());
    Frame();
    SampleWindow* never = SampleWindow::OnCreate(layer_);
    never->object().SetActive(false);  // hidden before anyone asked for it
    EXPECT_EQ(SampleWindow::Inst(), nullptr);
}

TEST_F(TQUIBaseTest, HidesShownObjectsWhileShownAndShowsThemAgainWhenGone) {
    SceneObject* a = SceneManager::Active().CreateObject("A");
    SceneObject* b = SceneManager::Active().CreateObject("B");
    SceneObject* gone = SceneManager::Active().CreateObject("Gone");
    b->SetActive(false);
    SampleWindow* w = SampleWindow::OnCreate(layer_);
    // The copy arrives enabled with an empty hide list. Switching it off lets the list be filled
    // before the enable that works through it.
    w->object().SetActive(false);
    w->Hide(a);
    w->Hide(b);
    w->Hide(gone);
    // Freed before the window is shown, so the hide pass meets an entry whose object no longer
    // exists.
    Destroy(gone);
    Frame();

    w->object().SetActive(true);  // hide pass
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(w->hiddenCount(), 1u);  // only A: B was hidden already, Gone is gone

    Destroy(&w->object());  // show pass at the end of the frame
    Frame();
    EXPECT_TRUE(a->activeSelf());
    // B was dropped from the list in the hide pass, so the show pass leaves it as hidden as it was
    // before the window came.
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(TQUIBaseTest, MuteReachesTheSoundsOfTheWindowAndItsShownChildren) {
    SampleWindow* w = SampleWindow::OnCreate(layer_);
    auto* shown = w->object().FindChild("Sound")->GetComponent<AudioSource>();
    auto* hidden = w->object().FindChild("Quiet")->GetComponent<AudioSource>();
    w->sfxMute(true);
    EXPECT_TRUE(shown->mute);
    EXPECT_FALSE(hidden->mute);  // not gathered: inactive at creation
    w->sfxMute(false);
    EXPECT_FALSE(shown->mute);
}

TEST_F(TQUIBaseTest, BadTemplatesAreReportedAndCreateNothing) {
    EXPECT_EQ(SampleWindow::OnCreate("UI/Missing"), nullptr);
    EXPECT_TRUE(LogHas("UI/Missing"));

    EXPECT_EQ(SampleWindow::OnCreate("UI/NoWindow"), nullptr);
    EXPECT_TRUE(LogHas("\"UI/NoWindow\" has no window component"));
    // The copy is removed by the end of the frame, so the lookup by name has to wait for it.
    Frame();
    EXPECT_EQ(SceneManager::Find("Plain"), nullptr);  // the useless copy is removed
}
