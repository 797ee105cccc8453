// The drawing runs of the talkisle binary: a screenshot of the boot scene at a simulated time,
// a window that closes cleanly with its settings flushed, and the fall-back to a headless run
// when no window can be opened. The boot scene is a small one in a scratch asset root.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "display.h"
#include "test_support/temp_dir.h"

namespace {

constexpr const char* kBootScene = R"({ "roots": [
  { "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    { "name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      "components": [{"type": "Image", "color": "#E8411D"}]},
    { "name": "Title", "rect": {"size": [900, 200]},
      "components": [{"type": "Label", "text": "Talk Isle", "size": 120, "color": "white"}]}]}]})";

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppRun : public ::testing::Test {
  protected:
    // The game's own data (the start checks that it is all there), with the small boot scene.
    void SetUp() override {
        std::filesystem::copy(TALKISLE_SOURCE_DIR "/assets", dir.path() / "root",
                              std::filesystem::copy_options::recursive);
        dir.Write("root/scenes/Boot.json", kBootScene);
    }

    // Runs a shell command line built around the binary; returns its exit status.
    int shell(const std::string& line) {
        const int raw = std::system(line.c_str());
        err = slurp(dir.path() / "err");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string talkisle(const std::string& args) const {
        return std::string(TALKISLE_BINARY) + " --data " + (dir.path() / "root").string() +
               " --prefs " + (dir.path() / "prefs.json").string() + " " + args;
    }
    std::string redirect() const {
        return " >" + (dir.path() / "out").string() + " 2>" + (dir.path() / "err").string() +
               " </dev/null";
    }

    TempDir dir;
    std::string err;
};

TEST_F(AppRun, ScreenshotWritesTheFrameAndExits) {
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    const std::string png = (dir.path() / "shot.png").string();
    ASSERT_EQ(shell(talkisle("--window 270x480 --screenshot " + png + " --at 0.25") + redirect()),
              0)
        << err;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    const unsigned char* corner = pixels + (5 * w + 5) * 4;
    EXPECT_NEAR(corner[0], 0xE8, 2) << "the boot scene's background";
    EXPECT_NEAR(corner[1], 0x41, 2);
    stbi_image_free(pixels);
    EXPECT_NE(err.find("at 0.250 s"), std::string::npos) << err;
}

TEST_F(AppRun, ScreenshotNeedsNoDisplay) {
    const std::string png = (dir.path() / "shot.png").string();
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                             talkisle("--screenshot " + png + " --at 0.1") + redirect();
    ASSERT_EQ(shell(line), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(err.find("rror"), std::string::npos) << "no noise on stderr: " << err;
}

TEST_F(AppRun, ScreenshotThatCannotBeWrittenFailsWithOneLine) {
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    const std::string png = (dir.path() / "no such folder" / "shot.png").string();
    EXPECT_EQ(shell(talkisle("--screenshot '" + png + "'") + redirect()), 2);
    EXPECT_NE(err.find("talkisle: " + png), std::string::npos) << err;
}

TEST_F(AppRun, ScreenshotToAFullDiskFailsWithOneLine) {
    EXPECT_EQ(shell("env -u DISPLAY -u WAYLAND_DISPLAY " +
                    talkisle("--screenshot /dev/full --at 0.1") + redirect()),
              2);
    EXPECT_NE(err.find("talkisle: /dev/full: cannot write the PNG (No space left on device)"),
              std::string::npos)
        << err;
}

// A file that cannot be written: refused at start (exit 2), or said once while the run goes on.
TEST_F(AppRun, FilesThatCannotBeWrittenAreOneLineEach) {
    struct Case {
        std::string args;
        int status;
        std::string line;
    };
    const std::string folder = dir.path().string();
    const Case cases[] = {
        {"--prefs /dev/null", 2,
         "talkisle: settings path /dev/null is a device, not a settings file"},
        {"--prefs " + folder, 2, "is a folder, not a settings file"},
        {"--log " + folder, 2,
         "talkisle: --log " + folder + ": cannot open for writing (Is a directory)"},
        {"--trace " + folder, 2,
         "talkisle: --trace " + folder + ": cannot open for writing (Is a directory)"},
        {"--trace /dev/full", 0, "cannot write the trace to /dev/full: No space left on device"},
        {"--log /dev/full", 0, "cannot write the log to /dev/full"},
    };
    for (const Case& c : cases) {
        // The real game, which logs as it starts.
        std::string line = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + TALKISLE_BINARY +
                           " --data " TALKISLE_SOURCE_DIR "/assets --headless --frames 30 " +
                           c.args;
        if (c.args.find("--prefs") == std::string::npos)
            line += " --prefs " + (dir.path() / "prefs.json").string();
        // (The ad service's routine lines go to the log file only.)
        EXPECT_EQ(shell(line + redirect()), c.status) << c.args << ": " << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << ": " << err;
    }
}

TEST_F(AppRun, TheHeadlessDemoSaysWhatItIsAndWhereProgressWent) {
    const std::string prefs = (dir.path() / "prefs.json").string();
    ASSERT_EQ(shell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TALKISLE_BINARY) +
                    " --data " TALKISLE_SOURCE_DIR "/assets --prefs " + prefs + " --levels 1" +
                    redirect()),
              0)
        << err;
    const std::string out = slurp(dir.path() / "out");
    EXPECT_EQ(out.rfind("Talk Isle demo: there is no display here, so the bot plays one level by "
                        "itself. To play yourself, run `make run` on a desktop with a display.\n",
                        0),
              0u)
        << out;
    const std::string last = "Progress is kept in " + prefs +
                             "; delete that file to start over, or play with --prefs OTHER.json.\n";
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last) << out;
    EXPECT_EQ(err, "") << "the ad service's lines stay out of the terminal";
}

