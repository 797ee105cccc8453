// Reading speed of the table reader (GCSVParser::LoadString), in bytes of table text per second,
// in both modes:
//   callback     each row handed to a callback that reads every cell's text, as a loop over
//                csv.DictReader is handed every row's dictionary
//   typed reads  the same callback reading every cell by its column's name as a number, the
//                way the game's table classes read their rows
//   stored rows  every row kept in the reader (as dump-csv reads a file)
// on a generated table of about 100 MB (20 columns, a fifth of the cells quoted, with some odd
// quoting the reader must survive), and on the game's five dialogue tables loaded together by
// their own table classes.
//
//   csv_bench --write-table FILE   writes the generated table to FILE and exits
//   TALKISLE_CSV_BENCH_FILE=FILE   also runs both modes on FILE (bench/csv_vs_python.sh)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/g_csv_parser.h"
#include "data/answer_csv.h"
#include "data/greeding_csv.h"
#include "data/job_csv.h"
#include "data/question_csv.h"
#include "data/say_csv.h"
#include "platform/assets/text_resources.h"
#include "platform/device/log.h"

namespace {

constexpr int kColumns = 20;
constexpr size_t kGeneratedBytes = 100u * 1000u * 1000u;

// One cell of the generated table. About a fifth are quoted; a few of those are quoted oddly.
void AppendCell(std::string& text, std::mt19937& gen) {
    static const char* kWords[] = {"Hello there!",
                                   "Nice boat",
                                   "How is the fishing today?",
                                   "I love ice cream",
                                   "ok",
                                   "Mind your own seashells!",
                                   "Is it always this sunny here?",
                                   "crab",
                                   "sea breeze"};
    static const char* kQuoted[] = {"\"Well, maybe\"", "\"Yes, no, maybe\"", "\"one, two, three\"",
                                    "\"plain\"",       "\" spaced , out \"", "\"tab\tinside\""};
    // Odd, but each closes within its row: a lone quote, quotes inside an unquoted cell, doubled
    // quotes, a quote that opens one cell and closes in the next.
    static const char* kOdd[] = {"\"", "say \"hi\"", "\"\"doubled\"\"", "ab\"cd",
                                 "\"opens here, and closes\""};
    const uint32_t pick = gen() % 100;
    if (pick < 18) {
        text += kQuoted[gen() % std::size(kQuoted)];
    } else if (pick < 20) {
        text += kOdd[gen() % std::size(kOdd)];
    } else if (pick < 60) {
        text += std::to_string(static_cast<int>(gen() % 2000) - 1000);
    } else {
        text += kWords[gen() % std::size(kWords)];
    }
}

std::string GenerateTable(size_t bytes) {
    std::mt19937 gen(42);
    std::string text;
    text.reserve(bytes + 4096);
    // Appended piece by piece: g++ 12 at -O3 reports a false overlap for "c" + std::to_string(k).
    for (int k = 0; k < kColumns; ++k) {
        if (k) text += ',';
        text += 'c';
        text += std::to_string(k);
    }
    text += '\n';
    while (text.size() < bytes) {
        for (int k = 0; k < kColumns; ++k) {
            if (k) text += ',';
            AppendCell(text, gen);
        }
        text += (gen() % 10 == 0) ? "\r\n" : "\n";
        if (gen() % 50 == 0) text += '\n';  // a blank line now and then
    }
    return text;
}

const std::string& Generated() {
    static const std::string text = GenerateTable(kGeneratedBytes);
    return text;
}

// Reads every cell's text of each row, keeping only a sum.
class ReadingTable : public GCSVParser {
  public:
    ReadingTable() {
        SetCallback([this](const RowMap& row) {
            for (const auto& [column, cell] : row) total += static_cast<int64_t>(cell.size());
        });
    }
    int64_t total = 0;
};

// Reads every cell of each row by its column's name as a number, as a table class would.
class TypedReadingTable : public GCSVParser {
  public:
    TypedReadingTable() {
        SetCallback([this](const RowMap& row) {
            for (const auto& [column, cell] : row) total += GetItem_Int(row, column);
        });
    }
    int64_t total = 0;
};

void SetBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// One load per iteration through a reading table class; its total keeps the reads alive.
template <class Table>
void RunCallback(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        Table table;
        table.LoadString(text);
        benchmark::DoNotOptimize(table.total);
    }
    SetBytes(state, text.size());
}

