/*
 * Builds the list of lines that the other tables' say ids point into, so rows are appended as
 * delivered, even faulty ones, to keep those positions stable.
 */
#include "data/say_csv.h"

#include "data/table_row.h"

SayCsv::SayCsv() {
    SetCallback([this](const RowMap& row) { OnCallback(row); });
}

const SayData& SayCsv::Get(int _seq) const {
    return TableRow(_list, _seq, file());
}

void SayCsv::OnCallback(const RowMap& _hashValue) {
    ReportBadCells(*this, _hashValue, {"index", "like"}, {"talk"});
    SayData data;
    data.Index(GetItem_Int(_hashValue, "index"));
    data.Say(GetItem_Str(_hashValue, "talk"));
    data.nLike(GetItem_Int(_hashValue, "like"));
    _list.push_back(std::move(data));
}
