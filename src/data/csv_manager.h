// Owner of the five dialogue tables. It registers them for the boot screen, which loads one
// per step through csvMgr().Load(); every accessor loads its table first if it is still
// missing, so no table is read before it has been loaded once.
//
//   const SayData& line = CsvManager::Inst()->GetSayData(id);
#pragma once

#include "core/g_csv_manager.h"
#include "core/g_singleton_mono.h"
#include "data/answer_csv.h"
#include "data/greeding_csv.h"
#include "data/job_csv.h"
#include "data/question_csv.h"
#include "data/say_csv.h"

class CsvManager : public GSingletonMono<CsvManager> {
  public:
    // Registers the tables in load order: say, question, answer, job, greeting.
    void StepCreate() override;

    // The load list, untouched (the boot screen steps through it).
    GCSVManager& csvMgr() { return _csvMgr; }

    SayCsv& csvSay();
    QuestionCsv& csvQuestion();
    AnswerCsv& csvAnswer();
    JobCsv& csvJob();
    GreedingCsv& csvGreeding();

    // Get(id) of the matching table; std::out_of_range outside it.
    const SayData& GetSayData(int id) { return csvSay().Get(id); }
    const QuestionData& GetQuestionData(int id) { return csvQuestion().Get(id); }
    const AnswerData& GetAnswerData(int id) { return csvAnswer().Get(id); }
    const JobData& GetJobData(int id) { return csvJob().Get(id); }
    const GreedingData& GetGreedingData(int id) { return csvGreeding().Get(id); }

  private:
    GCSVManager _csvMgr;
    SayCsv _csvSay;
    QuestionCsv _csvQuestion;
    AnswerCsv _csvAnswer;
    JobCsv _csvJob;
    GreedingCsv _csvGreeding;
};
