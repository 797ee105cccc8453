// The window backend: an SDL window with real time, pointers, text entry and pausing.
#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>

#include "platform/audio/audio.h"
#include "platform/device/log.h"
#include "platform/device/platform_info.h"
#include "platform/device/screen.h"
#include "platform/device/vibration.h"
#include "platform/display/sdl_backends.h"
#include "platform/display/sdl_context.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/text_input.h"

namespace engine {

namespace {

// TALKISLE_UNCAPPED=1: no vsync and no frame pacing (benchmarks).
bool UncappedFrames() {
    // Only the exact value "1" counts: unset, empty, "0" or "true" all leave frame pacing as the
    // options ask.
    const char* env = std::getenv("TALKISLE_UNCAPPED");
    return env && std::strcmp(env, "1") == 0;
}

// PumpEvents turns SDL's events into pointer, key and text input and settles the pause, NextDelta
// measures the frame, Present shows it and waits if needed. They share last_, the counter reading
// a frame is measured from: NextDelta moves it on, pace() counts the time spent since it, and
// updatePause() resets it after a pause. The flags set by window events take effect only through
// away().
class WindowBackend final : public Backend {
  public:
    bool open(const BackendOptions& o, std::string& error) {
        // Width and height fall back separately, so 800 x 0 opens as 800 x 960.
        int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
        if (!ctx_.open(o, w, h, true, error)) return false;
        // The swap interval belongs to the current context, so this has to follow ctx_.open.
        if (UncappedFrames()) {
            SDL_GL_SetSwapInterval(0);  // benchmarks: as fast as frames can be made
            uncapped_ = true;
        } else if (!o.vsync || SDL_GL_SetSwapInterval(1) != 0) {
            // Pacing by the clock also covers vsync turned off in the options, which is no news;
            // only a refused request is logged.
            if (o.vsync)
                Log::Info(fmt::format("window: no vsync ({}), pacing frames by the clock",
                                      SDL_GetError()));
            paced_ = true;
        }
        // w and h are window units; on a high-DPI display the drawable has more pixels, and the
        // renderer and Screen work in pixels.
        drawable_ = ctx_.drawableSize();
        BackendOptions ro = o;
        // Frames on a CPU rasteriser are slow enough without it; screenshots keep it.
        if (GlRenderer::SoftwareContext()) ro.samples = 0;
        renderer_ = MakeRenderer(ctx_, ro, false, drawable_, error);
        if (!renderer_) return false;
        // Hands over a plain pointer; renderer_ stays the owner, and the destructor resets it
        // while the context still exists.
        Renderers::Install(renderer_.get());
        Screen::SetSize(drawable_.x, drawable_.y);
        const std::string multisampling =
            ro.samples > 0 ? fmt::format("{}x multisampling", ro.samples) : "no multisampling";
        const char* pacing = uncapped_ ? "uncapped" : paced_ ? "paced by the clock" : "vsync";
        Log::Info(fmt::format("window: {}x{} ({}x{} pixels) on {}, OpenGL {}, {}, {}", w, h,
                              drawable_.x, drawable_.y, SDL_GetCurrentVideoDriver(),
                              ctx_.gles() ? "ES 3.0" : "3.3 core", multisampling, pacing));
        // Counter ticks per second, the divisor that turns differences of last_ into seconds.
        frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    // Also runs when open() failed half way, so renderer_ may be null and the context may never
    // have been made.
    ~WindowBackend() override {
        if (pausedByUs_) FrameLoop::SetPaused(false);
        Audio::CloseDevice();  // before SDL goes
        SDL_StopTextInput();
        // Deleting GL objects acts on the current context, so ours must be current before the
        // renderer goes. ctx_ closes later, as a member.
        ctx_.makeCurrent();
        renderer_.reset();  // leaves the active renderer if it was
    }

    const char* name() const override { return "window"; }
    Renderer* renderer() override { return renderer_.get(); }

    bool PumpEvents() override {
        ctx_.makeCurrent();
        SDL_Event e;
        // handle() stands first in the && below, so events queued behind a quit are still
        // dispatched, while one quit keeps the result false.
        bool running = true;
        while (SDL_PollEvent(&e)) running = handle(e) && running;
        syncTextInput();
        // Runs once after the whole queue, so focus lost and regained within one pump causes no
        // pause.
        updatePause();
        return running;
    }

    float NextDelta() override {
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = static_cast<double>(now - last_) / frequency_;
        last_ = now;
        // There is no earlier frame to measure from, so the first one counts as a sixtieth of a
        // second. last_ has already moved, so the second frame is measured from here.
        if (firstFrame_) {
            firstFrame_ = false;
            return 1.0f / 60.0f;
        }
        return ClampRealDelta(seconds);
    }

    bool Present() override {
        SDL_GL_SwapWindow(ctx_.window());
        // Being away comes before pacing and applies under vsync and uncapped too: at most about
        // 20 rounds a second.
        if (away())
            SDL_Delay(50);  // nobody is looking and time stands still: do not spin
        else if (paced_)
            pace();
        return true;
    }

  private:
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            // Phones and tablets: the app leaves the screen or comes back.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                break;
            case SDL_WINDOWEVENT:
                windowEvent(e.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL makes up from touches are dropped, since the finger events
                // already report them and a tap would press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    Pointers::Press(PointerDevice::Mouse, mouse(e.button.x, e.button.y));
                else
                    Pointers::Release(PointerDevice::Mouse, mouse(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointers::Move(PointerDevice::Mouse, mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                finger(e.tfinger, e.type);
                break;
            case SDL_TEXTINPUT:
                TextInput::QueueText(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Editing keys take auto-repeat, so a held backspace goes on deleting; game keys
                // see only the first press.
                key(e.key.keysym.sym);
                if (!e.key.repeat) gameKey(e.key.keysym.sym, true);
                break;
            case SDL_KEYUP:
                gameKey(e.key.keysym.sym, false);
                break;
            default:
                break;
        }
        return true;
    }

    void windowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: {
                // Read afresh in pixels, as the event carries window units. mouse() and finger()
                // convert with drawable_, so later events in the same pump already use the new
                // size.
                drawable_ = ctx_.drawableSize();
                renderer_->SetTargetSize(drawable_.x, drawable_.y);
                Screen::SetSize(drawable_.x, drawable_.y);
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimized_ = false;
                break;
            default:
                break;
        }
    }

    // Only the first finger down steers; others are ignored until it lifts.
    void finger(const SDL_TouchFingerEvent& f, Uint32 type) {
        // SDL gives finger positions as fractions of the window from 0 to 1, so the drawable size
        // alone is enough to convert them.
        glm::vec2 p = TouchToScreen({f.x, f.y}, drawable_);
        if (type == SDL_FINGERDOWN) {
            // A second finger is not remembered: if it still rests when the first lifts, it stays
            // ignored until it is put down again.
            if (primary_) return;
            primary_ = true;
            primaryId_ = f.fingerId;
            Pointers::Press(PointerDevice::Touch, p);
        } else if (primary_ && f.fingerId == primaryId_) {
            if (type == SDL_FINGERUP) {
                primary_ = false;
                Pointers::Release(PointerDevice::Touch, p);
            } else {
                Pointers::Move(PointerDevice::Touch, p);
            }
        }
    }

    // Editing keys the input fields understand.
    void key(SDL_Keycode k) {
        if (k == SDLK_BACKSPACE)
            TextInput::QueueKey(TextEvent::Kind::Backspace);
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
            TextInput::QueueKey(TextEvent::Kind::Submit);
        else if (k == SDLK_ESCAPE)
            TextInput::QueueKey(TextEvent::Kind::Cancel);
    }

    // The game's keys, unless a text field has them; F11 is the window's own.
    void gameKey(SDL_Keycode k, bool down) {
        // Tested before the text field check, so F11 works while typing too.
        if (k == SDLK_F11) {
            if (down) toggleFullscreen();
            return;
        }
        // Only presses are held back. A key that was down before the field opened must still
        // report its release, or it would stay held.
        if (down && TextInput::Wanted()) return;
        const Key key = GameKey(k);
        // Key::Count stands for a key the game does not use.
        if (key == Key::Count) return;
        if (down)
            Keyboard::QueueDown(key);
        else
            Keyboard::QueueUp(key);
    }

    // Keycodes follow the keyboard layout, not the position of the key. Both Enter keys and the
    // keypad digits share a value with their main counterparts, and Android's back button acts as
    // Escape.
    static Key GameKey(SDL_Keycode k) {
        switch (k) {
            case SDLK_LEFT:
                return Key::Left;
            case SDLK_RIGHT:
                return Key::Right;
            case SDLK_UP:
                return Key::Up;
            case SDLK_DOWN:
                return Key::Down;
            case SDLK_w:
                return Key::W;
            case SDLK_a:
                return Key::A;
            case SDLK_s:
                return Key::S;
            case SDLK_d:
                return Key::D;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                return Key::Enter;
            case SDLK_SPACE:
                return Key::Space;
            case SDLK_1:
            case SDLK_KP_1:
                return Key::Digit1;
            case SDLK_2:
            case SDLK_KP_2:
                return Key::Digit2;
            case SDLK_3:
            case SDLK_KP_3:
                return Key::Digit3;
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                return Key::Escape;
            case SDLK_j:
                return Key::J;
            default:
                return Key::Count;
        }
    }

    void toggleFullscreen() {
        // Desktop full screen keeps the display's mode and resizes the window; the new size
        // arrives through windowEvent().
        const bool full = SDL_GetWindowFlags(ctx_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (SDL_SetWindowFullscreen(ctx_.window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(fmt::format("window: cannot change full screen ({})", SDL_GetError()));
    }

    // Mouse positions come in window units, so both sizes are needed: in a 540 x 960 window with a
    // 1080 x 1920 drawable, one unit spans two pixels.
    glm::vec2 mouse(int x, int y) const {
        return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, ctx_.windowSize(),
                              drawable_);
    }

    void syncTextInput() {
        bool wanted = TextInput::Wanted();
        // SDL is called only on a change; on phones starting and stopping can show and hide the
        // on-screen keyboard.
        if (wanted == textOn_) return;
        textOn_ = wanted;
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    bool away() const { return minimized_ || !focused_ || background_; }

    // Paused while minimised, without focus or in the background; resumes only a pause this
    // backend made.
    void updatePause() {
        const bool gone = away();
        Audio::SetSuspended(gone);
        // Keys let go while away never report their release.
        if (gone) Keyboard::ReleaseAll();
        // If the loop was already paused, pausedByUs_ stays false and coming back leaves that
        // pause alone.
        if (gone && !pausedByUs_ && !FrameLoop::Paused()) {
            FrameLoop::SetPaused(true);
            pausedByUs_ = true;
        } else if (!gone && pausedByUs_) {
            FrameLoop::SetPaused(false);
            pausedByUs_ = false;
            // Time away does not count as one huge frame.
            last_ = SDL_GetPerformanceCounter();
        }
    }

    void pace() {
        int fps = PlatformInfo::TargetFrameRate();
        // Zero or a negative rate means no usable target and would break the division below.
        if (fps <= 0) fps = 60;
        double frame = 1.0 / fps;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
        // Cut to whole milliseconds: at 60 frames a second with 6 ms spent, 10.67 ms remain and
        // the delay is 10. A frame that overran does not wait.
        if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
    }

    // Declared before renderer_, so it is destroyed after it.
    SdlContext ctx_;
    std::unique_ptr<GlRenderer> renderer_;
    glm::ivec2 drawable_{0};
    double frequency_ = 1.0;
    Uint64 last_ = 0;
    bool firstFrame_ = true;
    bool paced_ = false;
    bool uncapped_ = false;
    // Taken as focused until SDL reports otherwise, so a new window does not start paused.
    bool focused_ = true;
    bool minimized_ = false;
    bool background_ = false;
    bool pausedByUs_ = false;
    bool textOn_ = true;  // SDL starts with text input on; the first sync turns it off
    bool primary_ = false;
    // Means something only while primary_ is true.
    SDL_FingerID primaryId_ = 0;
};

}  // namespace

// On failure the half-opened backend is destroyed here, and the haptic and audio openers are left
// unset.
std::unique_ptr<Backend> CreateSdlWindowBackend(const BackendOptions& options, std::string& error) {
    auto b = std::make_unique<WindowBackend>();
    if (!b->open(options, error)) return nullptr;
    // A window run is played by someone at the machine: a game pad there may rumble.
    Vibration::SetHapticOpener(OpenSdlHaptic);
    // ... and hear the game through the machine's sound.
    Audio::SetDeviceOpener(OpenSdlAudio);
    return b;
}

}  // namespace engine
