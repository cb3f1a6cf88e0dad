#include "db/schema.h"

#include <array>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

namespace paceloom::db {

namespace {

// Migration N is kMigrations[N - 1]. Columns keep their original declaration; later columns are added by
// ALTER TABLE in migration order, so a file of any version ends with the same table layout.
constexpr std::array<std::string_view, kSchemaVersion> kMigrations = {
    // 1
    R"sql(
CREATE TABLE IF NOT EXISTS activity (
  id TEXT PRIMARY KEY,
  start_local TEXT NOT NULL,
  sport_type TEXT NOT NULL,
  name TEXT NOT NULL,
  distance_m REAL,
  moving_time_s REAL,
  elapsed_time_s REAL,
  elevation_gain_m REAL,
  avg_speed_mps REAL,
  max_speed_mps REAL,
  avg_cadence REAL,
  relative_effort REAL,
  calories REAL,
  is_commute INTEGER,
  is_trainer INTEGER,
  tags_json TEXT,
  source TEXT NOT NULL,
  imported_at TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS activity_start ON activity(start_local);
CREATE TABLE IF NOT EXISTS setting (key TEXT PRIMARY KEY, value TEXT NOT NULL);
)sql",
    // 2
    R"sql(
CREATE TABLE IF NOT EXISTS plan (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  commute_km_per_week REAL NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO plan (id, name, commute_km_per_week) VALUES (1, 'My plan', 0);
CREATE TABLE IF NOT EXISTS race (
  id TEXT PRIMARY KEY,
  plan_id INTEGER NOT NULL REFERENCES plan(id),
  name TEXT NOT NULL,
  date TEXT NOT NULL,
  lane TEXT NOT NULL,
  distance_m REAL,
  priority TEXT NOT NULL,
  tentative INTEGER
);
CREATE TABLE IF NOT EXISTS goal (
  id TEXT PRIMARY KEY,
  plan_id INTEGER NOT NULL REFERENCES plan(id),
  kind TEXT NOT NULL,
  data_json TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS block (
  id TEXT PRIMARY KEY,
  plan_id INTEGER NOT NULL REFERENCES plan(id),
  lane TEXT NOT NULL,
  kind TEXT NOT NULL,
  name TEXT NOT NULL,
  start_week TEXT NOT NULL,
  weeks INTEGER NOT NULL,
  start_km REAL NOT NULL,
  peak_km REAL NOT NULL,
  cutback_every INTEGER,
  cutback_factor REAL NOT NULL,
  overrides_json TEXT NOT NULL DEFAULT '{}',
  notes TEXT
);
CREATE INDEX IF NOT EXISTS block_plan_start ON block(plan_id, start_week);
CREATE TABLE IF NOT EXISTS commute_exception (
  plan_id INTEGER NOT NULL REFERENCES plan(id),
  week_start TEXT NOT NULL,
  km REAL NOT NULL,
  PRIMARY KEY (plan_id, week_start)
);
)sql",
    // 3
    R"sql(
CREATE TABLE IF NOT EXISTS week_edit (
  plan_id INTEGER NOT NULL REFERENCES plan(id),
  week_start TEXT NOT NULL,
  data_json TEXT NOT NULL,
  PRIMARY KEY (plan_id, week_start)
);
CREATE TABLE IF NOT EXISTS fitness_test (
  id TEXT PRIMARY KEY,
  date TEXT NOT NULL,
  distance_m REAL NOT NULL,
  duration_s REAL NOT NULL,
  avg_hr_last20 REAL,
  notes TEXT
);
CREATE TABLE IF NOT EXISTS ignored_finding (
  plan_id INTEGER NOT NULL REFERENCES plan(id),
  finding_id TEXT NOT NULL,
  ignored_at TEXT NOT NULL DEFAULT (datetime('now')),
  PRIMARY KEY (plan_id, finding_id)
);
)sql",
    // 4
    "ALTER TABLE race ADD COLUMN result_time_s REAL;",
    // 5
    "ALTER TABLE block ADD COLUMN focus_json TEXT;",
    // 6
    R"sql(
ALTER TABLE activity ADD COLUMN training_load REAL;
ALTER TABLE activity ADD COLUMN avg_hr REAL;
ALTER TABLE activity ADD COLUMN max_hr REAL;
ALTER TABLE activity ADD COLUMN hr_zones_json TEXT;
)sql",
    // 7
    R"sql(
CREATE TABLE IF NOT EXISTS daily_health (
  date TEXT PRIMARY KEY,
  resting_hr REAL,
  hrv_night REAL,
  hrv_weekly REAL,
  hrv_status TEXT,
  hrv_low REAL,
  hrv_high REAL,
  sleep_s REAL,
  sleep_score REAL,
  body_battery_max REAL,
  body_battery_min REAL,
  stress_avg REAL,
  updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql",
    // 8
    R"sql(
CREATE TABLE IF NOT EXISTS activity_metrics (
  activity_id TEXT PRIMARY KEY,
  version INTEGER NOT NULL,
  json TEXT NOT NULL,
  computed_at TEXT NOT NULL DEFAULT (datetime('now'))
);
)sql",
    // 9
    "ALTER TABLE block ADD COLUMN runs_per_week INTEGER;",
    // 10
    "ALTER TABLE block ADD COLUMN cutback_weeks_json TEXT;",
    // 11
    R"sql(
CREATE TABLE IF NOT EXISTS store_generation (id INTEGER PRIMARY KEY CHECK (id = 1), value INTEGER NOT NULL);
INSERT OR IGNORE INTO store_generation (id, value) VALUES (1, 0);
CREATE TRIGGER IF NOT EXISTS activity_insert_moves_generation AFTER INSERT ON activity BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS activity_update_moves_generation AFTER UPDATE ON activity BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS activity_delete_moves_generation AFTER DELETE ON activity BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS setting_insert_moves_generation AFTER INSERT ON setting BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS setting_update_moves_generation AFTER UPDATE ON setting BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS setting_delete_moves_generation AFTER DELETE ON setting BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS plan_insert_moves_generation AFTER INSERT ON plan BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS plan_update_moves_generation AFTER UPDATE ON plan BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS plan_delete_moves_generation AFTER DELETE ON plan BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS race_insert_moves_generation AFTER INSERT ON race BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS race_update_moves_generation AFTER UPDATE ON race BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS race_delete_moves_generation AFTER DELETE ON race BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS goal_insert_moves_generation AFTER INSERT ON goal BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS goal_update_moves_generation AFTER UPDATE ON goal BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS goal_delete_moves_generation AFTER DELETE ON goal BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS block_insert_moves_generation AFTER INSERT ON block BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS block_update_moves_generation AFTER UPDATE ON block BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS block_delete_moves_generation AFTER DELETE ON block BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS commute_exception_insert_moves_generation AFTER INSERT ON commute_exception BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS commute_exception_update_moves_generation AFTER UPDATE ON commute_exception BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS commute_exception_delete_moves_generation AFTER DELETE ON commute_exception BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS week_edit_insert_moves_generation AFTER INSERT ON week_edit BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS week_edit_update_moves_generation AFTER UPDATE ON week_edit BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS week_edit_delete_moves_generation AFTER DELETE ON week_edit BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS fitness_test_insert_moves_generation AFTER INSERT ON fitness_test BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS fitness_test_update_moves_generation AFTER UPDATE ON fitness_test BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS fitness_test_delete_moves_generation AFTER DELETE ON fitness_test BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS ignored_finding_insert_moves_generation AFTER INSERT ON ignored_finding BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS ignored_finding_update_moves_generation AFTER UPDATE ON ignored_finding BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS ignored_finding_delete_moves_generation AFTER DELETE ON ignored_finding BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS daily_health_insert_moves_generation AFTER INSERT ON daily_health BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS daily_health_update_moves_generation AFTER UPDATE ON daily_health BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
CREATE TRIGGER IF NOT EXISTS daily_health_delete_moves_generation AFTER DELETE ON daily_health BEGIN UPDATE store_generation SET value = random() & 9007199254740991; END;
)sql",
    // 12: the store's generation served a copy of the page's first screen kept between starts, which is
    // no longer kept; its triggers would otherwise go on writing with every change.
    R"sql(
DROP TRIGGER IF EXISTS activity_insert_moves_generation;
DROP TRIGGER IF EXISTS activity_update_moves_generation;
DROP TRIGGER IF EXISTS activity_delete_moves_generation;
DROP TRIGGER IF EXISTS setting_insert_moves_generation;
DROP TRIGGER IF EXISTS setting_update_moves_generation;
DROP TRIGGER IF EXISTS setting_delete_moves_generation;
DROP TRIGGER IF EXISTS plan_insert_moves_generation;
DROP TRIGGER IF EXISTS plan_update_moves_generation;
DROP TRIGGER IF EXISTS plan_delete_moves_generation;
DROP TRIGGER IF EXISTS race_insert_moves_generation;
DROP TRIGGER IF EXISTS race_update_moves_generation;
DROP TRIGGER IF EXISTS race_delete_moves_generation;
DROP TRIGGER IF EXISTS goal_insert_moves_generation;
DROP TRIGGER IF EXISTS goal_update_moves_generation;
DROP TRIGGER IF EXISTS goal_delete_moves_generation;
DROP TRIGGER IF EXISTS block_insert_moves_generation;
DROP TRIGGER IF EXISTS block_update_moves_generation;
DROP TRIGGER IF EXISTS block_delete_moves_generation;
DROP TRIGGER IF EXISTS commute_exception_insert_moves_generation;
DROP TRIGGER IF EXISTS commute_exception_update_moves_generation;
DROP TRIGGER IF EXISTS commute_exception_delete_moves_generation;
DROP TRIGGER IF EXISTS week_edit_insert_moves_generation;
DROP TRIGGER IF EXISTS week_edit_update_moves_generation;
DROP TRIGGER IF EXISTS week_edit_delete_moves_generation;
DROP TRIGGER IF EXISTS fitness_test_insert_moves_generation;
DROP TRIGGER IF EXISTS fitness_test_update_moves_generation;
DROP TRIGGER IF EXISTS fitness_test_delete_moves_generation;
DROP TRIGGER IF EXISTS ignored_finding_insert_moves_generation;
DROP TRIGGER IF EXISTS ignored_finding_update_moves_generation;
DROP TRIGGER IF EXISTS ignored_finding_delete_moves_generation;
DROP TRIGGER IF EXISTS daily_health_insert_moves_generation;
DROP TRIGGER IF EXISTS daily_health_update_moves_generation;
DROP TRIGGER IF EXISTS daily_health_delete_moves_generation;
DROP TABLE IF EXISTS store_generation;
)sql",
};

