// `talkisle balance [DIR] [--interviews N] [--seed S] [--csv FILE]`: plays N interviews per
// kind of player (smart, random, naive; see interview_model.h) over the tables under DIR/Data,
// in parallel, and prints how they fare: the share that names a job, the stars, the turns, how
// often a picker offers one nice and one rude line, and the lines never said or heard. Each
// interview draws from its own seed, made of S, the kind of player and its number, so the
// results are the same for the same seed whatever the number of threads.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <ostream>
#include <string>
#include <vector>

#include "app/tools/balance/interview_model.h"

namespace talkisle::app {

struct BalanceOptions {
    std::string dir;  // asset root; empty: the current one
    int interviews = 2000;
    uint64_t seed = 1;
    std::string csv;        // per-interview rows go here when set
    int threads = 0;        // 0: one per core
    bool progress = false;  // draw a progress bar on `err`
};

// The seed of one interview.
uint64_t InterviewSeed(uint64_t seed, Strategy strategy, int index);

// Every interview, strategy by strategy (index = strategy * interviews + interview), with a
// progress bar drawn on `progress` when given.
std::vector<InterviewRecord> PlayInterviews(const GameTables& tables, const BalanceOptions& o,
                                            std::ostream* progress = nullptr);

// Returns 0, 1 when the tables have errors (printed as check-data prints them), 2 on bad
// arguments or an unwritable CSV file.
int Balance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

}  // namespace talkisle::app
