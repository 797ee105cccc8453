#include "data/csv_manager.h"

#include "platform/assets/component_registry.h"

TALKISLE_COMPONENT(CsvManager);

void CsvManager::StepCreate() {
    GSingletonMono<CsvManager>::StepCreate();
    _csvMgr.Add(_csvSay, "Data/interview - dSay");
    _csvMgr.Add(_csvQuestion, "Data/interview - dQuestion");
    _csvMgr.Add(_csvAnswer, "Data/interview - dAnswer");
    _csvMgr.Add(_csvJob, "Data/interview - dJob");
    _csvMgr.Add(_csvGreeding, "Data/interview - dGreeding");
}

SayCsv& CsvManager::csvSay() {
    _csvMgr.Load(_csvSay);
    return _csvSay;
}

QuestionCsv& CsvManager::csvQuestion() {
    _csvMgr.Load(_csvQuestion);
    return _csvQuestion;
}

AnswerCsv& CsvManager::csvAnswer() {
    _csvMgr.Load(_csvAnswer);
    return _csvAnswer;
}

JobCsv& CsvManager::csvJob() {
    _csvMgr.Load(_csvJob);
    return _csvJob;
}

GreedingCsv& CsvManager::csvGreeding() {
    _csvMgr.Load(_csvGreeding);
    return _csvGreeding;
}
