// The `list_activities` command beside its floor, for 20,000 and 100,000 stored activities (or the counts
// given). The command is dispatched as the shell dispatches it (lock, statement, JSON text, answer) on a
// store written to since the last list, as after any change (the write between two runs is not timed),
// and again on an unchanged store, which answers from the list kept since. The floor is the least any
// implementation must do for the same answer: step the same statement and write the same bytes with a
// hand-written writer that trusts the stored values (no type checks, stored lists copied as they are, every
// character beyond ASCII escaped as it is copied, the text reserved at its known size, in huge pages as the
// command's). Both texts are compared before timing; a difference ends the run with an error. The ratios
// to the floor are printed after the table.
//
//   bench_list_activities [rows ...] [--benchmark_filter=...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "common/large_text.h"
#include "db/schema.h"
#include "json/writer.h"
#include "lib/app.h"
#include "lib/command_table.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace {

using namespace paceloom;

constexpr const char* kListSql =
    "SELECT id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
    "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, "
    "is_commute, is_trainer, tags_json, training_load, avg_hr, max_hr, hr_zones_json, source "
    "FROM activity ORDER BY start_local";

// The rows of bench/stored_activities.sql, the same as the page benchmark stores.
void fill(sqlite::Connection& conn, int count) {
    auto insert = conn.prepare(testing::read_text_file(PACELOOM_BENCH_DIR "/stored_activities.sql"));
    if (!insert.ok()) throw std::runtime_error(insert.error());
    insert.value().bind(1, static_cast<std::int64_t>(count));
    if (auto status = insert.value().run(); !status.ok()) throw std::runtime_error(status.error());
}

void append_escape(std::string& out, unsigned unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                            kHex[unit & 0xF]};
    out.append(escape, sizeof escape);
}

// Stored text copied as the answer carries it: in ASCII, every other character escaped (two escapes beyond
// U+FFFF), trusting the bytes to be UTF-8; with `quoted`, the quote and the backslash escaped too.
void append_ascii(std::string& out, const unsigned char* text, int size, bool quoted) {
    for (int i = 0; i < size;) {
        const unsigned c = text[i];
        if (c < 0x80) {
            if (quoted && (c == '"' || c == '\\')) out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        unsigned code = c & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (text[i + k] & 0x3Fu);
        if (code < 0x10000) {
            append_escape(out, code);
        } else {
            append_escape(out, 0xD800 + ((code - 0x10000) >> 10));
            append_escape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        i += length;
    }
}

void append_plain_string(std::string& out, const unsigned char* text, int size) {
    out.push_back('"');
    append_ascii(out, text, size, true);
    out.push_back('"');
}

// The floor: the statement stepped, each value written as the stored data needs it and nothing more.
std::string floor_text(sqlite3* db, std::size_t reserve) {
    static const char* const kKeys[] = {
        "{\"id\":", ",\"start_local\":", ",\"sport_type\":", ",\"name\":", ",\"distance_m\":",
        ",\"moving_time_s\":", ",\"elapsed_time_s\":", ",\"elevation_gain_m\":", ",\"avg_speed_mps\":",
        ",\"max_speed_mps\":", ",\"avg_cadence\":", ",\"relative_effort\":", ",\"calories\":",
        ",\"is_commute\":", ",\"is_trainer\":", ",\"tags\":", ",\"training_load\":", ",\"avg_hr\":",
        ",\"max_hr\":", ",\"hr_zones_s\":", ",\"source\":"};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kListSql, -1, &st, nullptr);
    std::string out;
    reserve_large(out, reserve);
    out.push_back('[');
    bool first = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (!first) out.push_back(',');
        first = false;
        for (int c = 0; c < 21; ++c) {
            const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
            if (null && c >= 16) continue;  // the last five keys are left out when absent
            out.append(kKeys[c]);
            if (null) {
                out.append("null");
            } else if (c < 4 || c == 20) {
                append_plain_string(out, sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
            } else if (c == 13 || c == 14) {
                out.append(sqlite3_column_int64(st, c) != 0 ? "true" : "false");
            } else if (c == 15 || c == 19) {
                append_ascii(out, sqlite3_column_text(st, c), sqlite3_column_bytes(st, c), false);
            } else {
                json::append_number(out, sqlite3_column_double(st, c));
            }
        }
        out.push_back('}');
    }
    out.push_back(']');
    sqlite3_finalize(st);
    return out;
}

struct Store {
    testing::TempDir dir;
    lib::WorkerPool workers{1};
    lib::App app{"app.paceloom.bench", workers};
    sqlite3* raw = nullptr;  // a second connection for the floor, on the same file
    std::size_t answer_size = 0;

    explicit Store(int count) {
        const auto path = (dir / "paceloom.sqlite3").string();
        auto conn = db::open(path);
        if (!conn.ok()) throw std::runtime_error(conn.error());
        fill(conn.value(), count);
        app.manage(std::make_shared<lib::AppState>(dir.path(), std::move(conn).value()));
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        const auto answer = run("list_activities", "{}");
        if (answer.kind != lib::Answer::Kind::Json) throw std::runtime_error(answer.text());
        if (answer.text() != floor_text(raw, 0)) throw std::runtime_error("the floor writes another text");
        answer_size = answer.text().size();
    }
    ~Store() { sqlite3_close(raw); }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The command runs on the app's ordered lane, as the shell runs it; the answer is waited for here.
    lib::Answer run(const char* command, const char* body) {
        auto answered = std::make_shared<std::promise<lib::Answer>>();
        auto answer = answered->get_future();
        const bool found = lib::dispatch(lib::command_table(), app, lib::Request{command, body},
                                         [answered](lib::Answer a) { answered->set_value(std::move(a)); });
        if (!found) throw std::runtime_error(std::string("no command ") + command);
        return answer.get();
    }
    lib::Answer list() { return run("list_activities", "{}"); }
    // A write through the program's connection, which drops the list kept since the last read.
    void change() { (void)run("set_setting", R"({"key":"bench","value":"changed"})"); }
};

void run_command(benchmark::State& state, Store& s) {
    for (auto _ : state) {
        state.PauseTiming();
        s.change();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.list());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.answer_size));
}

