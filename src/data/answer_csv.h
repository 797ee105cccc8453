// The answer table: for each player line (by say id), the three lines the person may answer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/g_csv_parser.h"
#include "data/answer_data.h"

class AnswerCsv : public GCSVParser {
  public:
    AnswerCsv();

    // The record at position _seq; std::out_of_range outside 0..count-1.
    const AnswerData& Get(int _seq) const;

  private:
    void OnCallback(const RowMap& _hashValue);

    std::vector<AnswerData> _list;
};
