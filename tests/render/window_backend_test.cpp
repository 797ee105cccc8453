// The window backend as the platform drives it: window events pause and resume the game, mouse
// and touch become the engine's pointers in bottom-left pixels, typed text and editing keys
// reach the focused input field, and closing the window ends the run. Events are pushed into
// SDL's queue as the platform would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "display.h"
#include "platform/device/backend.h"
#include "platform/device/screen.h"
#include "platform/input/pointer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/view.h"
#include "platform/time/clock.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/input_field.h"

using namespace engine;

namespace {

// Runs a real window backend on a synthetic event stream and checks what the engine's pause flag,
// clock, pointers, input field and screen then report. SetUp opens a 270 by 480 window and keeps
// its id and drawable size, which the helpers and tests build on. The helpers only put events in
// SDL's queue, so a test has to call RunFrame before it can see their effect. Pause, time,
// pointers and screen are read through static calls rather than from the backend object, and
// TearDown puts the pause flag back.
class WindowBackendTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // GTEST_SKIP returns from SetUp at once. The test body is then not run but TearDown still
        // is, so the backend can be null there.
        if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
        BackendOptions o;
        o.width = 270;
        o.height = 480;
        std::string error;
        backend = CreateWindowBackend(o, error);
        ASSERT_TRUE(backend) << error;
        // The window is reached through the GL state of this thread, so this relies on
        // CreateWindowBackend leaving its window current.
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        ASSERT_NE(w, nullptr);
        windowId = SDL_GetWindowID(w);
        // The drawable size is in pixels and can be larger than 270 by 480 on a high-density
        // display, so the tests compute their expectations from it.
        SDL_GL_GetDrawableSize(w, &drawable.x, &drawable.y);
        // Pumping first moves what the platform has pending into the queue, so that the flush
        // catches it too. A stray focus event left over would change the pause state in the middle
        // of a test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window server sent so far
    }
    void TearDown() override {
        backend.reset();
        // The flag is static and outlives the backend, and one test ends with it set, so it is
        // cleared here.
        FrameLoop::SetPaused(false);
        UiFixture::TearDown();
    }

    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void mouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        // Device 0 stands for a real mouse. SDL uses SDL_TOUCH_MOUSEID here for mouse events it
        // makes up from touches.
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // Touch positions are fractions of the window, 0 to 1 from the top-left, unlike the mouse's
    // window units.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId;
        // The event holds a small fixed buffer. SDL_strlcpy cuts longer text to fit and still
        // terminates it, so long input needs several calls.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Backend> backend;
    Uint32 windowId = 0;
    glm::ivec2 drawable{0};
};

TEST_F(WindowBackendTest, LosingFocusMinimisingOrTheBackgroundPausesUntilBack) {
    ASSERT_TRUE(backend->RunFrame());
    ASSERT_TRUE(backend->RunFrame());
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(backend->RunFrame());
    EXPECT_TRUE(FrameLoop::Paused());
    // Read after the frame that handled the focus loss, so any time that frame itself added is
    // already included.
    const double stopped = Time::time();
    for (int i = 0; i < 3; ++i) backend->RunFrame();
    EXPECT_EQ(Time::time(), stopped) << "time stands still while away";
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend->RunFrame();
    EXPECT_FALSE(FrameLoop::Paused());
    // The clock is compared only after one more frame, so the frame that lifts the pause need not
    // move time itself.
    backend->RunFrame();
    EXPECT_GT(Time::time(), stopped);

    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    backend->RunFrame();
    EXPECT_TRUE(FrameLoop::Paused());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    backend->RunFrame();
    EXPECT_FALSE(FrameLoop::Paused());

    // Each background event is sent without the other, so either one must be enough to pause.
    for (auto [leave, back] : {std::pair{SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
                               std::pair{SDL_APP_DIDENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND}}) {
        SDL_Event e{};
        e.type = leave;
        SDL_PushEvent(&e);
        backend->RunFrame();
        EXPECT_TRUE(FrameLoop::Paused()) << "in the background";
        e.type = back;
        SDL_PushEvent(&e);
        backend->RunFrame();
        EXPECT_FALSE(FrameLoop::Paused()) << "back in the foreground";
    }
}

TEST_F(WindowBackendTest, ComingBackDoesNotLiftAPauseTheGameMade) {
    // The game's own pause is set before the focus goes, so the backend finds the flag already on.
    // Regaining focus must then leave it alone.
    FrameLoop::SetPaused(true);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    backend->RunFrame();
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    backend->RunFrame();
    EXPECT_TRUE(FrameLoop::Paused());
}

TEST_F(WindowBackendTest, MouseAndTouchBecomePointersInBottomLeftPixels) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);  // the window's top-left corner
    backend->RunFrame();
    const PointerState& mouse = Pointers::Mouse();
    EXPECT_TRUE(mouse.pressedThisFrame);
    // Drawable pixels per window unit: 1 for a 270 pixel wide drawable, 2 for 540. A mouse
    // position counts as the middle of its unit, so (0, 0) in a 270 by 480 drawable becomes (0.5,
    // 479.5) once y is flipped.
    const float scale = static_cast<float>(drawable.x) / 270.0f;
    EXPECT_NEAR(mouse.position.x, 0.5f * scale, 1e-3f);
    EXPECT_NEAR(mouse.position.y, static_cast<float>(drawable.y) - 0.5f * scale, 1e-3f);
    mouseButton(SDL_MOUSEBUTTONUP, 0, 0);
    backend->RunFrame();
    EXPECT_TRUE(Pointers::Mouse().releasedThisFrame);

    finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger does not steer
    backend->RunFrame();
    EXPECT_TRUE(Pointers::Touch().pressed);
    // The first finger still steers: 0.25 across and 0.25 down becomes 0.75 of the height from the
    // bottom, which is (67.5, 360) in a 270 by 480 drawable. The second finger would have given
    // (243, 48).
    EXPECT_NEAR(Pointers::Touch().position.x, 0.25f * drawable.x, 1e-3f);
    EXPECT_NEAR(Pointers::Touch().position.y, 0.75f * drawable.y, 1e-3f);
    finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    backend->RunFrame();
    EXPECT_TRUE(Pointers::Touch().pressed) << "the second finger's lift leaves the first down";
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    backend->RunFrame();
    EXPECT_FALSE(Pointers::Touch().pressed);
}

