/*
 * Collects greeting rows as they are parsed, keeping the say id from the "greeding" column, so
 * TalkCount grows by one with each delivered row.
 */
#include "data/greeding_csv.h"

#include "data/table_row.h"

GreedingCsv::GreedingCsv() {
    SetCallback([this](const RowMap& row) { OnCallback(row); });
}

const GreedingData& GreedingCsv::Get(int _seq) const {
    return TableRow(_list, _seq, file());
}

void GreedingCsv::OnCallback(const RowMap& _hashValue) {
    ReportBadCells(*this, _hashValue, {"index", "greeding"});
    GreedingData data;
    data.Index(GetItem_Int(_hashValue, "index"));
    data.SayID(GetItem_Int(_hashValue, "greeding"));
    _list.push_back(data);
}
