// The result window's journal line: shown the first time a job is heard, never for a refusal
// or a job heard before; the job is stored in the same save as the likes.
#include <gtest/gtest.h>

#include "interview_fixture.h"

namespace {

class JournalResultTest : public InterviewFixture {
  protected:
    engine::SceneObject* JournalLine() {
        InterviewResult* r = InterviewResult::Inst();
        return r ? r->object().FindChild("Text (journal)") : nullptr;
    }
};

TEST_F(JournalResultTest, AFirstHeardJobIsAnnouncedAndSavedWithTheLikes) {
    StartInterview(4);
    FinishWithLiking(8);
    const int job = game->heardJob;
    ASSERT_GE(job, 0);
    ASSERT_NE(JournalLine(), nullptr);
    EXPECT_TRUE(JournalLine()->activeSelf());
    EXPECT_EQ(JournalLine()->GetComponent<engine::Label>()->text(), "New job for your journal!");
    Tap(CollectButton());
    EXPECT_EQ(engine::StoredSettings::GetString("usr_jobs", "-"), std::to_string(job));
    EXPECT_EQ(engine::StoredSettings::GetString("usr_jobIslands", "-"), std::to_string(job) + ":1");
    EXPECT_EQ(engine::StoredSettings::GetInt("usr_likes", -1), 4);
}

TEST_F(JournalResultTest, NoLineForAJobHeardBeforeOrARefusal) {
    for (int i = 0; i < csv->csvJob().TalkCount(); ++i)
        UserManager::Inst()->HearJob(csv->GetJobData(i).Index());
    StartInterview(4);
    FinishWithLiking(8);
    ASSERT_GE(game->heardJob, 0);
    EXPECT_FALSE(JournalLine()->activeSelf()) << "heard before";
    Tap(CollectButton());

    npc = NextPerson();
    StartInterview(4);
    FinishWithLiking(1);
    EXPECT_EQ(game->heardJob, -1);
    EXPECT_FALSE(JournalLine()->activeSelf()) << "a refusal names no job";
}

}  // namespace
