// The `list_activities` command beside its floor, for 20,000 and 100,000 stored activities. The command
// is dispatched as the shell dispatches it (lock, statement, JSON text, answer); the floor is the least
// any implementation must do for the same answer: step the same statement and write the same bytes
// with a hand-written writer that trusts the stored values (no type checks, stored lists copied as they
// are, the text reserved at its known size, in huge pages as the command's). Both texts are compared once
// before timing. The ratio of each size is printed after the table.
//
//   bench_list_activities [--benchmark_filter=...]
#include <cstdio>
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

void append_plain_string(std::string& out, const unsigned char* text, int size) {
    out.push_back('"');
    for (int i = 0; i < size; ++i) {
        const char c = static_cast<char>(text[i]);
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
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
                out.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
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
        const auto answer = list();
        if (answer.kind != lib::Answer::Kind::Json) throw std::runtime_error(answer.body);
        if (answer.body != floor_text(raw, 0)) throw std::runtime_error("the floor writes another text");
        answer_size = answer.body.size();
    }
    ~Store() { sqlite3_close(raw); }

    // The command runs on the app's ordered lane, as the shell runs it; the answer is waited for here.
    lib::Answer list() {
        auto answered = std::make_shared<std::promise<lib::Answer>>();
        auto answer = answered->get_future();
        const bool found = lib::dispatch(lib::command_table(), app, lib::Request{"list_activities", "{}"},
                                         [answered](lib::Answer a) { answered->set_value(std::move(a)); });
        if (!found) throw std::runtime_error("no list_activities command");
        return answer.get();
    }
};

Store& store(int count) {
    static std::map<int, std::unique_ptr<Store>> stores;
    auto& slot = stores[count];
    if (!slot) slot = std::make_unique<Store>(count);
    return *slot;
}

void run_command(benchmark::State& state) {
    auto& s = store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.list());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.answer_size));
}

void run_floor(benchmark::State& state) {
    auto& s = store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(floor_text(s.raw, s.answer_size));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.answer_size));
}

BENCHMARK(run_command)->Name("list_activities")->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(run_floor)->Name("floor")->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Prints the table as usual and keeps each run's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            times_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
        }
    }
    void print_ratios() const {
        for (const std::string rows : {"20000", "100000"}) {
            const auto command = times_.find("list_activities/" + rows);
            const auto floor = times_.find("floor/" + rows);
            if (command == times_.end() || floor == times_.end()) continue;
            std::printf("%s rows: list_activities %.1f ms, floor %.1f ms, ratio %.2f\n", rows.c_str(),
                        command->second, floor->second, command->second / floor->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

// Runs of the command and of the floor take turns, five times each, so that a machine whose load changes
// during the run weighs on both alike; the ratios are those of the medians. Flags given override these.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=5";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave, repetitions, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
