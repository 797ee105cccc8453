// The sound facade over a stand-in device: the opener is asked once at start and every sound
// is rendered then; effects and music reach the device; every start is traced, unknown names
// are logged once and neither played nor traced; suspending pauses the device.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"
#include "test_support/engine_fixture.h"

namespace {

struct FakeDevice;
FakeDevice* gDevice = nullptr;
int gOpened = 0;

// Pulls from the mixer only when the test asks, as a sound card's thread would.
struct FakeDevice final : engine::AudioDevice {
    explicit FakeDevice(engine::Mixer& m) : mixer(m) { gDevice = this; }
    ~FakeDevice() override { gDevice = nullptr; }
    void SetPaused(bool p) override { paused.push_back(p); }
    std::string Describe() const override { return "a stand-in"; }
    float Rms(size_t frames) {
        std::vector<float> out(frames);
        mixer.Mix(out.data(), frames);
        double sum = 0;
        for (float v : out) sum += double(v) * v;
        return float(std::sqrt(sum / double(frames)));
    }
    engine::Mixer& mixer;
    std::vector<bool> paused;
};

std::unique_ptr<engine::AudioDevice> OpenFake(engine::Mixer& mixer, std::string&) {
    ++gOpened;
    return std::make_unique<FakeDevice>(mixer);
}

std::unique_ptr<engine::AudioDevice> OpenNone(engine::Mixer&, std::string& error) {
    ++gOpened;
    error = "no sound card here";
    return nullptr;
}

class AudioTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gOpened = 0;
    }
    static std::vector<std::string> Traced() {
        std::vector<std::string> names;
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "sound") names.push_back(e["name"]);
        return names;
    }
};

TEST_F(AudioTest, ADeviceOpenedAtStartPlaysEffectsAndMusicAndPausesWhenSuspended) {
    engine::Audio::SetDeviceOpener(&OpenFake);
    engine::Audio::Start();
    engine::Audio::Start();
    ASSERT_EQ(gOpened, 1);
    ASSERT_NE(gDevice, nullptr);
    EXPECT_TRUE(engine::Audio::HasDevice());
    EXPECT_EQ(gDevice->Rms(512), 0.0f);

    engine::Audio::Play("collect");
    EXPECT_GT(gDevice->Rms(4096), 0.01f);
    gDevice->Rms(44100);  // the effect ends
    engine::Audio::PlayMusic("island");
    engine::Audio::PlayMusic("island");  // already playing: not started again
    EXPECT_GT(gDevice->Rms(44100), 0.01f);
    engine::Audio::StopMusic(0.1f);
    gDevice->Rms(8820);
    EXPECT_EQ(gDevice->Rms(512), 0.0f);
    EXPECT_EQ(Traced(), (std::vector<std::string>{"collect", "island"}));

    engine::Audio::SetSuspended(true);
    engine::Audio::SetSuspended(true);
    engine::Audio::SetSuspended(false);
    // At start the device was told the state once, then each change.
    EXPECT_EQ(gDevice->paused, (std::vector<bool>{false, true, false}));
    engine::Audio::CloseDevice();
    EXPECT_EQ(gDevice, nullptr);
    engine::Audio::Play("pick");  // traced still, played nowhere
    EXPECT_EQ(Traced().back(), "pick");
}

TEST_F(AudioTest, WithoutADeviceSoundsAreTracedAndUnknownNamesLoggedOnce) {
    engine::Audio::SetDeviceOpener(&OpenNone);
    engine::Audio::Start();
    engine::Audio::Start();
    EXPECT_EQ(gOpened, 1) << "a device that is not there is asked for once";
    EXPECT_FALSE(engine::Audio::HasDevice());
    engine::Log::ClearRecent();
    engine::Audio::Play("pick");
    engine::Audio::Play("kazoo");
    engine::Audio::Play("kazoo");
    engine::Audio::PlayMusic("disco");
    EXPECT_EQ(Traced(), (std::vector<std::string>{"pick"}));
    EXPECT_EQ(engine::Audio::Music(), "");
    const auto& log = engine::Log::Recent();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("no effect \"kazoo\" in "), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("no music \"disco\""), std::string::npos) << log[1];
}

}  // namespace
