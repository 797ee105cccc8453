/*
 * Ties each of the five tables to its data key and loads it on demand: an accessor asks the load
 * list for its own table before handing it out.
 */
#include "data/csv_manager.h"

#include "platform/assets/component_registry.h"

TALKISLE_COMPONENT(CsvManager);

CsvManager::Tables::Tables() {
    mgr.Add(say, "Data/interview - dSay");
    mgr.Add(question, "Data/interview - dQuestion");
    mgr.Add(answer, "Data/interview - dAnswer");
    mgr.Add(job, "Data/interview - dJob");
    mgr.Add(greeding, "Data/interview - dGreeding");
}

void CsvManager::Tables::LoadAll() {
    // The work happens in the condition; the loop ends when Load() returns false.
    while (mgr.Load()) {
    }
}

void CsvManager::UseTables(std::unique_ptr<Tables> tables) {
    // A null argument is ignored, because the accessors dereference _tables without checking it.
    if (tables) _tables = std::move(tables);
}

SayCsv& CsvManager::csvSay() {
    _tables->mgr.Load(_tables->say);
    return _tables->say;
}

QuestionCsv& CsvManager::csvQuestion() {
    _tables->mgr.Load(_tables->question);
    return _tables->question;
}

AnswerCsv& CsvManager::csvAnswer() {
    _tables->mgr.Load(_tables->answer);
    return _tables->answer;
}

JobCsv& CsvManager::csvJob() {
    _tables->mgr.Load(_tables->job);
    return _tables->job;
}

GreedingCsv& CsvManager::csvGreeding() {
    _tables->mgr.Load(_tables->greeding);
    return _tables->greeding;
}
