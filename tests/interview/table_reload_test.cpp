// Reloading the dialogue tables a writer saved during a run: checked first, swapped in between
// interviews, refused in one line when broken.
#include "app/table_reload.h"

#include <fstream>
#include <sstream>

#include "interview_fixture.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSayFile = "interview - dSay.csv";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TableReloadTest : public InterviewFixture {
  protected:
    void SetUp() override {
        InterviewFixture::SetUp();
        fs::copy(fs::path(TALKISLE_SOURCE_DIR) / "assets/Data", root.path() / "Data");
    }

    std::string Say() const { return ReadText(root.path() / "Data" / kSayFile); }
    void SaveSay(const std::string& text) const {
        root.Write(std::string("Data/") + kSayFile, text);
    }

    std::string ButtonText(size_t i) {
        engine::Button* b = PickerButton(i);
        auto* label = b ? b->object().GetComponentInChildren<engine::Label>() : nullptr;
        return label ? label->text() : std::string();
    }

    TempDir root;
};

TEST_F(TableReloadTest, ASavedLineIsUsedByTheNextInterviewNotTheOneInProgress) {
    // Every greeting's line gets a new text, so whichever two the picker offers are new.
    std::string say = Say();
    std::vector<std::string> fresh;
    GreedingCsv& greetings = csv->csvGreeding();
    for (int g = 0; g < greetings.TalkCount(); ++g) {
        const std::string old = csv->GetSayData(greetings.Get(g).SayID()).Say();
        const size_t at = say.find(old);
        ASSERT_NE(at, std::string::npos) << old;
        fresh.push_back("Freshly written hello " + std::to_string(g) + "!");
        say.replace(at, old.size(), fresh.back());
    }
    auto isFresh = [&](const std::string& text) {
        return std::find(fresh.begin(), fresh.end(), text) != fresh.end();
    };

    talkisle::app::TableReload reload(root.path());
    StartInterview(4);
    SaveSay(say);
    reload.OnChanged(kSayFile);
    EXPECT_TRUE(reload.pending());
    reload.Poll();  // an interview is in progress: it keeps its tables
    EXPECT_TRUE(reload.pending());
    EXPECT_FALSE(isFresh(ButtonText(0)));
    EXPECT_FALSE(isFresh(csv->GetSayData(csv->GetGreedingData(0).SayID()).Say()));
    PickAndWait(0);  // the interview goes on with the lines it started with
    EXPECT_FALSE(isFresh(ButtonText(0)));

    FinishWithLiking(5);
    reload.Poll();  // the result window still belongs to that interview
    EXPECT_TRUE(reload.pending());
    Tap(CollectButton());
    Advance(2.0);
    reload.Poll();
    EXPECT_FALSE(reload.pending());
    npc = NextPerson();
    StartInterview(4);
    EXPECT_TRUE(isFresh(ButtonText(0))) << ButtonText(0);
    EXPECT_TRUE(isFresh(ButtonText(1))) << ButtonText(1);
}

TEST_F(TableReloadTest, ATableThatFailsTheCheckKeepsTheOldOneAndLogsOneLine) {
    talkisle::app::TableReload reload(root.path());
    const std::string before = csv->GetSayData(0).Say();
    const int rows = csv->csvSay().TalkCount();
    SaveSay(Say() + "999,Who wrote this?,lots\n");  // a like value that is not a number
    engine::Log::ClearRecent();
    reload.OnChanged(kSayFile);
    EXPECT_FALSE(reload.pending());
    ASSERT_EQ(engine::Log::Recent().size(), 1u);
    EXPECT_NE(engine::Log::Recent()[0].find(std::string("Data/") + kSayFile), std::string::npos)
        << engine::Log::Recent()[0];
    EXPECT_NE(engine::Log::Recent()[0].find("not a whole number"), std::string::npos)
        << engine::Log::Recent()[0];
    reload.Poll();
    EXPECT_EQ(csv->GetSayData(0).Say(), before);
    EXPECT_EQ(csv->csvSay().TalkCount(), rows);
}

TEST_F(TableReloadTest, OtherFilesOfTheDataFolderAreNotReloaded) {
    talkisle::app::TableReload reload(root.path());
    root.Write("Data/notes.csv", "index,talk\n0,hello\n");
    for (const char* name : {"notes.csv", "interview - dSay.csv~", "interview - dSay.bak"}) {
        reload.OnChanged(name);
        EXPECT_FALSE(reload.pending()) << name;
    }
}

}  // namespace
