// The journal's stored form: reading the two texts back, bad entries, the first hearing.
#include "core/heard_jobs.h"

#include <gtest/gtest.h>

namespace {

struct StoredCase {
    const char* ids;
    const char* islands;
    const char* idsBack;
    const char* islandsBack;
    size_t problems;
};

class StoredJobs : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredJobs, ReadBackAscendingWithBadEntriesLeftOut) {
    const StoredCase& c = GetParam();
    std::vector<std::string> problems;
    const HeardJobs jobs = HeardJobs::Parse(c.ids, c.islands, problems);
    EXPECT_EQ(jobs.IdsText(), c.idsBack);
    EXPECT_EQ(jobs.IslandsText(), c.islandsBack);
    EXPECT_EQ(problems.size(), c.problems);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredJobs,
    ::testing::Values(StoredCase{"", "", "", "", 0},
                      StoredCase{"0,3,17", "0:1,3:1,17:4", "0,3,17", "0:1,3:1,17:4", 0},
                      // Out of order and twice: ascending, once.
                      StoredCase{"17, 3,0,3", "3:2", "0,3,17", "0:0,3:2,17:0", 0},
                      StoredCase{"1,x,-2,,4,99999999999", "", "1,4", "1:0,4:0", 4},
                      // An island for a job not heard, or not a pair, means nothing.
                      StoredCase{"5", "6:1,5,5:x,5:3", "5", "5:3", 2}));

TEST(HeardJobs, TheFirstHearingCountsAndKeepsItsIsland) {
    HeardJobs jobs;
    EXPECT_TRUE(jobs.Hear(17, 2));
    EXPECT_FALSE(jobs.Hear(17, 5));
    EXPECT_TRUE(jobs.Hear(3, 5));
    EXPECT_EQ(jobs.IslandOf(17), 2);
    EXPECT_EQ(jobs.IslandOf(4), std::nullopt);
    EXPECT_EQ(jobs.IdsText(), "3,17");
}

}  // namespace
