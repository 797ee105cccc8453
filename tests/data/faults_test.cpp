// Broken table files while the game runs: a missing table, a link to a row that is not there,
// malformed rows. Each is one log line naming the file and the place; the frames go on.
#include <gtest/gtest.h>

#include <string>

#include "data/csv_manager.h"
#include "platform/assets/asset_root.h"
#include "platform/device/log.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/log_lines.h"
#include "test_support/temp_dir.h"

namespace {

// Walks the first exchange of an interview, as the interview does, once per frame.
class ExchangeWalker : public engine::Component {
  public:
    // The walk runs as a sequence, so a lookup that throws ends this sequence with a log line
    // while the frames go on.
    void StepFirstFrame() override { StartSequence(Walk()); }
    // With the tables below, greeting 0 says "Hi!", answer row 0 gives say 1, "Hello!", and
    // question row 1 gives 2. A say id doubles as the row number in the answer and question
    // tables, so one bad id breaks the next lookup.
    engine::Sequence Walk() {
        for (;;) {
            CsvManager* m = CsvManager::Inst();
            const int greeting = m->GetGreedingData(0).SayID();
            said = m->GetSayData(greeting).Say();
            const int answer = m->GetAnswerData(greeting).RndAnswer();
            heard = m->GetSayData(answer).Say();
            next = m->GetQuestionData(answer).ChooseQuestion()[0];
            // Reached only after every lookup of the pass has succeeded, so 0 means that the first
            // pass failed.
            ++walks;
            // Gives control back once per pass; without it the endless loop would never let the
            // frame finish.
            co_await engine::NextFrame();
        }
    }
    std::string said, heard;
    int next = -1;
    int walks = 0;
};

// Counts frames, to show the game goes on after a walker failed.
class FrameCounter : public engine::Component {
  public:
    void StepFirstFrame() override { StartSequence(Count()); }
    // Sits on the same object as the walker but in a sequence of its own, so it must reach 3 even
    // when the walk ends in the first frame.
    engine::Sequence Count() {
        for (;;) {
            ++frames;
            co_await engine::NextFrame();
        }
    }
    int frames = 0;
};

const char* kSay = "index,talk,like\n0,Hi!,1\n1,Hello!,0\n2,Nice hat!,2\n";
// The three cells are equal, so the random pick of an answer has a fixed result. The question rows
// do the same for the choice of a question.
const char* kAnswer = "index,A1,A2,A3\n0,1,1,1\n";
const char* kQuestion = "index,Q1,Q2,Q3\n0,0,0,0\n1,2,2,2\n";
const char* kGreeding = "index,greeding\n0,0\n";
const char* kJob = "index,talk\n0,I fix boats.\n";

class TableFaults : public EngineFixture {
  protected:
    void Write(const std::string& table, const std::string& text) {
        dir.Write("Data/interview - " + table + ".csv", text);
    }
    // Lays down a consistent set. A fault test then overwrites or removes one file, and must do so
    // before StartGame reads them.
    void WriteAll() {
        Write("dSay", kSay);
        Write("dAnswer", kAnswer);
        Write("dQuestion", kQuestion);
        Write("dGreeding", kGreeding);
        Write("dJob", kJob);
    }
    // The asset root is set before the tables load, and the frames run only after loading, so the
    // walker's first step finds the tables already read.
    void StartGame() {
        engine::AssetRoot::Set(dir.path());
        engine::SceneObject* o = engine::SceneManager::Active().CreateObject("Game");
        walker = o->AddComponent<ExchangeWalker>();
        counter = o->AddComponent<FrameCounter>();
        // The boot screen: one table per step until none is left.
        GCSVManager& mgr = CsvManager::Inst()->csvMgr();
        // The call in the condition does the work: each one loads a table, and false ends the
        // loop.
        while (mgr.Load()) {
        }
        Frames(3);
    }
    TempDir dir;
    ExchangeWalker* walker = nullptr;
    FrameCounter* counter = nullptr;
};

TEST_F(TableFaults, ConsistentTablesWalkEveryFrameWithoutALogLine) {
    WriteAll();
    StartGame();
    EXPECT_EQ(walker->walks, 3);
    EXPECT_EQ(walker->said, "Hi!");
    EXPECT_EQ(walker->heard, "Hello!");
    EXPECT_EQ(walker->next, 2);
    EXPECT_TRUE(engine::Log::Recent().empty()) << engine::Log::Recent().front();
}

TEST_F(TableFaults, AMissingTableIsLoggedAndItsFirstLookupFailsAlone) {
    WriteAll();
    // Row 0 of the answers is the third lookup of the walk, so the greeting and its text are
    // already read when it fails.
    std::filesystem::remove(dir.path() / "Data/interview - dAnswer.csv");
    StartGame();
    EXPECT_TRUE(LogHas("Data/interview - dAnswer: text resource not found"));
    EXPECT_TRUE(
        LogHas("error in sequence of ExchangeWalker (Game): Data/interview - dAnswer: row "
               "0 is outside the table (0 rows)"));
    EXPECT_EQ(walker->walks, 0);
    EXPECT_EQ(walker->said, "Hi!");  // the tables that are there were read
    EXPECT_EQ(counter->frames, 3);
}

TEST_F(TableFaults, ABrokenLinkNamesTheTableAndTheRow) {
    WriteAll();
    Write("dAnswer", "index,A1,A2,A3\n0,7,7,7\n");  // say row 7 does not exist
    StartGame();
    // The error names the say table, where the lookup failed, although the bad id 7 stands in the
    // answer table.
    EXPECT_TRUE(LogHas("Data/interview - dSay: row 7 is outside the table (3 rows)"));
    EXPECT_EQ(walker->walks, 0);
    EXPECT_EQ(counter->frames, 3);
}

TEST_F(TableFaults, MalformedRowsAreLoggedWithTheirLineAndStillRead) {
    WriteAll();
    Write("dSay", "index,talk,like\n0,Hi!,1\n1,\"Hello, you!,0\n2,Nice hat!,lots\n3\n");
    StartGame();
    EXPECT_TRUE(
        LogHas("Data/interview - dSay: line 3, column \"talk\": the quote is never closed; "
               "the rest of the line is read as its value"));
    EXPECT_TRUE(LogHas("Data/interview - dSay: line 3, column \"like\": no cell; read as 0"));
    EXPECT_TRUE(
        LogHas("Data/interview - dSay: line 4, column \"like\": \"lots\" is not a whole number; "
               "read as 0"));
    EXPECT_TRUE(
        LogHas("Data/interview - dSay: line 5, column \"talk\": no cell; read as empty text"));
    EXPECT_EQ(walker->walks, 3);
    // The open quote swallows the rest of the line: the pieces Hello, you! and 0 are joined
    // without the blank, each followed by a comma. Nothing is left for the like column.
    EXPECT_EQ(walker->heard, "Hello,you!,0,");
    EXPECT_EQ(CsvManager::Inst()->GetSayData(2).nLike(), 0);
}

TEST_F(TableFaults, AColumnNamedTwiceIsLoggedOnceAndTheOtherTablesLoad) {
    WriteAll();
    Write("dJob", "index,talk,index\n0,I fix boats.,0\n");
    StartGame();
    EXPECT_TRUE(
        LogHas("Data/interview - dJob: line 2: column \"index\" is named twice in the "
               "header; the table stays incomplete"));
    // The walker never reads the job table, so its fault does not touch the walk.
    EXPECT_EQ(walker->walks, 3);
    // Taken before the next access: a second parse would log the same complaint again and raise
    // the count.
    const size_t lines = engine::Log::Recent().size();
    EXPECT_EQ(CsvManager::Inst()->csvJob().TalkCount(), 0);  // not parsed again on demand
    EXPECT_EQ(engine::Log::Recent().size(), lines);
}

}  // namespace
