// The player's profile: first-launch defaults, change tracking, what a save writes, flag texts,
// the joystick that follows the steering setting, and stored values the game never writes.
#include "core/user_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/device/log.h"
#include "platform/device/stored_settings.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"
#include "test_support/temp_dir.h"

namespace {

using engine::StoredSettings;

// Each test loads the profile from a prefs.json in a temporary folder or from no file, changes it
// through the setters, and checks the live values or what a save left on disk. The isChanged flag
// links the two: real changes raise it, OnSave writes only while it is up, and it drops once the
// write has got through. A bool with two counters stands in for the joystick, so steering can be
// followed without the game's own control.
class UserManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // No file exists at this path yet, so a test that stores nothing sees a first launch.
        StoredSettings::SetPath(dir.path() / "prefs.json");
        // The callbacks are, in order: is there a joystick, create one, destroy it. The call hands
        // back the previous owner, which is kept for TearDown.
        gameOwner = UserManager::SetJoystickOwner({
            [this] { return joystick; },
            [this] {
                joystick = true;
                ++created;
            },
            [this] {
                joystick = false;
                ++destroyed;
            },
        });
    }
    void TearDown() override {
        // The callbacks hold this fixture's address, so they must be replaced before the fixture
        // is destroyed.
        UserManager::SetJoystickOwner(std::move(gameOwner));
        EngineFixture::TearDown();
    }

    // The stored-settings file as the device keeps it (after the last flush).
    nlohmann::json File() const {
        std::ifstream in(dir.path() / "prefs.json");
        // A missing file becomes a JSON null, which a test can tell from a file holding an empty
        // object.
        if (!in) return nullptr;
        return nlohmann::json::parse(in);
    }
    // A file written by an earlier run, read fresh by this one.
    void Stored(const nlohmann::json& values) {
        // The file has to be in place before the path is set, because setting the path is what
        // makes the settings read it fresh, even when the path is the same as before.
        dir.Write("prefs.json", values.dump());
        StoredSettings::SetPath(dir.path() / "prefs.json");
    }
    // Counts trace events of the kind "flush", so a test can tell a save that wrote from one that
    // was skipped, whatever the file contains.
    int FlushEvents() const {
        int n = 0;
        for (const auto& e : engine::Trace::Captured())
            if (e["e"] == "flush") ++n;
        return n;
    }

    TempDir dir;
    UserManager::JoystickOwner gameOwner;  // the game flow's, put back afterwards
    bool joystick = false;
    int created = 0, destroyed = 0;
};

TEST_F(UserManagerTest, FirstLaunchGivesTheDefaultsAndASaveWritesNothing) {
    UserManager* user = UserManager::Inst();
    EXPECT_FALSE(user->isLoaded);
    EXPECT_EQ(user->Level(), 0);  // nothing until loaded
    user->OnLoad();
    EXPECT_EQ(user->MyLikes(), 0);
    EXPECT_EQ(user->Level(), 1);
    EXPECT_TRUE(user->AvailableHaptic());
    EXPECT_FALSE(user->UseJoystick());
    EXPECT_FALSE(user->RemoveAds());
    EXPECT_TRUE(user->UseSound());
    EXPECT_TRUE(user->UseMusic());
    EXPECT_FALSE(user->isChanged);
    EXPECT_TRUE(user->isLoaded);
    EXPECT_EQ(created, 0);

    // Sets 0 over 0, so the flag stays down and the save below has nothing to do: no flush, no
    // key, no file.
    user->MyLikes(user->MyLikes() + 0);  // no change
    user->OnSave();
    EXPECT_EQ(FlushEvents(), 0);
    EXPECT_FALSE(StoredSettings::HasKey("usr_likes"));
    EXPECT_TRUE(File().is_null());
}

TEST_F(UserManagerTest, ASavedLevelReachesStorageWithEveryKey) {
    Stored({{"usr_likes", 12}});
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    // No level is stored, so it loads as 1 and this makes it 2.
    user->Level(user->Level() + 1);
    EXPECT_TRUE(user->isChanged);
    user->OnSave();
    EXPECT_FALSE(user->isChanged);
    EXPECT_EQ(FlushEvents(), 1);
    // The whole file is compared: one changed value writes the full set of nine keys, with flags
    // as the texts True and False and the untouched likes still 12.
    EXPECT_EQ(File(), (nlohmann::json{{"usr_likes", 12},
                                      {"usr_level", 2},
                                      {"usr_haptic", "True"},
                                      {"usr_useStick", "False"},
                                      {"usr_removeAds", "False"},
                                      {"usr_sound", "True"},
                                      {"usr_music", "True"},
                                      {"usr_jobs", ""},
                                      {"usr_jobIslands", ""}}));
    user->OnSave();  // nothing changed since
    EXPECT_EQ(FlushEvents(), 1);
}

