/*
 * Stores the three follow-up say ids of each row. Rows with bad cells are logged but kept, since
 * dropping one would shift the position of every later record.
 */
#include "data/question_csv.h"

#include "data/table_row.h"

QuestionCsv::QuestionCsv() {
    SetCallback([this](const RowMap& row) { OnCallback(row); });
}

const QuestionData& QuestionCsv::Get(int _seq) const {
    return TableRow(_list, _seq, file());
}

void QuestionCsv::OnCallback(const RowMap& _hashValue) {
    ReportBadCells(*this, _hashValue, {"index", "Q1", "Q2", "Q3"});
    QuestionData data;
    data.Index(GetItem_Int(_hashValue, "index"));
    data.Q1(GetItem_Int(_hashValue, "Q1"));
    data.Q2(GetItem_Int(_hashValue, "Q2"));
    data.Q3(GetItem_Int(_hashValue, "Q3"));
    _list.push_back(data);
}
