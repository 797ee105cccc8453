// The jobs a player has heard, for the journal: each job table id with the island it was first
// heard on. Stored as two texts, the ids ascending ("0,3,17") and the islands by id
// ("0:1,3:1,17:4"). Ids no longer in the job table are kept, so a table that loses a row and
// gets it back loses nothing.
//
//   HeardJobs jobs = HeardJobs::Parse("0,3", "0:1,3:2", problems);
//   bool isNew = jobs.Hear(17, 4);   // true the first time
//   jobs.IdsText();                  // "0,3,17"
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HeardJobs {
  public:
    // Reads the two stored texts. Entries that are not whole numbers (or pairs of them) are
    // left out and named in `problems`; an id without an island keeps island 0 (unknown).
    static HeardJobs Parse(std::string_view ids, std::string_view islands,
                           std::vector<std::string>& problems);

    // Records `id` heard on `island`; true when it was not heard before (the island of the
    // first hearing stays).
    bool Hear(int32_t id, int32_t island);
    bool Heard(int32_t id) const { return _islandById.count(id) != 0; }
    // The island where `id` was first heard: 0 when unknown, nothing when never heard.
    std::optional<int32_t> IslandOf(int32_t id) const;
    size_t size() const { return _islandById.size(); }
    void Clear() { _islandById.clear(); }

    std::string IdsText() const;
    std::string IslandsText() const;

  private:
    std::map<int32_t, int32_t> _islandById;
};