// Each run mode of the real game, stopped by each signal long before its end: it ends at
// once, cleanly, with the settings and the trace flushed. Every run plays the same game from
// the start: the signal's moment is the only thing that differs from one run to the next.
TEST_F(AppRun, SigintAndSigtermEndEveryRunModeWithItsFlushes) {
    const std::string trace = (dir.path() / "trace.jsonl").string();
    const std::pair<const char*, const char*> modes[] = {
        {"headless", "--headless --autoplay --seed 1 --seconds 1000000"},
        {"screenshot", "--autoplay --seed 1 --screenshot shot.png --at 3600"},
    };
    for (const auto& [mode, args] : modes) {
        for (const char* sig : {"INT", "TERM"}) {
            std::filesystem::remove(trace);
            std::filesystem::remove(dir.path() / "prefs.json");
            // Sent once the trace shows the run under way.
            const std::string script =
                "cd " + dir.path().string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                TALKISLE_BINARY + " --data " TALKISLE_SOURCE_DIR "/assets --prefs prefs.json " +
                args + " --trace " + trace + redirect() +
                " & pid=$!; for i in $(seq 1 300); do [ -s " + trace +
                " ] && break; sleep 0.05; done; sleep 0.3; kill -" + sig + " $pid; wait $pid";
            EXPECT_EQ(shell("timeout 20 sh -c '" + script + "'"), 0) << mode << " " << sig << err;
            EXPECT_NE(err.find(std::string("stopped by SIG") + sig), std::string::npos)
                << mode << " " << sig << ": " << err;
            EXPECT_NE(slurp(trace).find("\"e\":\"flush\""), std::string::npos)
                << mode << " " << sig;
        }
    }
}

TEST_F(AppRun, ClosingTheWindowFlushesTheSettingsAndExitsCleanly) {
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    // SIGTERM reaches the game as the window's close; it is sent once the window is up.
    const std::string errFile = (dir.path() / "err").string();
    const std::string trace = (dir.path() / "trace.jsonl").string();
    const std::string script = talkisle("--window 270x480 --trace " + trace) + redirect() +
                               " & pid=$!; for i in $(seq 1 300); do grep -q 'window:' " + errFile +
                               " && break; sleep 0.1; done; sleep 0.3; kill -TERM $pid; wait $pid";
    EXPECT_EQ(shell(script), 0) << err;
    const std::string events = slurp(trace);
    EXPECT_NE(events.find("\"e\":\"flush\""), std::string::npos) << events;
    EXPECT_NE(err.find("window: 270x480"), std::string::npos) << err;
}

TEST_F(AppRun, NoWindowMeansAHeadlessRunInstead) {
    // A display is set, but there is no video driver, or the display is not there (SDL would
    // then fall back to a driver that draws nowhere).
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    for (const char* env : {"SDL_VIDEODRIVER=none_such", "DISPLAY=:31999 WAYLAND_DISPLAY="}) {
        EXPECT_EQ(shell(std::string(env) + " " + talkisle("--frames 5") + redirect()), 0) << err;
        EXPECT_NE(err.find("playing headless instead"), std::string::npos) << env << ": " << err;
    }
}

TEST_F(AppRun, WithoutTheDisplayModuleAWindowRunPlaysHeadlessAndAScreenshotFails) {
    if (!testsupport::EnsureDisplay()) GTEST_SKIP() << "no display and no Xvfb";
    // The binary alone in a folder of its own, without the module that draws.
    const std::filesystem::path alone = dir.path() / "alone" / "talkisle";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(TALKISLE_BINARY, alone);
    const std::string run = alone.string() + talkisle("").substr(std::strlen(TALKISLE_BINARY));

    EXPECT_EQ(shell(run + "--frames 5" + redirect()), 0) << err;
    EXPECT_NE(err.find("cannot load the display module: " +
                       (alone.parent_path() / "libtalkisle_display.so").string()),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("playing headless instead"), std::string::npos) << err;

    EXPECT_EQ(shell(run + "--screenshot " + (dir.path() / "shot.png").string() + redirect()), 2);
    EXPECT_NE(err.find("talkisle: cannot load the display module"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png"));
}

}  // namespace