TEST_F(UserManagerTest, EverySetterButSteeringCountsOnlyRealChanges) {
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    // These six values equal the first-launch defaults, so none of the calls may raise the flag.
    user->MyLikes(0);
    user->Level(1);
    user->AvailableHaptic(true);
    user->RemoveAds(false);
    user->UseSound(true);
    user->UseMusic(true);
    EXPECT_FALSE(user->isChanged);
    // The unary plus turns each lambda into a plain function pointer, giving the braced list a
    // single element type. The last entry sets steering to the value it already has and must raise
    // the flag all the same.
    for (auto change :
         {+[](UserManager* u) { u->MyLikes(3); }, +[](UserManager* u) { u->Level(4); },
          +[](UserManager* u) { u->AvailableHaptic(false); },
          +[](UserManager* u) { u->RemoveAds(true); }, +[](UserManager* u) { u->UseSound(false); },
          +[](UserManager* u) { u->UseMusic(false); },
          +[](UserManager* u) { u->UseJoystick(false); }}) {
        // Lowered before each change, so a flag left up by one setter cannot cover for the next.
        user->isChanged = false;
        change(user);
        EXPECT_TRUE(user->isChanged);
    }
}

struct FlagCase {
    const char* stored;
    bool haptic;  // as read for usr_haptic, usr_sound and usr_music (default True)
    bool ads;     // as read for usr_removeAds (default false)
    bool logged;
};

class StoredFlags : public UserManagerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(StoredFlags, ReadIgnoringCaseAndBlanks) {
    const std::string stored = GetParam().stored;
    // One text goes under four flags with different defaults, so an unreadable text must give True
    // for three of them and False for usr_removeAds.
    Stored({{"usr_haptic", stored},
            {"usr_removeAds", stored},
            {"usr_sound", stored},
            {"usr_music", stored}});
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    EXPECT_EQ(user->AvailableHaptic(), GetParam().haptic);
    EXPECT_EQ(user->RemoveAds(), GetParam().ads);
    EXPECT_EQ(user->UseSound(), GetParam().haptic);
    EXPECT_EQ(user->UseMusic(), GetParam().haptic);
    const auto& log = engine::Log::Recent();
    // Stops the test on a wrong count, since the lines below index into the log. The order is that
    // of loading: haptic, removeAds, sound, music.
    ASSERT_EQ(log.size(), GetParam().logged ? 4u : 0u);
    if (GetParam().logged) {
        EXPECT_EQ(log[1], "stored setting usr_removeAds: \"" + stored +
                              "\" is neither True nor False; using False");
        EXPECT_EQ(log[3], "stored setting usr_music: \"" + stored +
                              "\" is neither True nor False; using True");
    }
}

// Case and outer blanks do not matter, so " False " reads as False without a log line. "yes" is no
// flag text: haptic falls back to True, ads to False, and four lines are logged.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredFlags,
    ::testing::Values(FlagCase{"True", true, true, false}, FlagCase{"true", true, true, false},
                      FlagCase{"TRUE", true, true, false}, FlagCase{" False ", false, false, false},
                      FlagCase{"false", false, false, false}, FlagCase{"yes", true, false, true},
                      FlagCase{"", true, false, true}));

TEST_F(UserManagerTest, ALevelBelowOneOpensLevelOneWithOneLogLine) {
    // 0 is the nearest value below the lowest level and -3 one further off; both open level 1.
    for (int stored : {0, -3}) {
        // The log is emptied on each round because exactly one line is expected for each stored
        // level.
        engine::Log::ClearRecent();
        Stored({{"usr_level", stored}});
        UserManager* user = UserManager::Inst();
        user->OnLoad();
        EXPECT_EQ(user->Level(), 1) << stored;
        ASSERT_EQ(engine::Log::Recent().size(), 1u);
        EXPECT_EQ(engine::Log::Recent()[0], "stored setting usr_level: level " +
                                                std::to_string(stored) +
                                                " is below 1; opening level 1");
    }
}

