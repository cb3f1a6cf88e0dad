/*
 * Writes a downloaded batch into the activity table and folds rows of other sources into the
 * Garmin rows that record the same activity. For each entry, store maps it, looks up whether its
 * id is known and upserts it; the lookup must come before the write, because it decides which
 * counter grows and whether a commute is guessed. Once the batch is written, merge_strava pairs
 * twins across the whole table, and only then is the transaction committed. An entry that cannot
 * be mapped is merely listed as skipped, while a failing statement ends the batch.
 */
#include "garmin/store.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "common/calendar.h"
#include "db/activities.h"
#include "garmin/mapping.h"
#include "json/writer.h"

namespace paceloom::garmin {

namespace {

// Inclusive: a ride of exactly 16500 m can still be a commute.
constexpr double kCommuteMaxMetres = 16500.0;
// Ten minutes, 10 * 60 * 1000, also inclusive.
constexpr std::int64_t kTwinMillis = 600'000;
// 24 * 60 * 60 * 1000, which turns a difference in Julian days into milliseconds.
constexpr double kMillisPerDay = 86'400'000.0;

// Relative effort, the commute flag and tags are left out of the update: what the first store (or a merged
// twin) gave them survives every later sync.
constexpr std::string_view kUpsert =
    "INSERT INTO activity (id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
    "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, is_commute, "
    "is_trainer, tags_json, source, training_load, avg_hr, max_hr, hr_zones_json) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, NULL, ?12, ?13, ?14, NULL, 'garmin', ?15, ?16, "
    "?17, ?18) "
    "ON CONFLICT(id) DO UPDATE SET start_local=excluded.start_local, sport_type=excluded.sport_type, "
    "name=excluded.name, distance_m=excluded.distance_m, moving_time_s=excluded.moving_time_s, "
    "elapsed_time_s=excluded.elapsed_time_s, elevation_gain_m=excluded.elevation_gain_m, "
    "avg_speed_mps=excluded.avg_speed_mps, max_speed_mps=excluded.max_speed_mps, "
    "avg_cadence=excluded.avg_cadence, calories=excluded.calories, is_trainer=excluded.is_trainer, "
    "training_load=excluded.training_load, avg_hr=excluded.avg_hr, max_hr=excluded.max_hr, "
    "hr_zones_json=excluded.hr_zones_json, source='garmin', imported_at=datetime('now')";

// A failing existence query counts as "not stored": the upsert still writes the row correctly.
bool stored_before(sqlite::Statement& exists, const std::string& id) {
    if (!exists.reset().ok()) return false;
    exists.bind(1, std::string_view(id));
    auto row = exists.step();
    // The reset below ends the read, so the lookup is not left open on a row while the upsert
    // writes to the same table.
    const bool found = row.ok() && row.value();
    (void)exists.reset();
    return found;
}

// The bind numbers follow the ?N marks in kUpsert, not the column positions: relative_effort,
// tags_json and source are literals there, so calories, the 13th column, is ?12. A new column
// means renumbering both places. The commute value takes effect only when the row is inserted, as
// the conflict branch does not name is_commute.
Status upsert(sqlite::Statement& st, const db::ActivityRow& row, std::optional<bool> commute) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, and this one
    // is reused for the whole batch.
    auto reset = st.reset();
    if (!reset.ok()) return reset;
    // Stays empty, and the column NULL, when the row has no zones. Declared out here so that the
    // text lives until run has finished.
    std::optional<std::string> zones;
    if (row.hr_zones_s) zones = db::zones_to_column(*row.hr_zones_s);
    st.bind(1, std::string_view(row.id))
        .bind(2, std::string_view(row.start_local))
        .bind(3, std::string_view(row.sport_type))
        .bind(4, std::string_view(row.name))
        .bind(5, row.distance_m)
        .bind(6, row.moving_time_s)
        .bind(7, row.elapsed_time_s)
        .bind(8, row.elevation_gain_m)
        .bind(9, row.avg_speed_mps)
        .bind(10, row.max_speed_mps)
        .bind(11, row.avg_cadence)
        .bind(12, row.calories)
        .bind(13, db::flag_column(commute))
        .bind(14, db::flag_column(row.is_trainer))
        .bind(15, row.training_load)
        .bind(16, row.avg_hr)
        .bind(17, row.max_hr)
        .bind(18, zones);
    return st.run();
}

Status store_entry(sqlite::Statement& exists, sqlite::Statement& write, const db::ActivityRow& row,
                   SyncSummary& summary) {
    // If the lookup fails for a stored row, the row is counted as inserted and a guess is made,
    // but the conflict branch still keeps the stored commute flag.
    const bool known = stored_before(exists, row.id);
    std::optional<bool> commute;
    if (!known) commute = guess_commute(row.sport_type, row.start_local, row.distance_m);
    auto written = upsert(write, row, commute);
    if (!written.ok()) return written;
    ++(known ? summary.updated : summary.inserted);
    // Comparing text compares times here, because the year comes first and the smaller units
    // follow. Updated rows count as well as inserted ones.
    if (!summary.newest || row.start_local > *summary.newest) summary.newest = row.start_local;
    return {};
}

struct Candidate {
    std::string id;
    bool garmin = false;
    double julian_day = 0;
    std::string sport_type;
};

// Reads the whole table, not just the current batch. Rows whose start SQLite cannot read as a date
// are left out, so they neither claim a twin nor become one.
Result<std::vector<Candidate>> twin_candidates(sqlite::Connection& conn) {
    // Table order (rowid) decides which twin claims a Garmin activity first.
    auto stmt = conn.prepare(
        "SELECT id, source = 'garmin', julianday(start_local), sport_type FROM activity "
        "WHERE julianday(start_local) IS NOT NULL ORDER BY rowid");
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    std::vector<Candidate> candidates;
    for (;;) {
        auto row = st.step();
        if (!row.ok()) return row.failure();
        if (!row.value()) return candidates;
        Candidate c;
        std::optional<std::int64_t> garmin;
        FirstError first;
        first.take(st.text(0), c.id);
        first.take(st.optional_integer(1), garmin);
        first.take(st.real(2), c.julian_day);
        first.take(st.text(3), c.sport_type);
        if (first.failed()) return first.error();
        // The comparison in the query yields NULL for a row without a source; such a row counts as
        // not Garmin's.
        c.garmin = garmin.value_or(0) != 0;
        candidates.push_back(std::move(c));
    }
}

// Julian days carry float noise (starts 10 minutes apart come out 600.0000045 s apart), while SQLite's
// times are whole milliseconds: distances are compared in those, so 600 s counts as within and equal
// distances are equal.
std::int64_t millis_apart(const Candidate& a, const Candidate& b) {
    // A gap of 600000.0045 ms rounds to 600000, which is not above kTwinMillis, so the pair still
    // matches.
    return std::llround(std::fabs(a.julian_day - b.julian_day) * kMillisPerDay);
}

// The closest unclaimed Garmin activity of the same sport family within 600 s; of equally close ones the
// earlier in the list. A walk that starts beside a run is another activity, never its twin.
const Candidate* closest_garmin(const std::vector<const Candidate*>& garmin, const Candidate& other,
                                const std::unordered_set<std::string>& claimed) {
    const Candidate* match = nullptr;
    std::int64_t best = 0;
    for (const Candidate* g : garmin) {
        // A Garmin activity takes in at most one twin per merge.
        if (claimed.contains(g->id)) continue;
        if (sport_family(g->sport_type) != sport_family(other.sport_type)) continue;
        const std::int64_t distance = millis_apart(*g, other);
        if (distance > kTwinMillis) continue;
        // Strictly less, so a tie keeps the earlier one: for a start at 08:05, Garmin rides at
        // 08:00 and 08:10 are both 300000 ms away and the 08:00 one wins.
        if (match == nullptr || distance < best) {
            match = g;
            best = distance;
        }
    }
    return match;
}

// Statements of the merge, prepared once: the Garmin row takes over what it lacks, then the twin goes.
struct TwinStatements {
    sqlite::Statement update;
    sqlite::Statement remove;
};

Result<TwinStatements> prepare_twin_statements(sqlite::Connection& conn) {
    // ?1 is the Garmin row, ?2 its twin. Effort and tags only fill gaps, but for the commute flag
    // the twin's value goes first, because the Garmin row may hold a mere guess: guess 1 and twin
    // 0 give 0, and a twin with NULL leaves the guess.
    auto update = conn.prepare(
        "UPDATE activity SET "
        "relative_effort = COALESCE(relative_effort, (SELECT relative_effort FROM activity WHERE id = ?2)), "
        "is_commute = COALESCE((SELECT is_commute FROM activity WHERE id = ?2), is_commute), "
        "tags_json = COALESCE(tags_json, (SELECT tags_json FROM activity WHERE id = ?2)) "
        "WHERE id = ?1");
    if (!update.ok()) return update.failure();
    auto remove = conn.prepare("DELETE FROM activity WHERE id = ?1");
    if (!remove.ok()) return remove.failure();
    return TwinStatements{std::move(update).value(), std::move(remove).value()};
}

// The update must run before the delete, since its subqueries read the values from the twin's row.
Status fold_twin(TwinStatements& st, const std::string& other_id, const std::string& garmin_id) {
    auto reset = st.update.reset();
    if (!reset.ok()) return reset;
    auto updated = st.update.bind(1, std::string_view(garmin_id)).bind(2, std::string_view(other_id)).run();
    if (!updated.ok()) return updated;
    reset = st.remove.reset();
    if (!reset.ok()) return reset;
    return st.remove.bind(1, std::string_view(other_id)).run();
}

}  // namespace

