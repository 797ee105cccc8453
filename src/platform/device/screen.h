// The screen size in pixels, as the backend reports it (headless: 1080 x 1920 portrait).
#pragma once

namespace engine {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
};

}  // namespace engine
