// Frames drawn by the OpenGL renderer into an offscreen target, checked pixel by pixel.
// They need a display: $DISPLAY, or a private Xvfb the tests start; without either they skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "display.h"
#include "platform/assets/template_store.h"
#include "platform/camera/camera.h"
#include "platform/device/backend.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/render/sea_renderer.h"
#include "platform/render/view.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/time/clock.h"
#include "test_support/engine_fixture.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Picture& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
}

class GlFrame : public EngineFixture {
  protected:
    void TearDown() override {
        backend_.reset();
        ClearFallbackView();
        SetSceneBlurred(false);
        EngineFixture::TearDown();
    }

    // An offscreen renderer of w x h, or a skip when no display is there to give a context.
    bool open(int w, int h, bool gles = false, int samples = 4) {
        if (!testsupport::EnsureDisplay()) return false;
        BackendOptions o;
        o.width = w;
        o.height = h;
        o.gles = gles;
        o.samples = samples;
        o.screenshotFile = ::testing::TempDir() + "talkisle_render_test.png";
        std::string error;
        backend_ = CreateScreenshotBackend(o, error);
        if (!backend_) ADD_FAILURE() << "a display is set but no offscreen context: " << error;
        return backend_ != nullptr;
    }

    // Runs one frame (drawn, since the screenshot time is 0) and reads it back.
    Picture frame() {
        EXPECT_FALSE(backend_->RunFrame()) << "the screenshot frame ends the run";
        EXPECT_EQ(backend_->error(), "");
        Picture img;
        EXPECT_TRUE(backend_->renderer()->ReadFrame(img));
        return img;
    }

    MeshRenderer* box(glm::vec3 pos, glm::vec3 size, glm::vec4 color) {
        auto* o = SceneManager::Active().CreateObject("Box");
        o->transform.setLocalPosition(pos);
        auto* m = o->AddComponent<MeshRenderer>();
        m->size = size;
        m->color = color;
        return m;
    }

    // The game's cameras: the main camera looks at dark posts; switching on the blur camera in
    // its stack blurs the scene, switching it off sharpens it again.
    void expectBlurCameraSoftensTheScene() {
        backend_->renderer()->setDrawing(true);
        for (int i = 0; i < 4; ++i)
            box({-1.5f + i, 0, 0}, {0.5f, 2, 0.5f}, {0.1f, 0.1f, 0.1f, 1.0f});
        std::string error;
        auto json = TemplateStore::ParseJson(R"({"name": "Cameras", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "pos": [0, 0, -5],
         "components": [{"type": "Camera", "fieldOfView": 40,
                         "cameraStack": ["@Cameras/Blur Camera"]}]},
        {"name": "Blur Camera", "components": [{"type": "Camera", "draws": "blur", "enabled": false}]}]})",
                                             "cameras.json", error);
        ASSERT_TRUE(json) << error;
        SceneObject* cameras =
            TemplateStore::Instantiate(Template{"Cameras", "cameras.json", *json});
        ASSERT_NE(cameras, nullptr);
        auto* blurCam = cameras->FindChild("Blur Camera")->GetComponent<Camera>();
        auto sharpness = [&] {
            Frame();
            Picture img;
            EXPECT_TRUE(backend_->renderer()->ReadFrame(img));
            int most = 0;
            for (int x = 1; x < img.width; ++x) {
                Rgb a = pixel(img, x - 1, img.height / 2), b = pixel(img, x, img.height / 2);
                most =
                    std::max(most, std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
            }
            return most;
        };
        const int sharp = sharpness();
        blurCam->setEnabled(true);
        const int blurred = sharpness();
        blurCam->setEnabled(false);
        const int again = sharpness();
        EXPECT_GT(sharp, 300);
        EXPECT_LT(blurred * 3, sharp) << "sharp " << sharp << ", blurred " << blurred;
        EXPECT_EQ(again, sharp);
    }

    std::unique_ptr<Backend> backend_;
};

#define OPEN_OR_SKIP(...) \
    if (!open(__VA_ARGS__)) GTEST_SKIP() << "no display and no Xvfb to draw frames on"

}  // namespace