TEST_F(UserManagerTest, StoredTotalsNearTheIntegerLimitAreClampedAndAdditionsSaturate) {
    struct Case {
        nlohmann::json stored;
        int32_t level, likes;
        const char* logged;  // "" for none
    };
    // Each case breaks at most one limit, so at most one line is expected. Likes are limited on
    // both sides, at plus and minus 1000000000, and numbers stored as texts load without a
    // complaint.
    const Case cases[] = {
        {{{"usr_level", INT32_MAX}, {"usr_likes", 5}},
         UserManager::kMaxLevel,
         5,
         "stored setting usr_level: level 2147483647 is out of range; opening level 1000000"},
        {{{"usr_level", 2}, {"usr_likes", INT32_MAX}},
         2,
         UserManager::kMaxLikes,
         "stored setting usr_likes: 2147483647 likes is out of range; keeping 1000000000"},
        {{{"usr_level", 2}, {"usr_likes", INT32_MIN}},
         2,
         -UserManager::kMaxLikes,
         "stored setting usr_likes: -2147483648 likes is out of range; keeping -1000000000"},
        {{{"usr_level", "7"}, {"usr_likes", "40"}}, 7, 40, ""},  // numbers kept as texts
    };
    for (const Case& c : cases) {
        engine::Log::ClearRecent();
        Stored(c.stored);
        UserManager* user = UserManager::Inst();
        user->OnLoad();
        EXPECT_EQ(user->Level(), c.level) << c.stored;
        EXPECT_EQ(user->MyLikes(), c.likes) << c.stored;
        // Looks at the first character of the expected text: a case without text expects an empty
        // log.
        ASSERT_EQ(engine::Log::Recent().size(), *c.logged ? 1u : 0u) << c.stored;
        if (*c.logged) {
            EXPECT_EQ(engine::Log::Recent()[0], c.logged);
        }
    }
    UserManager* user = UserManager::Inst();
    user->MyLikes(UserManager::kMaxLikes - 1);
    // 999999999 + 5 would be 1000000004; the total stops at 1000000000.
    user->AddLikes(5);
    EXPECT_EQ(user->MyLikes(), UserManager::kMaxLikes);
    // The amount is minus two to the power of 62, far outside 32 bits, so the sum has to be
    // clamped before it is narrowed to the stored type.
    user->AddLikes(INT64_MIN / 2);
    EXPECT_EQ(user->MyLikes(), -UserManager::kMaxLikes);
    user->Level(UserManager::kMaxLevel);
    // Asks for 1000001, one above the limit, and stays at 1000000.
    user->Level(user->Level() + 1);
    EXPECT_EQ(user->Level(), UserManager::kMaxLevel);
}

TEST_F(UserManagerTest, TheJoystickFollowsTheSteeringSetting) {
    Stored({{"usr_useStick", "True"}});
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    EXPECT_TRUE(user->UseJoystick());
    EXPECT_FALSE(user->isChanged);  // loading is not a change
    // Loading a stored True creates the joystick by itself, with no setter call.
    EXPECT_EQ(created, 1);

    user->UseJoystick(true);  // there already: no second one, still a change
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(user->isChanged);

    user->UseJoystick(false);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(joystick);
    // No joystick is left, so the destroy callback is not called a second time.
    user->UseJoystick(false);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(UserManagerTest, DeleteAllThenSaveWritesTheProfileBack) {
    Stored({{"usr_likes", 7}, {"usr_level", 3}, {"other", 1}});
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    user->DeleteAll();
    EXPECT_FALSE(StoredSettings::HasKey("other"));
    EXPECT_EQ(user->MyLikes(), 7);  // memory untouched
    // Deleting the stored keys does not count as a change of the profile here; the flag is raised
    // by hand so that OnSave writes the values still in memory.
    user->isChanged = true;
    user->OnSave();
    EXPECT_EQ(File()["usr_likes"], 7);
    EXPECT_EQ(File()["usr_level"], 3);
    EXPECT_FALSE(File().contains("other"));
}

TEST_F(UserManagerTest, ASaveThatDoesNotReachStorageIsTriedAgainByTheNext) {
    // The settings file would go into a folder that cannot exist (its parent is a file).
    dir.Write("blocker", "");
    // A file stands where the folder would have to be, so the flush cannot succeed.
    StoredSettings::SetPath(dir.path() / "blocker" / "prefs.json");
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    user->MyLikes(5);
    user->OnSave();
    EXPECT_TRUE(user->isChanged);

    StoredSettings::SetPath(dir.path() / "prefs.json");  // storage works again
    // Sets 5 over 5, which is no change. The next save writes only because the failed one left the
    // flag up.
    user->MyLikes(5);
    user->OnSave();
    EXPECT_FALSE(user->isChanged);
    EXPECT_EQ(File()["usr_likes"], 5);
}

TEST_F(UserManagerTest, HeardJobsAreSavedWithTheLikesAndUnknownStoredIdsKept) {
    // 999 is in no job table: it stays stored; "x" is left out with one line.
    Stored({{"usr_jobs", "5,x,999"}, {"usr_jobIslands", "5:2,999:1"}, {"usr_level", 4}});
    UserManager* user = UserManager::Inst();
    user->OnLoad();
    EXPECT_FALSE(user->isChanged);
    EXPECT_EQ(CountLines("usr_jobs"), 1);
    // Job 5 came from the stored list, so hearing it again returns false.
    EXPECT_FALSE(user->HearJob(5));
    EXPECT_FALSE(user->isChanged) << "a job heard before is no change";
    EXPECT_TRUE(user->HearJob(2));
    user->AddLikes(3);
    user->OnSave();
    // The new job and the added likes go out in a single flush.
    EXPECT_EQ(FlushEvents(), 1);
    EXPECT_EQ(File()["usr_jobs"], "2,5,999");
    // Job 2 was heard while the level was 4, giving 2:4. The pairs for 5 and the unknown 999 come
    // through unchanged, and both lists are in ascending order of id.
    EXPECT_EQ(File()["usr_jobIslands"], "2:4,5:2,999:1");
    EXPECT_EQ(File()["usr_likes"], 3);

    // Clearing raises the flag itself: the save above lowered it, and the next one still writes.
    user->ClearJobs();
    user->OnSave();
    EXPECT_EQ(File()["usr_jobs"], "");
}

}  // namespace
