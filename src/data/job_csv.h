// The job table: the jobs a person may name when asked the final question.
#pragma once

#include <cstdint>
#include <vector>

#include "core/g_csv_parser.h"
#include "data/job_data.h"

class JobCsv : public GCSVParser {
  public:
    JobCsv();

    // The record at position _seq; std::out_of_range outside 0..count-1.
    const JobData& Get(int _seq) const;
    // The number of records.
    int32_t TalkCount() const { return static_cast<int32_t>(_list.size()); }

  private:
    void OnCallback(const RowMap& _hashValue);

    std::vector<JobData> _list;
};
