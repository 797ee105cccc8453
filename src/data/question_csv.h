// The question table: for each answer line (by say id), the three lines the player may say next.
#pragma once

#include <cstdint>
#include <vector>

#include "core/g_csv_parser.h"
#include "data/question_data.h"

class QuestionCsv : public GCSVParser {
  public:
    QuestionCsv();

    // The record at position _seq; std::out_of_range outside 0..count-1.
    const QuestionData& Get(int _seq) const;

  private:
    void OnCallback(const RowMap& _hashValue);

    std::vector<QuestionData> _list;
};
