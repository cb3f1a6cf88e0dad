// The `list_activities` command beside its floor, for 20,000 and 100,000 stored activities. The command
// is dispatched as the shell dispatches it (lock, statement, JSON text, answer); the floor is the least
// any implementation must do for the same answer: step the same statement and write the same bytes
// with a hand-written writer that trusts the stored values (no type checks, stored lists copied as they
// are, the text reserved at its known size). Both texts are compared once before timing. The ratio of
// each size is printed after the table.
//
//   bench_list_activities [--benchmark_filter=...]
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "db/schema.h"
#include "json/writer.h"
#include "lib/app.h"
#include "lib/command_table.h"
#include "support/temp_dir.h"

namespace {

using namespace paceloom;

constexpr const char* kListSql =
    "SELECT id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
    "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, "
    "is_commute, is_trainer, tags_json, training_load, avg_hr, max_hr, hr_zones_json, source "
    "FROM activity ORDER BY start_local";

// A realistic mix: Strava rows with names in several languages, some tags, commute flags; Garmin rows
// with load, heart rate and zones; a few rows with hardly anything.
void fill(sqlite::Connection& conn, int count) {
    auto status = conn.exec(fmt::format(R"sql(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {})
INSERT INTO activity (id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s,
  elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, is_commute,
  is_trainer, tags_json, source, training_load, avg_hr, max_hr, hr_zones_json)
SELECT
  CASE WHEN i % 3 = 0 THEN 'garmin:' || (9000000000 + i) ELSE 'strava:' || (100000000 + i) END,
  strftime('%Y-%m-%dT%H:%M:%S', '2012-01-01 06:15', '+' || (i * 7) || ' hours'),
  CASE i % 4 WHEN 0 THEN 'Ride' WHEN 1 THEN 'Run' WHEN 2 THEN 'Run' ELSE 'VirtualRide' END,
  CASE i % 5 WHEN 0 THEN 'Morning Run' WHEN 1 THEN 'Café ride – Zürich' WHEN 2 THEN 'Intervals 6×800 m'
    WHEN 3 THEN 'Commute "home"' ELSE 'Långpass i skogen' END,
  CASE WHEN i % 11 = 0 THEN NULL ELSE 5000 + (i % 997) * 13.7 END,
  1800 + i % 3600, 1900 + i % 3700, (i % 400) * 1.5, 2.5 + (i % 100) / 37.0, 5.0 + (i % 50) / 7.0,
  CASE WHEN i % 4 = 0 THEN NULL ELSE 80 + i % 10 END, CASE WHEN i % 3 = 0 THEN NULL ELSE i % 200 END,
  400 + i % 900, CASE WHEN i % 6 = 0 THEN 1 WHEN i % 6 = 1 THEN NULL ELSE 0 END,
  CASE WHEN i % 4 = 3 THEN 1 ELSE 0 END,
  CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '[]' WHEN 2 THEN '["commute"]' ELSE '["race","A","négatif"]' END,
  CASE WHEN i % 3 = 0 THEN 'garmin' ELSE 'strava-export' END,
  CASE WHEN i % 3 = 0 THEN 40 + (i % 90) * 1.25 END, CASE WHEN i % 3 = 0 THEN 130 + i % 30 END,
  CASE WHEN i % 3 = 0 THEN 160 + i % 30 END,
  CASE WHEN i % 3 = 0 THEN '[' || (i % 300) || '.0,' || (600 + i % 60) || '.0,1200.0,300.5,12.0]' END
FROM n)sql",
                                        count));
    if (!status.ok()) throw std::runtime_error(status.error());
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
    out.reserve(reserve);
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

    lib::Answer list() {
        lib::Answer answer = lib::Answer::error("no answer");
        lib::dispatch(lib::command_table(), app, lib::Request{"list_activities", "{}"},
                      [&answer](lib::Answer a) { answer = std::move(a); });
        return answer;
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