// Indexes that only serve queries. They change nothing that other programs reading a file of this schema
// version rely on, so they are made whenever a file at the current version is opened, not by a migration.
// activity_start_day serves the import's duplicate search by start time. A start stored as "now" would
// make julianday() read the clock, which SQLite refuses inside an index; rows whose start begins with an
// n (no date does) are therefore left out, and the search names the same condition so it can use the index.
constexpr const char* kQueryIndexes =
    "CREATE INDEX IF NOT EXISTS activity_start_day ON activity(julianday(start_local)) "
    "WHERE start_local NOT LIKE 'n%';";

Result<std::int64_t> user_version(sqlite::Connection& conn) {
    auto stmt = conn.prepare("PRAGMA user_version");
    if (!stmt.ok()) return stmt.failure();
    auto row = stmt.value().step();
    if (!row.ok()) return row.failure();
    return stmt.value().integer(0);
}

// A migration and its version number commit together, so an interrupted start leaves the file at the
// previous version instead of half-migrated (a repeated ADD COLUMN would fail every later start).
Status run_migration(sqlite::Connection& conn, int number) {
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    auto status = conn.exec(std::string(kMigrations[static_cast<std::size_t>(number - 1)]));
    if (!status.ok()) return status;
    status = conn.exec(fmt::format("PRAGMA user_version = {};", number));
    if (!status.ok()) return status;
    return tx.value().commit();
}

