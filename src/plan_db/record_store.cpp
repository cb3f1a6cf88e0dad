// Writing and deleting single plan records and the commute values.
#include <fmt/format.h>

#include "common/calendar.h"
#include "json/writer.h"
#include "plan_db/store.h"
#include "plan_db/validation.h"

namespace paceloom::plan_db {

namespace {

// Shared by both commute setters, so a negative value is refused in the same words wherever it
// comes in.
constexpr std::string_view kNegativeCommute = "commute km must be \u2265 0";

// Widens to the signed 64-bit integer SQLite stores; it holds the whole unsigned range, so
// 4294967295 stays positive. An absent count stays absent instead of turning into 0.
std::optional<std::int64_t> as_integer(const std::optional<std::uint32_t>& count) {
    if (!count) return std::nullopt;
    return static_cast<std::int64_t>(*count);
}

// An absent list stays none, while a list that is present but empty is still written as JSON text,
// so the column can tell the two apart.
std::optional<std::string> list_text(const std::optional<std::vector<std::uint32_t>>& counts) {
    if (!counts) return std::nullopt;
    return json::dump(json::Json(*counts));
}

std::optional<std::string> focus_text(const std::optional<BlockFocus>& focus) {
    if (!focus) return std::nullopt;
    return json::dump(focus->to_json());
}

// Serves the deletes below: the statement must have ?1 as its one parameter. SQLite itself counts
// a DELETE that matches no row as done, not as an error.
Status run(sqlite::Connection& conn, std::string_view sql, std::string_view id) {
    auto stmt = conn.prepare(sql);
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, id).run();
}

}  // namespace

// Validation comes before the statement is even prepared. On a known id the update list leaves out
// plan_id, so a stored race stays with the plan it was first written under, whichever plan_id a
// later call passes.
Status upsert_race(sqlite::Connection& conn, std::int64_t plan_id, const Race& race) {
    if (auto valid = validate_race(race); !valid.ok()) return valid;
    auto stmt = conn.prepare(
        "INSERT INTO race (id, plan_id, name, date, lane, distance_m, priority, tentative, result_time_s)\n"
        "  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)\n"
        "  ON CONFLICT(id) DO UPDATE SET name=excluded.name, date=excluded.date, lane=excluded.lane,\n"
        "  distance_m=excluded.distance_m, priority=excluded.priority, tentative=excluded.tentative,\n"
        "  result_time_s=excluded.result_time_s");
    if (!stmt.ok()) return stmt.failure();
    // Three states reach the column: none when the race doesn't say, otherwise 1 or 0. Binding a
    // plain bool would merge "not said" with "no".
    std::optional<std::int64_t> tentative;
    if (race.tentative) tentative = *race.tentative ? 1 : 0;
    return stmt.value()
        .bind(1, std::string_view(race.id))
        .bind(2, plan_id)
        .bind(3, std::string_view(race.name))
        .bind(4, std::string_view(race.date))
        .bind(5, std::string_view(race.lane))
        .bind(6, race.distance_m)
        .bind(7, std::string_view(race.priority))
        .bind(8, tentative)
        .bind(9, race.result_time_s)
        .run();
}

// The kind is stored beside the JSON so that race_goal_ids can pick out race goals in SQL before
// it parses any text.
Status upsert_goal(sqlite::Connection& conn, std::int64_t plan_id, const Goal& goal) {
    if (auto valid = validate_goal(goal); !valid.ok()) return valid;
    // ON CONFLICT keeps the row (and its rowid), so an updated goal keeps its place in the list.
    auto stmt = conn.prepare(
        "INSERT INTO goal (id, plan_id, kind, data_json) VALUES (?1, ?2, ?3, ?4)\n"
        "  ON CONFLICT(id) DO UPDATE SET kind=excluded.kind, data_json=excluded.data_json");
    if (!stmt.ok()) return stmt.failure();
    // Keep the binds and run in one expression: the view for ?4 is taken from the result of
    // to_json_text, and a temporary string would be gone once the statement ends.
    return stmt.value()
        .bind(1, std::string_view(goal.id()))
        .bind(2, plan_id)
        .bind(3, goal.kind())
        .bind(4, std::string_view(goal.to_json_text()))
        .run();
}

