// What the browser build asks of the page around it: the canvas, the GPU's name, the safe
// area, vibration, gestures the browser would otherwise take, and the IndexedDB copy of the
// stored files. The pure rules (pixel ratio, software rasterisers, key names) are apart so
// the unit suites can check them under node.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/device/screen.h"

namespace engine::page {

// Device pixel ratios above this are not worth their cost on a phone's GPU, nor above
// kSoftwareRatio on a CPU rasteriser, which slows with every pixel.
constexpr double kMaxRatio = 3.0;
constexpr double kSoftwareRatio = 1.0;

// The ratio the canvas is drawn at for the device's `ratio`.
double PixelRatio(double deviceRatio, bool software);
// True for a renderer name of a CPU rasteriser (SwiftShader, llvmpipe, softpipe).
bool IsSoftwareRasteriser(std::string_view renderer);
// True when a keyboard event's key names one typed character ("a", "é"), not a named key
// ("Shift", "ArrowLeft").
bool IsOneCharacter(std::string_view key);
// The safe area's sides in CSS pixels (left, right, top, bottom) as canvas pixels at `ratio`; a
// side that is negative or not a number is 0.
ScreenInsets InsetsInPixels(const double css[4], double ratio);

// Makes the page's canvas (Module.canvas) the one the html5 calls name "!canvas"; false when
// the page gave none.
bool BindCanvas();
// The GPU as the browser names it unmasked, or the masked name when it will not say.
std::string UnmaskedRenderer();
// The safe area in canvas pixels at `ratio`, from the page's env(safe-area-inset-*).
ScreenInsets SafeAreaInsets(double ratio);
// The page's viewport in CSS pixels (for a canvas the page left without a size).
glm::dvec2 ViewportSize();
// True when the module runs in a browser's page (not under node).
bool InBrowser();
// No long-press menu, text selection or (Safari) pinch gestures on the canvas.
void BlockPageGestures();
// True while the page is hidden (another tab, the phone's home screen).
bool Hidden();
bool CanVibrate();
void Vibrate(uint32_t milliseconds);
// Copies the folder kept in IndexedDB out to it after a change (no-op where there is none).
void PersistStorage();

}  // namespace engine::page
