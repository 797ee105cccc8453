// The data manager: table registration, boot-time loading one per step, on-demand loading.
#include "data/csv_manager.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_root.h"
#include "platform/scene/scene.h"
#include "test_support/engine_fixture.h"
#include "test_support/temp_dir.h"

namespace {

// Checks a manager that holds five dialogue tables and reads them in two ways: one table per
// Load() call at boot, or at once when an accessor first asks for a table. Both ways share the
// loaded flag of each table, so a table read early is passed over by the boot steps. The step
// counts are exact, so each test needs a manager whose tables have not been read yet.
class CsvManagerTest : public EngineFixture {};

TEST_F(CsvManagerTest, RegistersTheFiveTablesInLoadOrder) {
    CsvManager* m = CsvManager::Inst();
    const auto& list = m->csvMgr().listLoad();
    ASSERT_EQ(list.size(), 5u);
    const char* keys[] = {"Data/interview - dSay", "Data/interview - dQuestion",
                          "Data/interview - dAnswer", "Data/interview - dJob",
                          "Data/interview - dGreeding"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(list[i].strFile, keys[i]);
    EXPECT_EQ(list[0].csv, &m->csvSay());
    EXPECT_EQ(list[4].csv, &m->csvGreeding());
    EXPECT_EQ(m->object().scene(), &engine::SceneManager::Persistent());
}

TEST_F(CsvManagerTest, BootLoadsOneTablePerStep) {
    GCSVManager& mgr = CsvManager::Inst()->csvMgr();
    for (int step = 0; step < 5; ++step) EXPECT_TRUE(mgr.Load()) << step;
    EXPECT_FALSE(mgr.Load());
    for (const auto& entry : mgr.listLoad()) EXPECT_TRUE(entry.csv->isLoaded()) << entry.strFile;
}

TEST_F(CsvManagerTest, AnAccessorLoadsItsTableFirstAndBootSkipsItLater) {
    CsvManager* m = CsvManager::Inst();
    const int jobs = m->csvJob().TalkCount();
    EXPECT_GT(jobs, 0);
    int loads = 0;
    while (m->csvMgr().Load()) ++loads;
    // csvJob() above has already read one of the five tables, so Load() returns true four times
    // and then false. A count of 5 would mean the job table was read again.
    EXPECT_EQ(loads, 4);
    EXPECT_EQ(m->csvJob().TalkCount(), jobs);  // not loaded twice
}

TEST_F(CsvManagerTest, RowsByIdComeFromTheShippedTables) {
    CsvManager* m = CsvManager::Inst();
    const GreedingData& greeting = m->GetGreedingData(0);
    const SayData& line = m->GetSayData(greeting.SayID());
    EXPECT_FALSE(line.Say().empty());
    // Say ids link the tables: the id a greeting names is also the row number in the answer table,
    // and A1 is in turn a row of the question table.
    const AnswerData& answer = m->GetAnswerData(greeting.SayID());
    const QuestionData& next = m->GetQuestionData(answer.A1());
    EXPECT_FALSE(m->GetSayData(next.Q1()).Say().empty());
    EXPECT_FALSE(m->GetJobData(m->csvJob().TalkCount() - 1).stJob().empty());
    // Rows run from 0 to TalkCount() - 1, so the count itself is the first id that throws.
    EXPECT_THROW(m->GetSayData(m->csvSay().TalkCount()), std::out_of_range);
}

TEST_F(CsvManagerTest, MissingTablesStayEmptyAndLookupsFail) {
    TempDir empty;
    engine::AssetRoot::Set(empty.path());
    CsvManager* m = CsvManager::Inst();
    EXPECT_EQ(m->csvGreeding().TalkCount(), 0);
    // A missing file leaves the table unloaded, which is why the lookup further down can still
    // pick it up.
    EXPECT_FALSE(m->csvGreeding().isLoaded());
    EXPECT_THROW(m->GetGreedingData(0), std::out_of_range);

    // The tables appear once their files do.
    empty.Write("Data/interview - dGreeding.csv", "index,greeding\n0,3\n");
    EXPECT_EQ(m->GetGreedingData(0).SayID(), 3);
}

}  // namespace
