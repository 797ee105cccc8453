/*
 * Renders up to sixteen voices into one mono buffer, steered by requests queued from another
 * thread. Play, StopBus and SetBusGain clamp or check what they are given and push a Command;
 * nothing audible changes until the next Mix, which applies the queue in order, adds each voice
 * into the buffer, moves the bus gains on and limits the sum. Voices and buses are touched only by
 * Mix and its helpers, so they need no lock.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Mixer::Push(const Command& command) {
    const uint32_t head = head_.load(std::memory_order_relaxed);
    // Both counters run freely and wrap. Their unsigned difference is still the number of waiting
    // commands, and 128 divides 2^32, so the slot index stays continuous across the wrap. The
    // acquire pairs with Mix's release of tail_: a slot is reused only after Mix has read it.
    if (head - tail_.load(std::memory_order_acquire) >= kCommands) return false;
    commands_[head % kCommands] = command;
    head_.store(head + 1, std::memory_order_release);
    return true;
}

bool Mixer::Play(const Clip& clip, float volume, AudioBus bus) {
    if (clip.samples.empty()) return false;
    return Push({Command::Kind::Play, bus, &clip, std::clamp(volume, 0.0f, 1.0f), 0.0f});
}

bool Mixer::StopBus(AudioBus bus, float seconds) {
    return Push({Command::Kind::StopBus, bus, nullptr, 0.0f, seconds});
}

bool Mixer::SetBusGain(AudioBus bus, float gain, float seconds) {
    return Push({Command::Kind::BusGain, bus, nullptr, std::clamp(gain, 0.0f, 1.0f), seconds});
}

float Mixer::StepFor(float from, float to, float seconds) {
    // The floor keeps a 0 second stop from dividing by zero or clicking: it steps by -1/220 a
    // sample.
    const float samples = std::max(seconds * kAudioSampleRate, static_cast<float>(kFadeSamples));
    return (to - from) / samples;
}

void Mixer::Glide(Bus& bus, size_t samples) {
    if (bus.step == 0.0f) return;
    bus.gain += bus.step * static_cast<float>(samples);
    // True once a rising gain has met its target or a falling one has gone below it; the snap then
    // removes the overshoot. Falling from 1.0 to 0.3, it waits for gain < 0.3.
    if ((bus.step > 0.0f) == (bus.gain >= bus.target)) {
        bus.gain = bus.target;
        bus.step = 0.0f;
    }
}

// Null when every voice plays a loop, since loops are not taken over; Apply then drops the Play.
Mixer::Voice* Mixer::FreeVoice() {
    Voice* best = nullptr;
    size_t bestLeft = SIZE_MAX;
    for (Voice& v : voices_) {
        if (!v.clip) return &v;
        if (v.clip->loop) continue;
        const size_t left = v.clip->samples.size() - v.position;
        if (left < bestLeft) {
            best = &v;
            bestLeft = left;
        }
    }
    return best;
}

void Mixer::Apply(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Play:
            if (Voice* v = FreeVoice()) {
                *v = Voice{c.clip, c.bus, 0, c.value, 0.0f, 1.0f / kFadeSamples, ++starts_};
            }
            break;
        case Command::Kind::StopBus:
            for (Voice& v : voices_)
                if (v.clip && v.bus == c.bus) v.fadeStep = StepFor(1.0f, 0.0f, c.seconds);
            break;
        case Command::Kind::BusGain: {
            Bus& b = buses_[static_cast<size_t>(c.bus)];
            b.target = c.value;
            b.step = StepFor(b.gain, b.target, c.seconds);
            break;
        }
    }
}

void Mixer::Mix(float* out, size_t frames) {
    const uint32_t head = head_.load(std::memory_order_acquire);
    uint32_t tail = tail_.load(std::memory_order_relaxed);
    for (; tail != head; ++tail) Apply(commands_[tail % kCommands]);
    tail_.store(tail, std::memory_order_release);

    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& samples = v.clip->samples;
        const size_t size = samples.size();
        // Each voice follows the bus's glide from the buffer's start; the bus itself moves on
        // once every voice is done.
        Bus bus = buses_[static_cast<size_t>(v.bus)];
        for (size_t i = 0; i < frames; ++i) {
            // Tested before the read, so a clip that ends exactly with the buffer keeps its voice
            // until the next Mix.
            if (v.position >= size) {
                if (!v.clip->loop) {
                    v.clip = nullptr;
                    break;
                }
                v.position = 0;
            }
            v.fade += v.fadeStep;
            if (v.fade >= 1.0f) {
                v.fade = 1.0f;
                v.fadeStep = 0.0f;
            } else if (v.fade <= 0.0f && v.fadeStep < 0.0f) {
                v.clip = nullptr;  // stopped
                break;
            }
            // A clip that ends, ends quietly.
            float tail = 1.0f;
            // The last 219 samples are scaled from 219/220 down to 1/220.
            if (!v.clip->loop && size - v.position < static_cast<size_t>(kFadeSamples))
                tail = static_cast<float>(size - v.position) / kFadeSamples;
            Glide(bus, 1);
            out[i] += samples[v.position++] * v.volume * v.fade * tail * bus.gain;
        }
    }
    int active = 0;
    for (const Voice& v : voices_) active += v.clip != nullptr;
    active_.store(active, std::memory_order_relaxed);
    // The buses move on by the whole buffer whether or not a voice used them.
    for (Bus& b : buses_) Glide(b, frames);
    limiter_.Process(out, frames);
}

int Mixer::ActiveVoices() const {
    return active_.load(std::memory_order_relaxed);
}

}  // namespace engine
