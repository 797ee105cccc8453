// The greeting table: the lines that can open an interview.
#pragma once

#include <cstdint>
#include <vector>

#include "core/g_csv_parser.h"
#include "data/greeding_data.h"

class GreedingCsv : public GCSVParser {
  public:
    GreedingCsv();

    // The record at position _seq; std::out_of_range outside 0..count-1.
    const GreedingData& Get(int _seq) const;
    // The number of records.
    int32_t TalkCount() const { return static_cast<int32_t>(_list.size()); }

  private:
    void OnCallback(const RowMap& _hashValue);

    std::vector<GreedingData> _list;
};
