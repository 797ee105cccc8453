// The say table: every line of dialogue, by say id (its position), with its like value.
#pragma once

#include <cstdint>
#include <vector>

#include "core/g_csv_parser.h"
#include "data/say_data.h"

class SayCsv : public GCSVParser {
  public:
    SayCsv();

    // The record at position _seq; std::out_of_range outside 0..count-1.
    const SayData& Get(int _seq) const;
    // The number of records.
    int32_t TalkCount() const { return static_cast<int32_t>(_list.size()); }

  private:
    void OnCallback(const RowMap& _hashValue);

    std::vector<SayData> _list;
};
