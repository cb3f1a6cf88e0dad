/*
 * Checks how the program's SQLite file is created, migrated, reopened and reset, by looking at the
 * schema and rows left behind. Tests that need an older or unusual file build it on a raw
 * connection, which runs no migration, and let that connection end before db::open sees the file.
 * Small helpers turn query results into text, so that a whole schema or the row counts of all
 * listed tables compare as one string. Problems in the helpers are thrown, while the failures
 * under test are read from the returned status.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db/schema.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom {
namespace {

using testing::must_exec;
using testing::TempDir;

// The order counts: layout() prints the tables in it and row_counts() prints one number per entry,
// so a table added here changes the expected text of both. A table missing from the list escapes
// both checks.
const std::vector<std::string> kTables = {
    "activity", "setting",  "plan",            "race",         "goal",         "block",
    "commute_exception", "week_edit", "fitness_test", "ignored_finding", "daily_health", "activity_metrics"};

// Single-column results of a query as text, one element per row.
std::vector<std::string> column(sqlite::Connection& conn, const std::string& sql) {
    // A statement that does not prepare, or a value that is not text, throws and so fails the
    // test. Callers can then compare results directly.
    auto st = conn.prepare(sql);
    if (!st.ok()) throw std::runtime_error(st.error());
    std::vector<std::string> out;
    // Values are read as text, which is why the queries cast numbers or join them to a string, as
    // in '' || count(*).
    while (st.value().step().value()) {
        auto text = st.value().optional_text(0);
        if (!text.ok()) throw std::runtime_error(text.error());
        out.push_back(text.value().value_or("<null>"));
    }
    return out;
}

std::string single(sqlite::Connection& conn, const std::string& sql) {
    auto rows = column(conn, sql);
    return rows.empty() ? "<none>" : rows.front();
}

std::int64_t user_version(sqlite::Connection& conn) {
    return std::stoll(single(conn, "SELECT CAST(user_version AS TEXT) FROM pragma_user_version"));
}

// Every column of every table as name:type:notnull:default:pk, in declaration order.
std::string layout(sqlite::Connection& conn) {
    std::string out;
    for (const auto& table : kTables) {
        // The coalesce is needed because joining a NULL default would turn the whole column entry
        // into NULL, and group_concat would then drop it silently. In "value:TEXT:1::0" the column
        // is NOT NULL, has no default and is outside the primary key. The last number is the
        // position in the key, so week_start in week_edit ends in 2. A table that does not exist
        // shows as "<null>" between its brackets.
        out += table + "(" +
               single(conn, fmt::format(
                                "SELECT group_concat(name || ':' || type || ':' || \"notnull\" || ':' || "
                                "coalesce(dflt_value, '') || ':' || pk, ' ') FROM pragma_table_info('{}')",
                                table)) +
               ")\n";
    }
    // SQLite makes the sqlite_autoindex entries itself for keys, so they follow from the table
    // definitions and are left out. Only the name and the table of an index are compared, not its
    // columns or expression.
    for (const auto& index :
         column(conn, "SELECT name || ' ON ' || tbl_name FROM sqlite_master WHERE type = 'index' AND "
                      "name NOT LIKE 'sqlite_autoindex%' ORDER BY name")) {
        out += "index " + index + "\n";
    }
    return out;
}

// Opens through db::open, so a file comes back migrated. Tests that expect the opening to fail
// call db::open themselves, since this helper throws.
sqlite::Connection open_file(const std::filesystem::path& path) {
    auto conn = db::open(path.string());
    if (!conn.ok()) throw std::runtime_error(conn.error());
    return std::move(conn).value();
}

TEST(Schema, NewFileIsCreatedAtCurrentVersionWithThePlanRow) {
    TempDir dir;
    auto conn = open_file(dir / "paceloom.sqlite3");
    EXPECT_EQ(user_version(conn), db::kSchemaVersion);
    // The column is REAL, so its default of 0 becomes the text "0.0".
    EXPECT_EQ(column(conn, "SELECT id || '|' || name || '|' || commute_km_per_week FROM plan"),
              std::vector<std::string>{"1|My plan|0.0"});
    EXPECT_EQ(layout(conn),
              "activity(id:TEXT:0::1 start_local:TEXT:1::0 sport_type:TEXT:1::0 name:TEXT:1::0 "
              "distance_m:REAL:0::0 moving_time_s:REAL:0::0 elapsed_time_s:REAL:0::0 "
              "elevation_gain_m:REAL:0::0 avg_speed_mps:REAL:0::0 max_speed_mps:REAL:0::0 "
              "avg_cadence:REAL:0::0 relative_effort:REAL:0::0 calories:REAL:0::0 is_commute:INTEGER:0::0 "
              "is_trainer:INTEGER:0::0 tags_json:TEXT:0::0 source:TEXT:1::0 "
              "imported_at:TEXT:1:datetime('now'):0 training_load:REAL:0::0 avg_hr:REAL:0::0 "
              "max_hr:REAL:0::0 hr_zones_json:TEXT:0::0)\n"
              "setting(key:TEXT:0::1 value:TEXT:1::0)\n"
              "plan(id:INTEGER:0::1 name:TEXT:1::0 commute_km_per_week:REAL:1:0:0)\n"
              "race(id:TEXT:0::1 plan_id:INTEGER:1::0 name:TEXT:1::0 date:TEXT:1::0 lane:TEXT:1::0 "
              "distance_m:REAL:0::0 priority:TEXT:1::0 tentative:INTEGER:0::0 result_time_s:REAL:0::0)\n"
              "goal(id:TEXT:0::1 plan_id:INTEGER:1::0 kind:TEXT:1::0 data_json:TEXT:1::0)\n"
              "block(id:TEXT:0::1 plan_id:INTEGER:1::0 lane:TEXT:1::0 kind:TEXT:1::0 name:TEXT:1::0 "
              "start_week:TEXT:1::0 weeks:INTEGER:1::0 start_km:REAL:1::0 peak_km:REAL:1::0 "
              "cutback_every:INTEGER:0::0 cutback_factor:REAL:1::0 overrides_json:TEXT:1:'{}':0 "
              "notes:TEXT:0::0 focus_json:TEXT:0::0 runs_per_week:INTEGER:0::0 "
              "cutback_weeks_json:TEXT:0::0)\n"
              "commute_exception(plan_id:INTEGER:1::1 week_start:TEXT:1::2 km:REAL:1::0)\n"
              "week_edit(plan_id:INTEGER:1::1 week_start:TEXT:1::2 data_json:TEXT:1::0)\n"
              "fitness_test(id:TEXT:0::1 date:TEXT:1::0 distance_m:REAL:1::0 duration_s:REAL:1::0 "
              "avg_hr_last20:REAL:0::0 notes:TEXT:0::0)\n"
              "ignored_finding(plan_id:INTEGER:1::1 finding_id:TEXT:1::2 "
              "ignored_at:TEXT:1:datetime('now'):0)\n"
              "daily_health(date:TEXT:0::1 resting_hr:REAL:0::0 hrv_night:REAL:0::0 hrv_weekly:REAL:0::0 "
              "hrv_status:TEXT:0::0 hrv_low:REAL:0::0 hrv_high:REAL:0::0 sleep_s:REAL:0::0 "
              "sleep_score:REAL:0::0 body_battery_max:REAL:0::0 body_battery_min:REAL:0::0 "
              "stress_avg:REAL:0::0 updated_at:TEXT:1:datetime('now'):0)\n"
              "activity_metrics(activity_id:TEXT:0::1 version:INTEGER:1::0 json:TEXT:1::0 "
              "computed_at:TEXT:1:datetime('now'):0)\n"
              "index activity_start ON activity\n"
              "index activity_start_day ON activity\n"
              "index block_plan_start ON block\n");
    // A file goes through every migration: what one added for a while and a later one removed is gone.
    EXPECT_EQ(single(conn, "SELECT '' || count(*) FROM sqlite_master WHERE type = 'trigger'"), "0");
}

TEST(Schema, EveryOlderVersionMigratesToTheCurrentLayoutKeepingItsRows) {
    TempDir fresh_dir;
    // A new file serves as the reference. The test above spells out its layout, so here equality
    // is enough to show that each older file ends in the same place.
    auto fresh = open_file(fresh_dir / "fresh.sqlite3");
    const std::string expected_layout = layout(fresh);

    // Needs one fixture for each version, v1.sql to v9.sql. The limit is a fixed number, so a
    // later version is covered only when a fixture is added and the limit raised.
    for (int version = 1; version <= 9; ++version) {
        SCOPED_TRACE(fmt::format("fixture v{}", version));
        TempDir dir;
        const auto path = dir / "paceloom.sqlite3";
        {
            // The raw connection writes the old schema as it stands. Its block ends before
            // open_file, so the migrations meet a finished file, as they would at a program start.
            auto raw = sqlite::Connection::open(path.string()).value();
            must_exec(raw, testing::read_text_file(
                               fmt::format("{}/schema/v{}.sql", PACELOOM_TEST_FIXTURES, version)));
        }
        auto conn = open_file(path);
        EXPECT_EQ(user_version(conn), db::kSchemaVersion);
        EXPECT_EQ(layout(conn), expected_layout);
        // The coalesce keeps a NULL training_load from turning the joined text into NULL. Its
        // "null" shows that migrating makes up no load for an existing activity.
        EXPECT_EQ(single(conn, "SELECT name || '|' || distance_m || '|' || is_commute || '|' || tags_json || "
                               "'|' || coalesce(training_load, 'null') FROM activity"),
                  "Morning Run|10000.0|1|[\"easy\"]|null");
        EXPECT_EQ(single(conn, "SELECT value FROM setting WHERE key = 'theme'"), "dark");
        // The fixtures from version 2 on carry 42.5 for the plan. For version 1 the expected value
        // is the 0.0 that a new file has.
        const std::string commute = version >= 2 ? "42.5" : "0.0";
        EXPECT_EQ(single(conn, "SELECT '' || commute_km_per_week FROM plan WHERE id = 1"), commute);
        if (version >= 2) {
            EXPECT_EQ(single(conn, "SELECT name || '|' || coalesce(result_time_s, 'null') FROM race"),
                      "City Marathon|null");
            EXPECT_EQ(single(conn, "SELECT name || '|' || coalesce(runs_per_week, 'null') FROM block"),
                      "Base|null");
        }
        if (version >= 3) {
            EXPECT_EQ(single(conn, "SELECT '' || avg_hr_last20 FROM fitness_test"), "168.0");
        }
        if (version >= 8) {
            EXPECT_EQ(single(conn, "SELECT json FROM activity_metrics"), "{\"best\": [1, 2]}");
        }
    }
}

TEST(Schema, OpeningTwiceChangesNothing) {
    TempDir dir;
    const auto path = dir / "paceloom.sqlite3";
    std::string first;
    {
        auto conn = open_file(path);
        // The row shows that the second opening does not empty a table, which the layout alone
        // could not tell.
        must_exec(conn, "INSERT INTO setting VALUES ('k', 'v')");
        first = layout(conn) + single(conn, "SELECT group_concat(key || value) FROM setting");
    }
    auto conn = open_file(path);
    EXPECT_EQ(layout(conn) + single(conn, "SELECT group_concat(key || value) FROM setting"), first);
    // The plan row is put in when a file is created. A second one here would mean that opening
    // adds it each time.
    EXPECT_EQ(single(conn, "SELECT '' || count(*) FROM plan"), "1");
}

TEST(Schema, AFileOpenedReadOnlyIsRefusedWithAPlainReason) {
    TempDir dir;
    // SQLite creates no file in read-only mode, so an ordinary opening has to make it first.
    const auto path = dir / "paceloom.sqlite3";
    { open_file(path); }
    // What SQLite does with a file the user may not write (which the tests, run as any user, cannot make).
    auto conn = db::open(fmt::format("file:{}?mode=ro", path.string()));
    ASSERT_FALSE(conn.ok());
    EXPECT_EQ(conn.error(), "the file is read-only for you, so nothing could be saved");
}

TEST(Schema, CurrentOrNewerVersionRunsNoMigration) {
    // The version is set on a file without any table, so whatever a migration made would show in
    // the count below. A newer version is accepted, not refused, and its number is not lowered.
    for (int version : {db::kSchemaVersion, db::kSchemaVersion + 1}) {
        SCOPED_TRACE(version);
        TempDir dir;
        const auto path = dir / "paceloom.sqlite3";
        {
            auto raw = sqlite::Connection::open(path.string()).value();
            must_exec(raw, fmt::format("PRAGMA user_version = {}", version));
        }
        auto conn = open_file(path);
        EXPECT_EQ(user_version(conn), version);
        // Zero covers the index made at opening as well: without an activity table it has nothing
        // to stand on and must not make the opening fail.
        EXPECT_EQ(single(conn, "SELECT '' || count(*) FROM sqlite_master"), "0");
    }
}

// The start-time index is made at opening, not by a migration: other programs read version 10 still.
TEST(Schema, StartTimeIndexIsAddedToAFileWithoutItAndTakesAnyStart) {
    TempDir dir;
    const auto path = dir / "paceloom.sqlite3";
    {
        auto conn = open_file(path);
        // Gives a file at the current version without the index. No migration runs on it any more,
        // so only the step at opening can bring the index back.
        must_exec(conn, "DROP INDEX activity_start_day");
        // SQLite's date functions read 'now' in any letter case as the current time. Such rows,
        // stored before the index exists, must not stop it from being made.
        must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES "
                        "('a', 'now', 'Run', 'n', 'f'), ('b', 'NOW', 'Run', 'n', 'f'), "
                        "('c', '2025-01-01T08:00:00', 'Run', 'n', 'f')");
    }
    auto conn = open_file(path);
    EXPECT_EQ(user_version(conn), db::kSchemaVersion);
    EXPECT_EQ(single(conn, "SELECT '' || count(*) FROM sqlite_master WHERE name = 'activity_start_day'"), "1");
    // SQLite refuses a clock-dependent value inside an index: such starts stay out of it.
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES "
                    "('d', 'Now', 'Run', 'n', 'f')");
    // Three rows from before and the one with 'Now' make four, so the insert was accepted with the
    // index in place.
    EXPECT_EQ(single(conn, "SELECT '' || count(*) FROM activity"), "4");
}

TEST(Schema, FailedMigrationLeavesThePreviousVersionWhole) {
    TempDir dir;
    const auto path = dir / "paceloom.sqlite3";
    {
        auto raw = sqlite::Connection::open(path.string()).value();
        must_exec(raw, testing::read_text_file(fmt::format("{}/schema/v5.sql", PACELOOM_TEST_FIXTURES)));
        // A column of migration 6 that already exists makes that migration fail part-way.
        must_exec(raw, "ALTER TABLE activity ADD COLUMN max_hr REAL");
    }
    auto failed = db::open(path.string());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "duplicate column name: max_hr");

    // Looks through a raw connection, because db::open would try the migration again and fail as
    // before.
    auto raw = sqlite::Connection::open(path.string()).value();
    EXPECT_EQ(user_version(raw), 5);
    // In the table layout training_load stands before max_hr. That it is absent, and the version
    // still 5, shows that a migration's steps and its version number are kept or undone together.
    EXPECT_EQ(single(raw, "SELECT '' || count(*) FROM pragma_table_info('activity') WHERE name = 'training_load'"),
              "0");
}

TEST(Schema, PlanReferencesAreEnforced) {
    auto conn = testing::migrated_memory_db();
    // The only plan row has id 1, so plan 2 points nowhere. The statements fill all required
    // columns, which leaves the foreign key as the only ground for refusal. SQLite checks foreign
    // keys only on connections where this is switched on, so the test covers that setting too.
    const std::vector<std::string> orphans = {
        "INSERT INTO race (id, plan_id, name, date, lane, priority) VALUES ('r', 2, 'x', '2025-01-01', 'run', 'A')",
        "INSERT INTO goal VALUES ('g', 2, 'race', '{}')",
        "INSERT INTO block (id, plan_id, lane, kind, name, start_week, weeks, start_km, peak_km, cutback_factor) "
        "VALUES ('b', 2, 'run', 'base', 'B', '2025-01-06', 4, 10, 20, 0.7)",
        "INSERT INTO commute_exception VALUES (2, '2025-01-06', 0)",
        "INSERT INTO week_edit VALUES (2, '2025-01-06', '{}')",
        "INSERT INTO ignored_finding (plan_id, finding_id) VALUES (2, 'f')"};
    for (const auto& sql : orphans) {
        SCOPED_TRACE(sql);
        auto status = conn.exec(sql);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error(), "FOREIGN KEY constraint failed");
    }
}

// Leaves exactly one row in each table of kTables. The plan row is updated, not inserted: it must
// be there already, since the rows that refer to plan 1 depend on it.
const char* kFullStore = R"sql(
INSERT INTO activity (id, start_local, sport_type, name, source) VALUES ('a', '2025-01-01T08:00:00', 'Run', 'A', 'file');
INSERT INTO setting VALUES ('plan_seeded', '1');
UPDATE plan SET commute_km_per_week = 30, name = 'Season 2025';
INSERT INTO race (id, plan_id, name, date, lane, priority) VALUES ('r', 1, 'R', '2025-05-04', 'run', 'A');
INSERT INTO goal VALUES ('g', 1, 'race', '{}');
INSERT INTO block (id, plan_id, lane, kind, name, start_week, weeks, start_km, peak_km, cutback_factor)
  VALUES ('b', 1, 'run', 'base', 'B', '2025-01-06', 4, 10, 20, 0.7);
INSERT INTO commute_exception VALUES (1, '2025-01-06', 0);
INSERT INTO week_edit VALUES (1, '2025-01-06', '{}');
INSERT INTO fitness_test (id, date, distance_m, duration_s) VALUES ('t', '2025-01-02', 5000, 1200);
INSERT INTO ignored_finding (plan_id, finding_id) VALUES (1, 'f');
INSERT INTO daily_health (date) VALUES ('2025-01-01');
INSERT INTO activity_metrics (activity_id, version, json) VALUES ('a', 1, '{}');
)sql";

// Each number is followed by a space, the last one too, so the expected text ends in a space.
std::string row_counts(sqlite::Connection& conn) {
    std::string out;
    for (const auto& table : kTables) out += single(conn, "SELECT '' || count(*) FROM " + table) + " ";
    return out;
}

TEST(Schema, ResetEmptiesEverythingButThePlanRow) {
    auto conn = testing::migrated_memory_db();
    must_exec(conn, kFullStore);
    ASSERT_TRUE(db::reset_all(conn).ok());
    // The 1 in third place is plan, the third entry of kTables.
    EXPECT_EQ(row_counts(conn), "0 0 1 0 0 0 0 0 0 0 0 0 ");
    // The plan keeps its name while its commute distance goes from 30 back to 0, so the reset
    // updates this row and does not replace it.
    EXPECT_EQ(single(conn, "SELECT name || '|' || commute_km_per_week FROM plan"), "Season 2025|0.0");
    EXPECT_EQ(user_version(conn), db::kSchemaVersion);
}

TEST(Schema, FailedResetChangesNoTable) {
    auto conn = testing::migrated_memory_db();
    must_exec(conn, kFullStore);
    // The race row refuses to be deleted, which stops the reset part-way. RAISE(ABORT) undoes only
    // the statement that hit it, so tables emptied before it come back only if the whole reset
    // runs in one transaction.
    must_exec(conn, "CREATE TRIGGER keep_races BEFORE DELETE ON race BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const std::string before = row_counts(conn);
    auto status = db::reset_all(conn);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "kept");
    EXPECT_EQ(row_counts(conn), before);
    // The counts cannot show a changed plan row, so the value set by kFullStore is checked by
    // itself.
    EXPECT_EQ(single(conn, "SELECT '' || commute_km_per_week FROM plan"), "30.0");
}

}  // namespace
}  // namespace paceloom
