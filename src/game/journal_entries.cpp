/*
 * Joins the job table with the profile's heard jobs into rows for display, and words the count and
 * the island for the labels; it keeps no state, so a result is a snapshot of its arguments.
 */
#include "game/journal_entries.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/heard_jobs.h"
#include "data/job_csv.h"

std::vector<JournalEntry> JournalEntries(const JobCsv& table, const HeardJobs& heard) {
    std::vector<JournalEntry> out;
    out.reserve(static_cast<size_t>(table.TalkCount()));
    for (int32_t i = 0; i < table.TalkCount(); ++i) {
        const JobData& job = table.Get(i);
        JournalEntry entry;
        entry.id = job.Index();
        // A result here marks the job heard even when the island in it is 0, which
        // JournalIslandText then words without a number.
        if (const auto island = heard.IslandOf(entry.id)) {
            entry.heard = true;
            entry.line = job.stJob();
            entry.island = *island;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string JournalCountText(const std::vector<JournalEntry>& entries) {
    const auto heard = std::count_if(entries.begin(), entries.end(),
                                     [](const JournalEntry& e) { return e.heard; });
    return fmt::format("{} of {}", heard, entries.size());
}

std::string JournalIslandText(int32_t island) {
    return island > 0 ? fmt::format("Heard on Island {}", island) : "Heard on an island";
}