TEST_F(WindowBackendTest, TypedTextReachesTheFocusedInputField) {
    SceneObject* root = FromJson(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Field", "rect": {"size": [600, 120]},
                      "components": [{"type": "Image"}, {"type": "InputField"}]}]})");
    auto* field = root->FindChild("Field")->GetComponent<InputField>();
    backend->RunFrame();
    field->ActivateInputField();
    backend->RunFrame();
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "text entry switched on for the focused field";
    // All four events wait in the queue for a single frame and must be applied in order: "Hé" and
    // "llo" make "Héllo", backspace takes the "o", and "p" gives "Héllp".
    text("Hé");
    text("llo");
    key(SDLK_BACKSPACE);
    text("p");
    backend->RunFrame();
    EXPECT_EQ(field->text(), "Héllp");
    key(SDLK_RETURN);
    backend->RunFrame();
    EXPECT_FALSE(field->isFocused()) << "Enter ends the edit";
    // Focus is gone in the frame that reads Enter, but SDL's text input is checked one frame
    // later, which gives the backend time to notice.
    backend->RunFrame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowBackendTest, ResizingTheWindowResizesTheScreenAndTheFrames) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    SDL_SetWindowSize(w, 320, 400);
    glm::ivec2 now{0};
    // A window server may resize some time after the request, so frames are run until the screen
    // width changes. The limit is 50 rounds with 10 ms of sleep each, so a refusal ends the loop
    // as well.
    for (int i = 0; i < 50 && Screen::width() == drawable.x; ++i) {
        backend->RunFrame();
        SDL_Delay(10);
    }
    SDL_GL_GetDrawableSize(w, &now.x, &now.y);
    // SDL's own size is checked first, which tells a server that ignored the request from a
    // backend that missed the change.
    ASSERT_NE(now, drawable) << "the window server did not resize the window";
    EXPECT_EQ(Screen::width(), now.x);
    EXPECT_EQ(Screen::height(), now.y);
    Picture frame;
    ASSERT_TRUE(backend->renderer()->ReadFrame(frame));
    EXPECT_EQ(frame.width, now.x) << "the renderer draws at the new size";
    EXPECT_EQ(frame.height, now.y);
}

// On a software rasteriser the window has no multisampling and the scene is drawn straight
// into the window's own colour and depth buffers.
TEST_F(WindowBackendTest, TheSceneIsDrawnIntoTheWindow) {
    auto* box = SceneManager::Active().CreateObject("Box")->AddComponent<MeshRenderer>();
    box->color = {0.9f, 0.1f, 0.1f, 1.0f};
    // The view looks towards the origin, where the box is expected, so that the box covers the
    // centre pixel. It is cleared again straight after the frame.
    SetFallbackView({0.6f, 1.0f, -3.0f}, {0, 0, 0});
    EXPECT_TRUE(backend->RunFrame());
    ClearFallbackView();
    Picture frame;
    ASSERT_TRUE(backend->renderer()->ReadFrame(frame));
    // The limits are loose to leave room for shading: red 0.9 is about 230 of 255 and green 0.1
    // about 25.
    const uint8_t* mid = frame.at(frame.width / 2, frame.height / 2);
    EXPECT_GT(mid[0], 120) << "the box in the middle";
    EXPECT_LT(mid[1], 80);
    const uint8_t* top = frame.at(2, 2);
    EXPECT_GT(top[2], top[0]) << "sky above";
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheRun) {
    EXPECT_TRUE(backend->RunFrame());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The return value is the signal to stop: true for an ordinary frame, false for the one that
    // reads SDL_QUIT.
    EXPECT_FALSE(backend->RunFrame());
}

}  // namespace