void RunStored(benchmark::State& state, const std::string& text) {
    size_t rows = 0;
    for (auto _ : state) {
        GCSVParser reader;  // freed inside the timing, as a real load's rows would be
        reader.LoadString(text);
        rows = reader.listData().size();
        benchmark::DoNotOptimize(rows);
    }
    SetBytes(state, text.size());
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Generated100MB_Callback(benchmark::State& state) {
    RunCallback<ReadingTable>(state, Generated());
}
void BM_Generated100MB_CallbackTypedReads(benchmark::State& state) {
    RunCallback<TypedReadingTable>(state, Generated());
}
void BM_Generated100MB_StoredRows(benchmark::State& state) {
    RunStored(state, Generated());
}
BENCHMARK(BM_Generated100MB_Callback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Generated100MB_CallbackTypedReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Generated100MB_StoredRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The five dialogue tables ----

const std::array<std::string, 5>& DialogueTexts() {
    static const std::array<std::string, 5> texts = [] {
        std::array<std::string, 5> t;
        const char* names[] = {"dSay", "dQuestion", "dAnswer", "dJob", "dGreeding"};
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string path =
                std::string(TALKISLE_SOURCE_DIR "/assets/Data/interview - ") + names[i] + ".csv";
            auto text = engine::TextResources::ReadFile(path);
            if (!text) {
                std::cerr << path << ": cannot read\n";
                std::exit(2);
            }
            t[i] = std::move(*text);
        }
        return t;
    }();
    return texts;
}

size_t DialogueBytes() {
    size_t n = 0;
    for (const std::string& t : DialogueTexts()) n += t.size();
    return n;
}

void BM_DialogueTables_Callback(benchmark::State& state) {
    const auto& t = DialogueTexts();
    for (auto _ : state) {
        SayCsv say;
        QuestionCsv question;
        AnswerCsv answer;
        JobCsv job;
        GreedingCsv greeding;
        say.LoadString(t[0]);
        question.LoadString(t[1]);
        answer.LoadString(t[2]);
        job.LoadString(t[3]);
        greeding.LoadString(t[4]);
        benchmark::DoNotOptimize(say.TalkCount() + job.TalkCount() + greeding.TalkCount());
    }
    SetBytes(state, DialogueBytes());
}

void BM_DialogueTables_StoredRows(benchmark::State& state) {
    const auto& t = DialogueTexts();
    for (auto _ : state) {
        for (const std::string& text : t) {
            GCSVParser reader;
            reader.LoadString(text);
            benchmark::DoNotOptimize(reader.listData().size());
        }
    }
    SetBytes(state, DialogueBytes());
}
BENCHMARK(BM_DialogueTables_Callback)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogueTables_StoredRows)->Unit(benchmark::kMicrosecond);

// ---- A table file named by the environment ----

void RegisterFileBenchmarks() {
    const char* path = std::getenv("TALKISLE_CSV_BENCH_FILE");
    if (!path || !*path) return;
    static std::string text;
    auto loaded = engine::TextResources::ReadFile(path);
    if (!loaded) {
        std::cerr << path << ": cannot read\n";
        std::exit(2);
    }
    text = std::move(*loaded);
    benchmark::RegisterBenchmark("File_Callback",
                                 [](benchmark::State& s) { RunCallback<ReadingTable>(s, text); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "File_CallbackTypedReads",
        [](benchmark::State& s) { RunCallback<TypedReadingTable>(s, text); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("File_StoredRows", [](benchmark::State& s) { RunStored(s, text); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-table") == 0) {
        std::ofstream out(argv[2], std::ios::binary);
        out << Generated();
        if (!out.flush()) {
            std::cerr << argv[2] << ": cannot write\n";
            return 2;
        }
        return 0;
    }
    engine::Log::SetQuiet(true);  // a reader warning must not time the terminal
    RegisterFileBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    // Generated here, not in the first timed iteration (which a slow run may report).
    if (!std::getenv("TALKISLE_CSV_BENCH_FILE")) Generated();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
