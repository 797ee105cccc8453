/*
 * Plays many simulated interviews per kind of player and reports how they fared. Balance refuses
 * tables that fail the check-data checks, has PlayInterviews fill one vector in strategy order,
 * then cuts that vector into slices for the summaries and the CSV rows. A record's position is
 * what links it to its strategy and seed, so these steps must agree on the order. The report goes
 * to out, while errors, the progress bar and the timing go to err.
 */
#include "app/tools/balance/balance.h"

#include <fmt/format.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

#include "app/tools/check_data.h"
#include "app/tools/dialogue_reach.h"
#include "app/tools/recorded_tables.h"
#include "platform/assets/asset_root.h"
#include "platform/device/random.h"

namespace talkisle::app {

namespace {

namespace fs = std::filesystem;

// Wrapping addition, xor-shifts and multiplications by odd constants can each be undone, so two
// different inputs never give the same output, and neighbouring inputs end up looking unrelated.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The affinity mask counts the cores this process is allowed on, which can be fewer than the
// machine has. hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
int CoresWeMayUse() {
#ifndef __EMSCRIPTEN__  // the browser build has no CPU affinity
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// The carriage return redraws the bar over itself. With 1500 of 6000 done, 1500 * 30 / 6000 fills
// 7 of 30 cells beside 25%; an empty total counts as complete, which also avoids dividing by 0.
void DrawProgress(std::ostream& err, size_t done, size_t total) {
    constexpr size_t kWidth = 30;
    const size_t filled = total ? done * kWidth / total : kWidth;
    err << "\rbalance [" << std::string(filled, '#') << std::string(kWidth - filled, '-') << "] "
        << (total ? done * 100 / total : 100) << "%" << std::flush;
}

struct Summary {
    int interviews = 0, jobs = 0, pickers = 0, niceAndRude = 0, fewest = 0, most = 0;
    long turns = 0;
    std::array<int, 6> stars{};
};

Summary Summarise(const std::vector<InterviewRecord>& all, size_t from, size_t count) {
    Summary s;
    // Starts from the first record, since a minimum started at 0 would stay 0. An empty slice
    // reads no record and keeps 0.
    s.fewest = count ? all[from].turns() : 0;
    for (size_t i = from; i < from + count; ++i) {
        const InterviewRecord& r = all[i];
        ++s.interviews;
        s.jobs += r.namedJob;
        s.pickers += r.pickers;
        s.niceAndRude += r.niceAndRude;
        s.turns += r.turns();
        s.fewest = std::min(s.fewest, r.turns());
        s.most = std::max(s.most, r.turns());
        ++s.stars[static_cast<size_t>(std::clamp(r.stars, 0, 5))];
    }
    return s;
}

std::string Percent(int part, int whole) {
    return fmt::format("{:.1f}%", whole ? 100.0 * part / whole : 0.0);
}

void PrintTable(std::ostream& out, const std::array<Summary, 3>& s) {
    out << fmt::format("{:<34}{:>10}{:>10}{:>10}\n", "", "smart", "random", "naive");
    auto row = [&](const std::string& label, auto cell) {
        out << fmt::format("{:<34}{:>10}{:>10}{:>10}\n", label, cell(s[0]), cell(s[1]), cell(s[2]));
    };
    row("named a job", [](const Summary& x) { return Percent(x.jobs, x.interviews); });
    row("turns per interview", [](const Summary& x) {
        return fmt::format("{:.2f}", x.interviews ? double(x.turns) / x.interviews : 0.0);
    });
    row("turns, fewest to most",
        [](const Summary& x) { return fmt::format("{}-{}", x.fewest, x.most); });
    row("pickers with a nice and a rude line",
        [](const Summary& x) { return Percent(x.niceAndRude, x.pickers); });

    constexpr int kBar = 20;
    auto print = [&](std::string line) {
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    };
    std::string head = "\nstars";
    for (Strategy st : kStrategies) head += fmt::format(" {:<{}}", StrategyName(st), kBar + 8);
    print(head);
    for (size_t star = 0; star < 6; ++star) {
        std::string line = fmt::format("  {}  ", star);
        for (const Summary& x : s) {
            const int n = x.stars[star];
            // Adding half the divisor rounds to the nearest cell: 250 of 2000 interviews is 2.5
            // cells, and (5000 + 1000) / 2000 draws 3.
            const int bar = x.interviews ? (n * kBar + x.interviews / 2) / x.interviews : 0;
            line += fmt::format(" {:<{}}{:>6}  ", std::string(static_cast<size_t>(bar), '#'), kBar,
                                Percent(n, x.interviews));
        }
        print(line);
    }
}

// The lines of a role (player line or answer) that the graph reaches but no interview did.
void PrintNeverReached(std::ostream& out, const RecordedTables& tables,
                       const std::vector<InterviewRecord>& all) {
    const DialogueReach reach(tables);
    // Ids index these flags unchecked, which relies on CheckTables having found no say id outside
    // the table before the interviews were played.
    std::vector<char> said(tables.size(kSay), 0), heard(tables.size(kSay), 0);
    for (const InterviewRecord& r : all) {
        for (int32_t id : r.said) said[static_cast<size_t>(id)] = 1;
        for (int32_t id : r.heard) heard[static_cast<size_t>(id)] = 1;
    }
    auto list = [&](const char* what, auto inGraph, const std::vector<char>& met) {
        std::vector<int32_t> never;
        int total = 0;
        for (size_t id = 0; id < met.size(); ++id) {
            if (!inGraph(static_cast<int32_t>(id))) continue;
            ++total;
            if (!met[id]) never.push_back(static_cast<int32_t>(id));
        }
        out << fmt::format("\n{} never reached: {} of {}\n", what, never.size(), total);
        for (int32_t id : never) out << fmt::format("  say id {} \"{}\"\n", id, tables.Say(id));
    };
    list(
        "player lines", [&](int32_t id) { return reach.asPlayer(id); }, said);
    list(
        "answers", [&](int32_t id) { return reach.asAnswer(id); }, heard);
}

std::string Ids(const std::vector<int32_t>& ids) {
    return fmt::format("{}", fmt::join(ids, " "));
}

// Recovers strategy and number from the position, so the vector must hold o.interviews records per
// strategy, and o.interviews must not be 0. The seed column is recomputed by the formula
// PlayInterviews uses, so a single row can be traced to its draws.
void WriteCsv(std::ostream& csv, const BalanceOptions& o, const std::vector<InterviewRecord>& all) {
    csv << "player,interview,seed,first_liking,liking,named_job,stars,turns,pickers,"
           "nice_and_rude,said,heard\n";
    for (size_t i = 0; i < all.size(); ++i) {
        const Strategy st = kStrategies[i / static_cast<size_t>(o.interviews)];
        const int index = static_cast<int>(i % static_cast<size_t>(o.interviews));
        const InterviewRecord& r = all[i];
        csv << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{}\n", StrategyName(st), index,
                           InterviewSeed(o.seed, st, index), r.firstLiking, r.liking,
                           r.namedJob ? 1 : 0, r.stars, r.turns(), r.pickers, r.niceAndRude,
                           Ids(r.said), Ids(r.heard));
    }
}

}  // namespace

// Mixes after each part instead of XORing them together: by plain XOR, seed 1 with strategy 0 and
// seed 0 with strategy 1 would get the same draws.
uint64_t InterviewSeed(uint64_t seed, Strategy strategy, int index) {
    return SplitMix(SplitMix(SplitMix(seed) ^ static_cast<uint64_t>(strategy)) ^
                    static_cast<uint64_t>(index));
}

std::vector<InterviewRecord> PlayInterviews(const GameTables& tables, const BalanceOptions& o,
                                            std::ostream* progress) {
    const InterviewRules rules(tables);
    const size_t perStrategy = static_cast<size_t>(std::max(o.interviews, 0));
    const size_t total = perStrategy * kStrategies.size();
    std::vector<InterviewRecord> all(total);
    std::atomic<size_t> next{0}, done{0};
    constexpr size_t kChunk = 64;
    auto work = [&] {
        for (;;) {
            // Claims a chunk atomically, so no two workers get the same index. With 6000
            // interviews the last chunk is 5952 to 6000; later claims start past the end and stop
            // the worker.
            const size_t from = next.fetch_add(kChunk);
            if (from >= total) return;
            const size_t to = std::min(total, from + kChunk);
            for (size_t i = from; i < to; ++i) {
                const Strategy st = kStrategies[i / perStrategy];
                // With 2000 per strategy, i = 2500 is interview 500 of kStrategies[1]. Reseeding
                // for each one makes its draws independent of the chunks this worker played
                // before.
                engine::Random::Seed(InterviewSeed(o.seed, st, static_cast<int>(i % perStrategy)));
                // The vector has its full size before the threads start and each slot has one
                // writer, so no lock is needed.
                all[i] = PlayInterview(rules, st);
            }
            // Counts finished work, where next counts claimed work; the progress loop must wait
            // for this one.
            done += to - from;
        }
    };
    const int threads = o.threads > 0 ? o.threads : CoresWeMayUse();
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) workers.emplace_back(work);
    if (progress) {
        while (done.load() < total) {
            DrawProgress(*progress, done.load(), total);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        DrawProgress(*progress, total, total);
        *progress << '\n';
    }
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& t : workers) t.join();
    return all;
}

