// The screen size in pixels, as the backend reports it (headless: 1080 x 1920 portrait), and
// the safe-area insets of the device: the bands at the edges that a notch, rounded corners or
// a home indicator take, where nothing should be tapped or read. A browser page feeds in the
// page's safe-area insets; a desktop window has none unless asked for.
#pragma once

namespace engine {

// Pixels at each edge of the screen.
struct ScreenInsets {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    static const ScreenInsets& safeInsets() { return insets_; }
    static void SetSafeInsets(const ScreenInsets& insets) { insets_ = insets; }

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline ScreenInsets insets_{};
};

}  // namespace engine
