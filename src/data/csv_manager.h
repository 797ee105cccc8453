// Owner of the five dialogue tables. It registers them for the boot screen, which loads one
// per step through csvMgr().Load(); every accessor loads its table first if it is still
// missing, so no table is read before it has been loaded once.
//
//   const SayData& line = CsvManager::Inst()->GetSayData(id);
//
// A window run may replace the five tables while the game runs (a writer saved one); records
// are then only valid until the next UseTables(), so callers look them up by id as they need
// them and keep ids, not references.
#pragma once

#include <memory>

#include "core/g_csv_manager.h"
#include "core/g_singleton_mono.h"
#include "data/answer_csv.h"
#include "data/greeding_csv.h"
#include "data/job_csv.h"
#include "data/question_csv.h"
#include "data/say_csv.h"

class CsvManager : public GSingletonMono<CsvManager> {
  public:
    // The five tables with their load list, registered in load order: say, question, answer,
    // job, greeting.
    struct Tables {
        Tables();
        Tables(const Tables&) = delete;
        Tables& operator=(const Tables&) = delete;
        // Loads every table not loaded yet.
        void LoadAll();

        GCSVManager mgr;
        SayCsv say;
        QuestionCsv question;
        AnswerCsv answer;
        JobCsv job;
        GreedingCsv greeding;
    };

    // The load list, untouched (the boot screen steps through it).
    GCSVManager& csvMgr() { return _tables->mgr; }

    // Puts these tables in play in place of the current ones, whose records go with them.
    void UseTables(std::unique_ptr<Tables> tables);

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
    std::unique_ptr<Tables> _tables = std::make_unique<Tables>();
};
