/*
 * Fills the job list row by row through the parser's callback; a row without a talk cell still
 * gets a record, with empty text.
 */
#include "data/job_csv.h"

#include "data/table_row.h"

JobCsv::JobCsv() {
    SetCallback([this](const RowMap& row) { OnCallback(row); });
}

const JobData& JobCsv::Get(int _seq) const {
    return TableRow(_list, _seq, file());
}

void JobCsv::OnCallback(const RowMap& _hashValue) {
    ReportBadCells(*this, _hashValue, {"index"}, {"talk"});
    JobData data;
    data.Index(GetItem_Int(_hashValue, "index"));
    data.stJob(GetItem_Str(_hashValue, "talk"));
    _list.push_back(std::move(data));
}
