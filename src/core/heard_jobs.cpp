/*
 * Keeps heard jobs in a map ordered by id and converts it to and from two comma-separated texts.
 * Parse reads the ids first, each with island 0, then lets the second text fill in islands for
 * those ids; bad parts are reported and skipped. Both writers walk the map in order, so their
 * texts list the jobs in the same sequence.
 */
#include "core/heard_jobs.h"

#include <fmt/format.h>

#include <charconv>

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int32_t> WholeNumber(std::string_view s) {
    s = Trim(s);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // std::from_chars stops at the first character it cannot use, so "12x" is caught by comparing
    // `end`. It also accepts a minus sign, hence the test for negative values.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < 0)
        return std::nullopt;
    return value;
}

// Calls `entry` with each comma-separated part of `text`, blanks around it trimmed; an empty
// text has no parts.
template <class F>
void ForEachPart(std::string_view text, F entry) {
    // Only a wholly blank text has no parts; "3,,5" still yields an empty middle part, which Parse
    // reports as a problem.
    if (Trim(text).empty()) return;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For the last part `comma` is npos, and substr cuts the oversized count to what remains.
        entry(Trim(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

}  // namespace

HeardJobs HeardJobs::Parse(std::string_view ids, std::string_view islands,
                           std::vector<std::string>& problems) {
    HeardJobs jobs;
    ForEachPart(ids, [&](std::string_view part) {
        if (auto id = WholeNumber(part))
            jobs._islandById.emplace(*id, 0);
        else
            problems.push_back(fmt::format("\"{}\" is not a job id", part));
    });
    ForEachPart(islands, [&](std::string_view part) {
        const size_t colon = part.find(':');
        auto id = WholeNumber(part.substr(0, colon));
        auto island =
            colon == std::string_view::npos ? std::nullopt : WholeNumber(part.substr(colon + 1));
        if (!id || !island) {
            problems.push_back(fmt::format("\"{}\" is not a job id and an island", part));
            return;
        }
        // An island for a job that is not in the list of heard ones means nothing.
        auto it = jobs._islandById.find(*id);
        // Assignment lets the last entry win, so "3:1,3:2" leaves job 3 on island 2.
        if (it != jobs._islandById.end()) it->second = *island;
    });
    return jobs;
}

bool HeardJobs::Hear(int32_t id, int32_t island) {
    // emplace never overwrites an existing entry, which is what keeps the first island.
    return _islandById.emplace(id, island).second;
}

std::optional<int32_t> HeardJobs::IslandOf(int32_t id) const {
    auto it = _islandById.find(id);
    if (it == _islandById.end()) return std::nullopt;
    return it->second;
}

std::string HeardJobs::IdsText() const {
    std::string out;
    for (const auto& [id, island] : _islandById)
        out += fmt::format("{}{}", out.empty() ? "" : ",", id);
    return out;
}

std::string HeardJobs::IslandsText() const {
    std::string out;
    for (const auto& [id, island] : _islandById)
        out += fmt::format("{}{}:{}", out.empty() ? "" : ",", id, island);
    return out;
}
