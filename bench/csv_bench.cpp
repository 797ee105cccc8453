// Reading speed of the table reader (GCSVParser::LoadString), in bytes of table text per second:
//   callback mode     each row handed to a table-like callback that reads every cell
//   stored-rows mode  every row kept in the reader (as dump-csv reads a file)
// on a synthetic dialogue-like table of 100,000 rows. With TALKISLE_CSV_BENCH_FILE set to a
// table file, the same two benchmarks also run on that file (bench/csv_vs_python.py uses this).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "core/g_csv_parser.h"
#include "platform/assets/text_resources.h"

namespace {

std::string SyntheticTable(int rows) {
    static const char* kTalk[] = {
        "Hello there!",
        "Nice boat!",
        "How is the fishing today?",
        "\"Well, maybe\"",
        "I love ice cream",
        "Is it always this sunny here?",
        "ok",
        "Mind your own seashells!",
        "\"Yes, no, maybe\"",
    };
    std::mt19937 gen(42);
    std::string text = "index,talk,like,A1,A2,A3\n";
    for (int i = 0; i < rows; ++i) {
        text += std::to_string(i);
        text += ',';
        text += kTalk[gen() % std::size(kTalk)];
        text += ',';
        text += std::to_string(static_cast<int>(gen() % 7) - 3);
        for (int k = 0; k < 3; ++k) {
            text += ',';
            text += std::to_string(gen() % 1000);
        }
        text += '\n';
    }
    return text;
}

// Reads each row the way the dialogue tables do, keeping only sums.
class SummingTable : public GCSVParser {
  public:
    SummingTable() {
        SetCallback([this](const RowMap& row) {
            sum += GetItem_Int(row, "index") + GetItem_Int(row, "like") + GetItem_Int(row, "A1") +
                   GetItem_Int(row, "A2") + GetItem_Int(row, "A3");
            chars += GetItem_Str(row, "talk").size();
        });
    }
    int64_t sum = 0;
    size_t chars = 0;
};

void RunCallback(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        SummingTable table;
        table.LoadString(text);
        benchmark::DoNotOptimize(table.sum);
        benchmark::DoNotOptimize(table.chars);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void RunStored(benchmark::State& state, const std::string& text) {
    size_t rows = 0;
    for (auto _ : state) {
        GCSVParser reader;  // freed inside the timing, as a real load would be
        reader.LoadString(text);
        rows = reader.listData().size();
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    state.counters["rows"] = static_cast<double>(rows);
}

const std::string& Synthetic() {
    static const std::string text = SyntheticTable(100'000);
    return text;
}

void BM_LoadString_Callback(benchmark::State& state) {
    RunCallback(state, Synthetic());
}
void BM_LoadString_StoredRows(benchmark::State& state) {
    RunStored(state, Synthetic());
}
BENCHMARK(BM_LoadString_Callback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadString_StoredRows)->Unit(benchmark::kMillisecond);

// The same on a table file named by the environment, when there is one.
const bool kFileBenchmarks = [] {
    const char* path = std::getenv("TALKISLE_CSV_BENCH_FILE");
    if (!path || !*path) return false;
    static std::string text;
    if (auto loaded = engine::TextResources::ReadFile(path)) text = std::move(*loaded);
    benchmark::RegisterBenchmark("File_LoadString_Callback", [](benchmark::State& s) {
        RunCallback(s, text);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("File_LoadString_StoredRows", [](benchmark::State& s) {
        RunStored(s, text);
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
