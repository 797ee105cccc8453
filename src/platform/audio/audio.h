// The game's way to sound: effects and music by name, from the sound bank, through the mixer
// to the audio device. Main thread only.
//
//   Audio::Play("pick");            // an effect, once
//   Audio::PlayMusic("island");     // a loop; asking for the one already playing does nothing
//   Audio::SetMusicGain(0.35f, 0.4f);  // glide the music's loudness (ducking)
//
// Every effect or music started is a trace event `sound` {name}, whether or not a device plays
// it, so headless runs and tests see the same sounds a player hears. A name the bank does not
// have is logged once and neither played nor traced.
//
// The bank is read on first use; Start also opens the device (when the display layer named an
// opener, as the window backend does) and renders every effect, so that work is done before
// the first frame rather than at the first sound; a music loop, the longest to render, is
// rendered when it is first played (the in-game start). Without a device nothing is rendered.
#pragma once

#include <string>

#include "platform/audio/audio_device.h"

namespace engine {

class Audio {
  public:
    // How the device is opened; none (the start) means no device: sounds are only traced.
    static void SetDeviceOpener(AudioDeviceOpener opener);
    // Reads the bank and, with an opener, opens the device and renders every sound.
    static void Start();

    static void Play(const std::string& name, float volume = 1.0f);
    static void PlayMusic(const std::string& name);
    // Fades the music out; PlayMusic starts it again.
    static void StopMusic(float seconds = 0.3f);
    static void SetMusicGain(float gain, float seconds);
    // The music playing (started and not stopped), or empty.
    static const std::string& Music();

    // Focus lost, minimised, page hidden: the device stops until it is false again.
    static void SetSuspended(bool suspended);
    static bool Suspended();
    static bool HasDevice();

    // Closes the device; sounds are traced only from now on (the window closes).
    static void CloseDevice();
    // Closes the device, forgets the bank and the music (tests, shutdown).
    static void Reset();
};

}  // namespace engine