TEST_F(GlFrame, RedBoxIsRedInTheMiddleAndSkyAround) {
    OPEN_OR_SKIP(64, 64);
    box({0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
    SetFallbackView({0.6f, 1.0f, -3.0f}, {0, 0, 0});
    Picture img = frame();
    ASSERT_EQ(img.width, 64);
    Rgb mid = pixel(img, 32, 32);
    EXPECT_GT(mid.r, 120);
    EXPECT_LT(mid.g, 80);
    EXPECT_LT(mid.b, 80);
    Rgb sky = pixel(img, 2, 2);
    EXPECT_GT(sky.b, sky.r) << "sky above";
    EXPECT_GT(sky.b, 150);
}

TEST_F(GlFrame, LitFacesAreBrighterThanShadedOnes) {
    OPEN_OR_SKIP(96, 96);
    // Seen from above the sun's side: the top (towards the sun) must be the brightest face.
    box({0, 0, 0}, {1, 1, 1}, {0.8f, 0.8f, 0.8f, 1.0f});
    SetFallbackView({2.2f, 2.6f, -2.2f}, {0, 0, 0});
    Picture img = frame();
    Rgb top = pixel(img, 48, 30);
    Rgb side = pixel(img, 48, 62);
    EXPECT_GT(top.r + top.g + top.b, side.r + side.g + side.b + 30);
}

TEST_F(GlFrame, BlobShadowDarkensTheGroundUnderACaster) {
    OPEN_OR_SKIP(96, 96);
    auto* ground = box({0, -0.5f, 0}, {8, 1, 8}, {0.9f, 0.85f, 0.7f, 1.0f});
    ground->castShadow = false;
    box({0, 0.5f, 0}, {1, 1, 1}, {0.3f, 0.5f, 0.9f, 1.0f});
    SetFallbackView({0, 8, -0.01f}, {0, 0, 0});  // looking straight down
    Picture img = frame();
    // The caster covers the middle; its shadow shows around it.
    Rgb nearCaster = pixel(img, 48 + 10, 48);
    Rgb farAway = pixel(img, 48 + 40, 48);
    EXPECT_LT(nearCaster.r + nearCaster.g + nearCaster.b, farAway.r + farAway.g + farAway.b - 20);
}

TEST_F(GlFrame, BlurCameraSoftensTheScene) {
    OPEN_OR_SKIP(128, 128);
    expectBlurCameraSoftensTheScene();
}

// Without multisampling (the window on a software rasteriser) the scene is drawn straight into
// the target, and while blurred at half size into the blur's framebuffer.
TEST_F(GlFrame, WithoutMultisamplingTheSceneDrawsStraightIntoTheTarget) {
    OPEN_OR_SKIP(64, 64, false, 0);
    box({0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
    SetFallbackView({0.6f, 1.0f, -3.0f}, {0, 0, 0});
    Picture img = frame();
    Rgb mid = pixel(img, 32, 32);
    EXPECT_GT(mid.r, 120);
    EXPECT_LT(mid.g, 80);
    EXPECT_GT(pixel(img, 2, 2).b, 150) << "sky around";
}

TEST_F(GlFrame, WithoutMultisamplingTheBlurCameraSoftensTheScene) {
    OPEN_OR_SKIP(128, 128, false, 0);
    expectBlurCameraSoftensTheScene();
}

TEST_F(GlFrame, ShadersAlsoBuildAsGlslEs) {
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    BackendOptions o;
    o.width = o.height = 32;
    o.gles = true;
    o.screenshotFile = ::testing::TempDir() + "talkisle_render_es.png";
    std::string error;
    backend_ = CreateScreenshotBackend(o, error);
    if (!backend_ && error.find("context") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_TRUE(backend_) << error;
    box({0, 0, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1.0f});
    SetFallbackView({0.6f, 1.0f, -3.0f}, {0, 0, 0});
    Picture img = frame();
    EXPECT_GT(pixel(img, 16, 16).r, 120);
}

// The island scene used to judge the look; written to the build folder for a person to view.
TEST_F(GlFrame, DemoIsland) {
    OPEN_OR_SKIP(540, 960);
    std::ifstream in(TALKISLE_SOURCE_DIR "/tests/render/demo_island.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto json = TemplateStore::ParseJson(text.str(), "demo_island.json", error);
    ASSERT_TRUE(json) << error;
    Template t{"demo", "demo_island.json", *json};
    ASSERT_TRUE(TemplateStore::Instantiate(t));
    SetFallbackView({0, 19, -21}, {0, 0, 1.0f}, 38.0f);
    Picture img = frame();
    Rgb sea = pixel(img, 30, 900);
    EXPECT_GT(sea.b, sea.r + 40) << "sea at the bottom left";
    // Kept beside the test binary for a person to look at.
    std::string werr;
    EXPECT_TRUE(WritePng(::testing::TempDir() + "talkisle_render_demo.png", img, werr)) << werr;
}

TEST_F(GlFrame, UiTextPanelAndWipeOverTheScene) {
    OPEN_OR_SKIP(270, 480);  // a quarter of the canvas's reference size
    std::string error;
    auto json = TemplateStore::ParseJson(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Panel", "rect": {"size": [1000, 1000]},
         "components": [{"type": "Image", "color": "white", "radius": 80}]},
        {"name": "Text", "rect": {"size": [1000, 1000]},
         "components": [{"type": "Label", "text": "HH", "size": 400, "color": "#FF0000",
                         "align": "center", "valign": "middle"}]},
        {"name": "SceneTransition", "rect": {"size": [1920, 1920]},
         "components": [{"type": "Image", "color": "black", "material": {"name": "ScreenWipe",
            "floats": {"Radius": 0.35, "Center_X": 0.5, "Center_Y": 0.5}}}]}]})",
                                         "ui.json", error);
    ASSERT_TRUE(json) << error;
    ASSERT_TRUE(TemplateStore::Instantiate(Template{"ui", "ui.json", *json}));
    Picture img = frame();
    int red = 0;
    for (int y = 120; y < 360; ++y)
        for (int x = 20; x < 250; ++x) {
            Rgb p = pixel(img, x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    EXPECT_GT(red, 1500) << "the red text shows in the middle";
    Rgb corner = pixel(img, 3, 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 10) << "the wipe hides the corners";
    Rgb panel = pixel(img, 135 - 110, 240);  // inside the panel and the circle, left of the text
    EXPECT_GT(panel.r + panel.g + panel.b, 3 * 240) << "the white panel inside the circle";
    std::string werr;
    EXPECT_TRUE(WritePng(::testing::TempDir() + "talkisle_render_ui.png", img, werr)) << werr;
}

TEST_F(GlFrame, ScreenshotDrawsOnlyTheFrameThatReachesItsTime) {
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    BackendOptions o;
    o.width = o.height = 32;
    o.fixedStep = 0.1f;
    o.screenshotAt = 0.45;
    o.screenshotFile = ::testing::TempDir() + "talkisle_render_at.png";
    std::string error;
    backend_ = CreateScreenshotBackend(o, error);
    ASSERT_TRUE(backend_) << error;
    int framesBefore = 0;
    while (backend_->RunFrame()) ++framesBefore;
    EXPECT_EQ(backend_->error(), "");
    EXPECT_EQ(backend_->renderer()->framesDrawn(), 1) << "the frames before it are not drawn";
    EXPECT_NEAR(Time::time(), 0.5, 1e-6) << "the first frame at or after 0.45 s";
    EXPECT_EQ(framesBefore, 5);
}

// Every car template draws: a fair part of the view, and not all of it,
// seen from the side and above like the game's camera.
TEST_F(GlFrame, EachVehicleTemplateDraws) {
    OPEN_OR_SKIP(160, 120);
    backend_->renderer()->setDrawing(true);
    SetFallbackView({7, 5, -7}, {0, 0.7f, 0}, 40.0f);
    Frame();
    Picture empty;
    ASSERT_TRUE(backend_->renderer()->ReadFrame(empty));
    for (int id = 0; id < 14; ++id) {
        const std::string key = "Vehicle/Vehicle " + std::to_string(id);
        SceneObject* car = TemplateStore::Copy(key);
        ASSERT_NE(car, nullptr) << key;
        car->transform.setLocalPosition(glm::vec3(0.0f));
        Frame();
        Picture img;
        ASSERT_TRUE(backend_->renderer()->ReadFrame(img));
        int changed = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4)
            changed += std::abs(img.pixels[i] - empty.pixels[i]) +
                           std::abs(img.pixels[i + 1] - empty.pixels[i + 1]) +
                           std::abs(img.pixels[i + 2] - empty.pixels[i + 2]) >
                       30;
        EXPECT_GT(changed, 160 * 120 / 40) << key << " covers a fair part of the view";
        EXPECT_LT(changed, 160 * 120 * 3 / 4) << key << " fits in the view";
        Destroy(car);
        Frame();
    }
}

// The animated sea moves; the low-cost one stands still (and costs a few operations a pixel).
TEST_F(GlFrame, FlatSeaIsStillAndTheAnimatedSeaMoves) {
    OPEN_OR_SKIP(96, 96);
    backend_->renderer()->setDrawing(true);
    auto* sea = SceneManager::Active().CreateObject("Sea")->AddComponent<SeaRenderer>();
    SetFallbackView({0, 12, -14}, {0, 0, 0});
    auto changeOverOneSecond = [&] {
        Frame();
        Picture before, after;
        EXPECT_TRUE(backend_->renderer()->ReadFrame(before));
        Advance(1.0f);
        EXPECT_TRUE(backend_->renderer()->ReadFrame(after));
        int changed = 0;
        for (size_t i = 0; i < before.pixels.size(); ++i)
            changed += std::abs(before.pixels[i] - after.pixels[i]) > 4;
        return changed;
    };
    EXPECT_GT(changeOverOneSecond(), 500) << "waves travel";
    sea->flat = true;
    EXPECT_EQ(changeOverOneSecond(), 0);
}