bool guess_commute(const std::string& sport_type, const std::string& start_local,
                   const std::optional<double>& distance_m) {
    // A missing distance means no commute. The sport must be exactly "Ride"; other members of the
    // ride family do not qualify.
    if (sport_type != "Ride" || !distance_m || *distance_m > kCommuteMaxMetres) return false;
    // The first ten characters are the date, as in "2024-05-01"; a date that cannot be read gives
    // false.
    auto days = plan_db::days_from_civil(std::string_view(start_local).substr(0, 10));
    return days && calendar::weekday(*days) < 5;
}

// Plans all pairs in memory before changing a row. Despite the name, any source other than Garmin
// takes part.
Result<std::int64_t> merge_strava(sqlite::Connection& conn) {
    auto candidates = twin_candidates(conn);
    if (!candidates.ok()) return candidates.failure();
    // These pointers lead into the candidates vector, which must not grow or move while they are
    // in use.
    std::vector<const Candidate*> garmin;
    for (const auto& c : candidates.value()) {
        if (c.garmin) garmin.push_back(&c);
    }
    // Sorted by start so that a tie in closest_garmin goes to the earlier activity; equal starts
    // keep their table order.
    std::stable_sort(garmin.begin(), garmin.end(),
                     [](const Candidate* a, const Candidate* b) { return a->julian_day < b->julian_day; });

    std::unordered_set<std::string> claimed;
    std::vector<std::pair<std::string, std::string>> pairs;
    // First come, first served in table order: with one Garmin run at 08:00, a run at 08:06 stored
    // earlier claims it, and one at 08:00 stored later stays unmerged.
    for (const auto& other : candidates.value()) {
        if (other.garmin) continue;
        const Candidate* match = closest_garmin(garmin, other, claimed);
        if (match == nullptr) continue;
        claimed.insert(match->id);
        pairs.emplace_back(other.id, match->id);
    }
    if (pairs.empty()) return 0;
    auto statements = prepare_twin_statements(conn);
    if (!statements.ok()) return statements.failure();
    for (const auto& [other_id, garmin_id] : pairs) {
        auto folded = fold_twin(statements.value(), other_id, garmin_id);
        if (!folded.ok()) return folded.failure();
    }
    return static_cast<std::int64_t>(pairs.size());
}