int Balance(const BalanceOptions& o, std::ostream& out, std::ostream& err) {
    const fs::path root = o.dir.empty() ? engine::AssetRoot::Get() : fs::path(o.dir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        err << "balance: " << root.string() << ": not a folder\n";
        return 2;
    }
    if (o.interviews < 1) {
        err << "balance: --interviews takes a number of at least 1\n";
        return 2;
    }
    // Tables the game could not play are reported as check-data reports them.
    const RecordedTables recorded(root);
    Findings findings(recorded, nullptr);
    if (CheckTables(recorded, findings) > 0) {
        for (const Finding& f : findings.all())
            if (f.error) err << findings.Line(f) << '\n';
        err << fmt::format("balance: {}: {} errors; the game cannot play these tables\n",
                           (root / "Data").string(), findings.errors());
        return 1;
    }
    // Opened before the interviews, so an unwritable path fails before the long work, and after
    // the table check, so bad tables leave an earlier CSV as it was.
    std::ofstream csv;
    if (!o.csv.empty()) {
        csv.open(o.csv, std::ios::binary | std::ios::trunc);
        if (!csv) {
            err << "balance: " << o.csv << ": cannot write\n";
            return 2;
        }
    }

    // The recorded tables serve the checks and the report; play uses this second copy, read by the
    // game's loader.
    const GameTables tables(root);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<InterviewRecord> all = PlayInterviews(tables, o, o.progress ? &err : nullptr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::array<Summary, 3> summaries;
    for (size_t s = 0; s < kStrategies.size(); ++s)
        summaries[s] = Summarise(all, s * static_cast<size_t>(o.interviews),
                                 static_cast<size_t>(o.interviews));
    out << fmt::format("balance: {} interviews per player over {}, seed {}\n\n", o.interviews,
                       (root / "Data").string(), o.seed);
    PrintTable(out, summaries);
    PrintNeverReached(out, recorded, all);
    err << fmt::format("balance: {} interviews in {:.2f} s on {} threads\n", all.size(), seconds,
                       o.threads > 0 ? o.threads : CoresWeMayUse());
    if (csv.is_open()) {
        WriteCsv(csv, o, all);
        // Writes are buffered, so a full disk may show only once they are flushed; the stream is
        // tested after that.
        csv.flush();
        if (!csv) {
            err << "balance: " << o.csv << ": write failed\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace talkisle::app
