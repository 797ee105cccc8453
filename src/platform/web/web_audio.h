// The browser's audio device: the page's Web Audio plays what the game's mixer fills.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"

namespace engine {

// Null with a one-line reason where the page has no Web Audio.
std::unique_ptr<AudioDevice> OpenWebAudio(Mixer& mixer, std::string& error);

}  // namespace engine