Result<SyncSummary> store(sqlite::Connection& conn, const std::vector<json::Json>& entries) {
    SyncSummary summary;
    {
        // Declared before the statements, so on an early return they are destroyed first and the
        // transaction after them.
        auto tx = sqlite::Transaction::begin(conn);
        if (!tx.ok()) return tx.failure();
        auto exists = conn.prepare("SELECT 1 FROM activity WHERE id = ?1");
        if (!exists.ok()) return exists.failure();
        auto write = conn.prepare(kUpsert);
        if (!write.ok()) return write.failure();
        for (const auto& entry : entries) {
            auto row = map_activity(entry);
            if (!row.ok()) {
                summary.skipped.push_back(row.error());
                continue;
            }
            auto stored = store_entry(exists.value(), write.value(), row.value(), summary);
            if (!stored.ok()) return stored.failure();
        }
        // Runs after the last upsert so that the new Garmin rows can be matched, and before the
        // commit so that a failed merge undoes the batch too.
        auto merged = merge_strava(conn);
        if (!merged.ok()) return merged.failure();
        summary.strava_merged = merged.value();
        auto committed = tx.value().commit();
        if (!committed.ok()) return committed.failure();
    }
    // Counted after the merge, so deleted twins are no longer in the total.
    auto total = db::count_activities(conn);
    if (!total.ok()) return total.failure();
    summary.total_in_db = total.value();
    // Includes skipped entries: 10 entries with 1 skipped give 10 here, while inserted and updated
    // add up to 9.
    summary.fetched = static_cast<std::int64_t>(entries.size());
    return summary;
}

std::string summary_json(const SyncSummary& s) {
    json::Json out;
    out["fetched"] = s.fetched;
    out["inserted"] = s.inserted;
    out["updated"] = s.updated;
    out["stravaMerged"] = s.strava_merged;
    out["totalInDb"] = s.total_in_db;
    // Null when no entry of the batch was stored.
    out["newest"] = s.newest ? json::Json(*s.newest) : json::Json(nullptr);
    out["healthDays"] = s.health_days;
    out["healthError"] = s.health_error ? json::Json(*s.health_error) : json::Json(nullptr);
    out["skipped"] = s.skipped;
    return json::dump(out);
}

}  // namespace paceloom::garmin
