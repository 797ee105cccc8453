/*
 * Appends one record per delivered row, its three answer cells being say ids; Get finds a record
 * by its position in that list, whatever the index cell says.
 */
#include "data/answer_csv.h"

#include "data/table_row.h"

AnswerCsv::AnswerCsv() {
    SetCallback([this](const RowMap& row) { OnCallback(row); });
}

const AnswerData& AnswerCsv::Get(int _seq) const {
    return TableRow(_list, _seq, file());
}

void AnswerCsv::OnCallback(const RowMap& _hashValue) {
    ReportBadCells(*this, _hashValue, {"index", "A1", "A2", "A3"});
    AnswerData data;
    data.Index(GetItem_Int(_hashValue, "index"));
    data.A1(GetItem_Int(_hashValue, "A1"));
    data.A2(GetItem_Int(_hashValue, "A2"));
    data.A3(GetItem_Int(_hashValue, "A3"));
    _list.push_back(data);
}