void run_kept(benchmark::State& state, Store& s) {
    for (auto _ : state) benchmark::DoNotOptimize(s.list());
}

void run_floor(benchmark::State& state, Store& s) {
    for (auto _ : state) benchmark::DoNotOptimize(floor_text(s.raw, s.answer_size));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.answer_size));
}

// Prints the table as usual and keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void print_ratios(const std::vector<int>& counts) const {
        for (const int count : counts) {
            const std::string rows = std::to_string(count);
            const auto floor = times_.find("floor/" + rows);
            if (floor == times_.end()) continue;
            for (const char* name : {"list_activities", "list_activities kept"}) {
                const auto command = times_.find(std::string(name) + "/" + rows);
                if (command == times_.end()) continue;
                std::printf("%s rows: %s %.3f ms, floor %.3f ms, ratio %.2f\n", rows.c_str(), name, command->second,
                            floor->second, command->second / floor->second);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

// The leading arguments that are whole numbers: the row counts; the rest go to the benchmark library.
std::vector<int> row_counts(std::vector<char*>& args) {
    std::vector<int> counts;
    while (args.size() > 1 && std::strspn(args[1], "0123456789") == std::strlen(args[1]) && args[1][0] != '\0') {
        counts.push_back(std::atoi(args[1]));
        args.erase(args.begin() + 1);
    }
    if (counts.empty()) counts = {20000, 100000};
    return counts;
}

}  // namespace

// Runs of the commands and of the floor take turns, five times each, so that a machine whose load changes
// during the run weighs on all alike; the ratios are those of the medians. The command runs on the app's lane,
// not the timing thread, so every time is wall-clock time. Flags given override these.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const std::vector<int> counts = row_counts(args);
    std::vector<std::unique_ptr<Store>> stores;
    try {
        for (const int count : counts) {
            Store& s = *stores.emplace_back(std::make_unique<Store>(count));
            const std::string rows = "/" + std::to_string(count);
            const auto add = [&s, &rows](const std::string& name, void (*fn)(benchmark::State&, Store&)) {
                benchmark::RegisterBenchmark((name + rows).c_str(), [&s, fn](benchmark::State& state) { fn(state, s); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            };
            add("list_activities", run_command);
            add("list_activities kept", run_kept);
            add("floor", run_floor);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_list_activities: %s\n", e.what());
        return 1;
    }
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave, repetitions, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(counts);
    benchmark::Shutdown();
    return 0;
}