// A file of a newer schema is left alone, and so is one that claims this version without its tables.
Status add_query_indexes(sqlite::Connection& conn) {
    auto version = user_version(conn);
    if (!version.ok()) return version.failure();
    if (version.value() != kSchemaVersion) return {};
    auto table = conn.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'activity'");
    if (!table.ok()) return table.failure();
    auto found = table.value().step();
    if (!found.ok()) return found.failure();
    if (!found.value()) return {};
    return conn.exec(kQueryIndexes);
}

}  // namespace

Result<sqlite::Connection> open(const std::string& path) {
    auto conn = sqlite::Connection::open(path);
    if (!conn.ok()) return conn;
    // Every save would fail, one at a time and in SQLite's wording, after a start that looked fine.
    if (conn.value().read_only()) {
        return Error{"the file is read-only for you, so nothing could be saved"};
    }
    auto status = migrate(conn.value());
    if (!status.ok()) return status.failure();
    status = add_query_indexes(conn.value());
    if (!status.ok()) return status.failure();
    return conn;
}

Status migrate(sqlite::Connection& conn) {
    auto version = user_version(conn);
    if (!version.ok()) return version.failure();
    const std::int64_t first = version.value() <= 0 ? 1 : version.value() + 1;
    for (std::int64_t number = first; number <= kSchemaVersion; ++number) {
        auto status = run_migration(conn, static_cast<int>(number));
        if (!status.ok()) return status;
    }
    return {};
}

