// What the jobs journal shows: one entry for each row of the job table, in table order, heard
// or not. Ids the profile keeps that the table no longer has are not shown and not counted, so
// the journal follows the table as it grows or shrinks.
//
//   auto entries = JournalEntries(CsvManager::Inst()->csvJob(), UserManager::Inst()->Jobs());
//   JournalCountText(entries);   // "9 of 42"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HeardJobs;
class JobCsv;

struct JournalEntry {
    int32_t id = 0;  // the job table's index
    bool heard = false;
    std::string line;    // what the person said; empty while not heard
    int32_t island = 0;  // where it was first heard; 0 when not known
};

std::vector<JournalEntry> JournalEntries(const JobCsv& table, const HeardJobs& heard);

// "9 of 42": the heard entries of all.
std::string JournalCountText(const std::vector<JournalEntry>& entries);

// Where a heard job was first heard: "Heard on Island 3", or "Heard on an island" when the
// profile does not say which.
std::string JournalIslandText(int32_t island);