// A new column has to be added in four places: the column list, VALUES, the DO UPDATE list and the
// binds. Left out of the DO UPDATE list, it would be stored for new blocks but keep its old value
// when a block is edited.
Status upsert_block(sqlite::Connection& conn, std::int64_t plan_id, const Block& block) {
    if (auto valid = validate_block(block); !valid.ok()) return valid;
    auto stmt = conn.prepare(
        "INSERT INTO block (id, plan_id, lane, kind, name, start_week, weeks, start_km, peak_km,\n"
        "  cutback_every, cutback_factor, overrides_json, notes, focus_json, runs_per_week,\n"
        "  cutback_weeks_json)\n"
        "  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)\n"
        "  ON CONFLICT(id) DO UPDATE SET lane=excluded.lane, kind=excluded.kind, name=excluded.name,\n"
        "  start_week=excluded.start_week, weeks=excluded.weeks, start_km=excluded.start_km,\n"
        "  peak_km=excluded.peak_km, cutback_every=excluded.cutback_every,\n"
        "  cutback_factor=excluded.cutback_factor, overrides_json=excluded.overrides_json, "
        "notes=excluded.notes,\n"
        "  focus_json=excluded.focus_json, runs_per_week=excluded.runs_per_week,\n"
        "  cutback_weeks_json=excluded.cutback_weeks_json");
    if (!stmt.ok()) return stmt.failure();
    // A named string, because ?12 is bound as a view and the text must still exist when run
    // executes.
    const std::string overrides = json::dump(km_map_json(block.overrides));
    return stmt.value()
        .bind(1, std::string_view(block.id))
        .bind(2, plan_id)
        .bind(3, std::string_view(block.lane))
        .bind(4, std::string_view(block.kind))
        .bind(5, std::string_view(block.name))
        .bind(6, std::string_view(block.start_week))
        .bind(7, static_cast<std::int64_t>(block.weeks))
        .bind(8, block.start_km)
        .bind(9, block.peak_km)
        .bind(10, as_integer(block.cutback_every))
        .bind(11, block.cutback_factor)
        .bind(12, std::string_view(overrides))
        .bind(13, block.notes)
        .bind(14, focus_text(block.focus))
        .bind(15, as_integer(block.runs_per_week))
        .bind(16, list_text(block.cutback_weeks))
        .run();
}

namespace {

// The ids of the race goals pointing at the race. A row that cannot be read is not the race's goal, and
// a failing scan keeps what it found: deleting the race must not hinge on unrelated broken rows.
std::vector<std::string> race_goal_ids(sqlite::Connection& conn, std::string_view race_id) {
    // The ids are copied out and returned, so the scan has ended before delete_race starts
    // removing rows from the same table.
    std::vector<std::string> ids;
    auto stmt = conn.prepare("SELECT id, data_json FROM goal WHERE kind = 'race'");
    if (!stmt.ok()) return ids;
    auto& st = stmt.value();
    for (;;) {
        auto row = st.step();
        // The end of the rows and a failed step both stop the loop; going on after a failed step
        // could meet the same failure without end.
        if (!row.ok() || !row.value()) return ids;
        auto id = st.text(0);
        auto text = st.text(1);
        if (!id.ok() || !text.ok()) continue;
        auto goal = Goal::from_json_text(text.value());
        if (!goal.ok()) continue;
        // The kind column alone isn't enough: the parsed JSON must hold a race goal too, otherwise
        // get_if gives null and the row is passed over.
        const auto* race_goal = std::get_if<Goal::Race>(&goal.value().data);
        if (race_goal != nullptr && race_goal->race_id == race_id) ids.push_back(id.value());
    }
}

}  // namespace

// Goals go first, and the first failure stops the work with the race still stored. With goals g1
// and g2, a failure on g2 leaves g2 and the race but g1 is already deleted, unless the caller's
// transaction rolls it back.
Status delete_race(sqlite::Connection& conn, std::string_view race_id) {
    for (const auto& goal_id : race_goal_ids(conn, race_id)) {
        if (auto deleted = delete_goal(conn, goal_id); !deleted.ok()) return deleted;
    }
    return run(conn, "DELETE FROM race WHERE id = ?1", race_id);
}

Status delete_goal(sqlite::Connection& conn, std::string_view goal_id) {
    return run(conn, "DELETE FROM goal WHERE id = ?1", goal_id);
}

Status delete_block(sqlite::Connection& conn, std::string_view block_id) {
    return run(conn, "DELETE FROM block WHERE id = ?1", block_id);
}

// Zero is accepted. This is a plain UPDATE, so a plan_id without a plan row changes nothing and
// creates no row.
Status set_commute_km(sqlite::Connection& conn, std::int64_t plan_id, double km) {
    if (km < 0) return Error{std::string(kNegativeCommute)};
    auto stmt = conn.prepare("UPDATE plan SET commute_km_per_week = ?1 WHERE id = ?2");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, km).bind(2, plan_id).run();
}

Status set_commute_exception(sqlite::Connection& conn, std::int64_t plan_id, std::string_view week_start,
                             std::optional<double> km) {
    if (auto outside = calendar::outside_stored_dates("commute exception week", week_start)) {
        return Error{*outside};
    }
    // is_monday is also false for a text that is no stored date, so such a text is refused here if
    // the check above had no message for it.
    if (!is_monday(week_start)) {
        return Error{fmt::format("commute exception must be on a Monday (got {})", week_start)};
    }
    // None and 0 differ: none deletes the week's row, while 0 stores an exception of zero km for
    // that week.
    if (!km) {
        auto stmt = conn.prepare("DELETE FROM commute_exception WHERE plan_id = ?1 AND week_start = ?2");
        if (!stmt.ok()) return stmt.failure();
        return stmt.value().bind(1, plan_id).bind(2, week_start).run();
    }
    if (*km < 0) return Error{std::string(kNegativeCommute)};
    // The conflict target is the pair of plan and week, which SQLite accepts only with a unique
    // index or primary key on both columns. Setting 12 and then 8 for the same Monday leaves one
    // row with 8.
    auto stmt = conn.prepare(
        "INSERT INTO commute_exception (plan_id, week_start, km) VALUES (?1, ?2, ?3)\n"
        "  ON CONFLICT(plan_id, week_start) DO UPDATE SET km = excluded.km");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, plan_id).bind(2, week_start).bind(3, *km).run();
}

}  // namespace paceloom::plan_db