namespace {

Status empty_tables(sqlite::Connection& conn) {
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    auto status = conn.exec(
        "DELETE FROM activity_metrics;"
        "DELETE FROM daily_health;"
        "DELETE FROM activity;"
        "DELETE FROM week_edit;"
        "DELETE FROM fitness_test;"
        "DELETE FROM ignored_finding;"
        "DELETE FROM commute_exception;"
        "DELETE FROM block;"
        "DELETE FROM goal;"
        "DELETE FROM race;"
        "UPDATE plan SET commute_km_per_week = 0;"
        "DELETE FROM setting;");
    if (!status.ok()) return status;
    return tx.value().commit();
}

Result<std::string> journal_mode(sqlite::Connection& conn) {
    auto stmt = conn.prepare("PRAGMA journal_mode");
    if (!stmt.ok()) return stmt.failure();
    auto row = stmt.value().step();
    if (!row.ok()) return row.failure();
    if (!row.value()) return Error{"no journal mode"};
    return stmt.value().text(0);
}

// On a full disk the rollback journal cannot be written, yet emptying tables only frees pages of the file
// it already has. So the same transaction runs once more with the journal kept in memory (a failing
// statement still rolls back; only a crash in the middle of it could harm the file), and so does the
// VACUUM that hands the freed pages back, since the disk has no room for its journal either.
Status empty_tables_without_journal_file(sqlite::Connection& conn) {
    auto mode = journal_mode(conn);
    if (!mode.ok()) return mode.failure();
    if (auto memory = conn.exec("PRAGMA journal_mode = MEMORY;"); !memory.ok()) return memory;
    auto emptied = empty_tables(conn);
    if (emptied.ok()) (void)conn.exec("VACUUM;");
    auto restored = conn.exec(fmt::format("PRAGMA journal_mode = {};", mode.value()));
    if (!emptied.ok()) return emptied;
    return restored;
}

}  // namespace

Status reset_all(sqlite::Connection& conn) {
    if (empty_tables(conn).ok()) {
        // Gives the freed pages back to the file system; should that fail, the file just keeps its size.
        (void)conn.exec("VACUUM;");
        return {};
    }
    return empty_tables_without_journal_file(conn);
}

}  // namespace paceloom::db
