// Reading the whole plan, replacing it, and seeding it once.
#include <limits>

#include <fmt/format.h>

#include "db/settings.h"
#include "plan_db/store.h"
#include "plan_db/validation.h"

namespace paceloom::plan_db {

namespace {

// A column holding a count: an integer within 0..4294967295.
Result<std::optional<std::uint32_t>> optional_count(const sqlite::Statement& st, int column) {
    // NULL means no count rather than zero, and comes back as an empty optional. The range is
    // checked on the 64-bit value because the cast below would wrap: 4294967296 would turn into 0,
    // and -1 into 4294967295.
    auto value = st.optional_integer(column);
    if (!value.ok()) return value.failure();
    if (!value.value()) return std::optional<std::uint32_t>();
    const std::int64_t n = *value.value();
    if (n < 0 || n > std::numeric_limits<std::uint32_t>::max()) {
        return Error{fmt::format("Integer {} out of range at index: {}, name: {}", n, column,
                                 st.column_name(column))};
    }
    return std::optional<std::uint32_t>(static_cast<std::uint32_t>(n));
}

// The required form of optional_count: the same range, but NULL is an error. block_from_row uses
// it for weeks, and the optional form for cutback_every and runs_per_week.
Result<std::uint32_t> count(const sqlite::Statement& st, int column) {
    auto value = optional_count(st, column);
    if (!value.ok()) return value.failure();
    if (!value.value()) return Error{fmt::format("Invalid column type Null at index: {}, name: {}",
                                                 column, st.column_name(column))};
    return *value.value();
}

// The three JSON columns of a block are read leniently: a text that is not the member's form reads as
// the empty or absent member instead of failing the whole plan.
KmMap overrides_from_column(const std::string& text) {
    // Reading is all or nothing: if read_km_map refuses the value, no part of the map is kept. The
    // block is still returned and does not add to the unreadable count.
    auto value = json::parse(text);
    if (!value.ok()) return {};
    auto map = read_km_map(value.value());
    return map.ok() ? std::move(map).value() : KmMap{};
}

// NULL, text that is not JSON and JSON that BlockFocus refuses all come back as nullopt, so the
// caller cannot tell an absent focus from an unreadable one.
std::optional<BlockFocus> focus_from_column(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    if (!value.ok()) return std::nullopt;
    auto focus = BlockFocus::from_json(value.value());
    if (!focus.ok()) return std::nullopt;
    return std::move(focus).value();
}

// Follows the same steps as focus_from_column. A refused list gives nullopt, not an empty vector.
std::optional<std::vector<std::uint32_t>> cutback_weeks_from_column(
    const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    if (!value.ok()) return std::nullopt;
    auto weeks = read_count_list(value.value());
    if (!weeks.ok()) return std::nullopt;
    return std::move(weeks).value();
}

// Runs a plan-id query and hands every row to `read_row`; a row it cannot read is counted in `unreadable`
// and left out, and only a failing step ends the whole read.
template <class ReadRow>
Status for_each_row(sqlite::Connection& conn, std::string_view sql, std::int64_t plan_id,
                    std::int64_t& unreadable, ReadRow read_row) {
    // The query must take the plan id as ?1, the one parameter bound here.
    auto stmt = conn.prepare(sql);
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    st.bind(1, plan_id);
    for (;;) {
        auto row = st.step();
        if (!row.ok()) return row.failure();
        if (!row.value()) return {};
        // Only the fact of the failure is kept, not its error text. Of three races with one
        // unreadable name, two land in the list and the count rises by 1.
        if (!read_row(st).ok()) ++unreadable;
    }
}

// An unreadable weekly commute counts as none.
Status read_commute(sqlite::Connection& conn, std::int64_t plan_id, Commute& commute, std::int64_t& unreadable) {
    // Without a plan row the lambda never runs, and km_per_week keeps the value it came with. Both
    // queries add to the same counter, so an unreadable weekly distance and two unreadable
    // exceptions add 3.
    auto found = for_each_row(conn, "SELECT commute_km_per_week FROM plan WHERE id = ?1", plan_id, unreadable,
                              [&](const sqlite::Statement& st) -> Status {
                                  auto km = st.real(0);
                                  if (!km.ok()) return km.failure();
                                  commute.km_per_week = km.value();
                                  return {};
                              });
    if (!found.ok()) return found;
    return for_each_row(conn, "SELECT week_start, km FROM commute_exception WHERE plan_id = ?1",
                        plan_id, unreadable, [&](const sqlite::Statement& st) -> Status {
                            auto week = st.text(0);
                            if (!week.ok()) return week.failure();
                            auto km = st.real(1);
                            if (!km.ok()) return km.failure();
                            // Both columns are read before the map is touched, so a row that fails
                            // leaves no entry behind. A week met twice keeps the later distance.
                            commute.exceptions.insert_or_assign(week.value(), km.value());
                            return {};
                        });
}

// The indexes follow the race SELECT in get_plan, so a column added or moved there has to be
// matched here.
Result<Race> race_from_row(const sqlite::Statement& st) {
    Race race;
    std::optional<std::int64_t> tentative;
    FirstError first;
    first.take(st.text(0), race.id);
    first.take(st.text(1), race.name);
    first.take(st.text(2), race.date);
    first.take(st.text(3), race.lane);
    first.take(st.optional_real(4), race.distance_m);
    first.take(st.text(5), race.priority);
    first.take(st.optional_integer(6), tentative);
    first.take(st.optional_real(7), race.result_time_s);
    if (first.failed()) return first.error();
    // Stored as an integer: NULL leaves the member unset, 0 is false and any other number is true.
    if (tentative) race.tentative = *tentative != 0;
    return race;
}

// The goal is rebuilt from its JSON text alone. Goal::from_json_text is strict, so a member given
// twice in that text makes the row unreadable.
Result<Goal> goal_from_row(const sqlite::Statement& st) {
    auto text = st.text(0);
    if (!text.ok()) return text.failure();
    auto goal = Goal::from_json_text(text.value());
    if (!goal.ok()) {
        return Error{fmt::format("Conversion error from type Text at index: 0, {}", goal.error())};
    }
    return goal;
}

// Reads fifteen columns in the order of the block SELECT in get_plan. The plain columns and the
// raw text of the JSON columns must all be readable, or the block is left out; what the JSON texts
// hold is judged only after that check.
Result<Block> block_from_row(const sqlite::Statement& st) {
    Block block;
    std::string overrides;
    std::optional<std::string> focus;
    std::optional<std::string> cutback_weeks;
    FirstError first;
    first.take(st.text(0), block.id);
    first.take(st.text(1), block.lane);
    first.take(st.text(2), block.kind);
    first.take(st.text(3), block.name);
    first.take(st.text(4), block.start_week);
    first.take(count(st, 5), block.weeks);
    first.take(st.real(6), block.start_km);
    first.take(st.real(7), block.peak_km);
    first.take(optional_count(st, 8), block.cutback_every);
    first.take(st.real(9), block.cutback_factor);
    first.take(st.text(10), overrides);
    first.take(st.optional_text(11), block.notes);
    first.take(st.optional_text(12), focus);
    first.take(optional_count(st, 13), block.runs_per_week);
    first.take(st.optional_text(14), cutback_weeks);
    if (first.failed()) return first.error();
    block.overrides = overrides_from_column(overrides);
    block.focus = focus_from_column(focus);
    block.cutback_weeks = cutback_weeks_from_column(cutback_weeks);
    return block;
}

// Collects one record per row into `list`.
template <class T>
auto append_to(std::vector<T>& list, Result<T> (*from_row)(const sqlite::Statement&)) {
    // The list is captured by reference and must outlive the closure. get_plan passes members of
    // its own StoredPlan, and uses each closure only within one for_each_row call. A record is
    // appended only once it has been read whole.
    return [&list, from_row](const sqlite::Statement& st) -> Status {
        auto record = from_row(st);
        if (!record.ok()) return record.failure();
        list.push_back(std::move(record).value());
        return {};
    };
}

}  // namespace

// Reads commute, races, goals and blocks in turn. Bad rows only raise the counters, while a query
// that cannot be prepared or stepped fails the whole call. A plan id with no rows gives empty
// lists, not an error.
Result<StoredPlan> get_plan(sqlite::Connection& conn, std::int64_t plan_id) {
    StoredPlan stored;
    // Both names refer into stored, so filling them fills the value that is returned.
    auto& [plan, unreadable] = stored;
    if (auto read = read_commute(conn, plan_id, plan.commute, unreadable.commute); !read.ok()) {
        return read.failure();
    }
    auto races = for_each_row(
        conn,
        "SELECT id, name, date, lane, distance_m, priority, tentative, result_time_s FROM race "
        "WHERE plan_id = ?1 ORDER BY date",
        plan_id, unreadable.races, append_to(plan.races, race_from_row));
    if (!races.ok()) return races.failure();
    auto goals = for_each_row(conn, "SELECT data_json FROM goal WHERE plan_id = ?1 ORDER BY rowid",
                              plan_id, unreadable.goals, append_to(plan.goals, goal_from_row));
    if (!goals.ok()) return goals.failure();
    auto blocks = for_each_row(
        conn,
        "SELECT id, lane, kind, name, start_week, weeks, start_km, peak_km, cutback_every, "
        "cutback_factor,\n"
        "  overrides_json, notes, focus_json, runs_per_week, cutback_weeks_json\n"
        "  FROM block WHERE plan_id = ?1 ORDER BY lane, start_week",
        plan_id, unreadable.blocks, append_to(plan.blocks, block_from_row));
    if (!blocks.ok()) return blocks.failure();
    return stored;
}

bool UnreadableRows::any() const { return races + goals + blocks + commute > 0; }

// The extra key appears only when a row was left out, so a plan read in full has exactly the JSON
// of its own to_json. When it does appear, all four counts are written, zeros included: one lost
// goal gives races 0, goals 1, blocks 0, commute 0.
json::Json StoredPlan::to_json() const {
    json::Json out = plan.to_json();
    if (!unreadable.any()) return out;
    out["unreadable"] = {{"races", unreadable.races},
                         {"goals", unreadable.goals},
                         {"blocks", unreadable.blocks},
                         {"commute", unreadable.commute}};
    return out;
}

namespace {

// Stops at the first record refused, taking races, then goals, then blocks. Commute values are not
// looked at here.
Status validate_plan(const Plan& plan) {
    for (const auto& race : plan.races) {
        if (auto valid = validate_race(race); !valid.ok()) return valid;
    }
    for (const auto& goal : plan.goals) {
        if (auto valid = validate_goal(goal); !valid.ok()) return valid;
    }
    for (const auto& block : plan.blocks) {
        if (auto valid = validate_block(block); !valid.ok()) return valid;
    }
    return {};
}

// The row in the plan table stays, so the weekly commute survives this step until write_plan
// overwrites it. The caller must hold a transaction, or a failure on the third table would leave
// the first two emptied.
Status clear_plan(sqlite::Connection& conn, std::int64_t plan_id) {
    for (std::string_view table : {"race", "goal", "block", "commute_exception"}) {
        // SQL parameters stand for values, not table names, so the name is formatted in from the
        // fixed list above while the id is bound.
        auto stmt = conn.prepare(fmt::format("DELETE FROM {} WHERE plan_id = ?1", table));
        if (!stmt.ok()) return stmt.failure();
        if (auto run = stmt.value().bind(1, plan_id).run(); !run.ok()) return run;
    }
    return {};
}

// Expects clear_plan to have run: the upserts by themselves would leave in place any old record
// that the new plan lacks.
Status write_plan(sqlite::Connection& conn, std::int64_t plan_id, const Plan& plan) {
    // Races go in before goals, so a race of this plan that a goal names by race_id is already
    // stored when the goal is written.
    for (const auto& race : plan.races) {
        if (auto written = upsert_race(conn, plan_id, race); !written.ok()) return written;
    }
    for (const auto& goal : plan.goals) {
        if (auto written = upsert_goal(conn, plan_id, goal); !written.ok()) return written;
    }
    for (const auto& block : plan.blocks) {
        if (auto written = upsert_block(conn, plan_id, block); !written.ok()) return written;
    }
    if (auto km = set_commute_km(conn, plan_id, plan.commute.km_per_week); !km.ok()) return km;
    for (const auto& [week, km] : plan.commute.exceptions) {
        if (auto written = set_commute_exception(conn, plan_id, week, km); !written.ok()) return written;
    }
    return {};
}

}  // namespace

// Validation comes before the transaction, so a plan with a bad record is refused before anything
// is deleted. From clear_plan on, an early return leaves tx uncommitted, which keeps the old plan
// instead of a half-written new one.
Status replace_plan(sqlite::Connection& conn, std::int64_t plan_id, const Plan& plan) {
    if (auto valid = validate_plan(plan); !valid.ok()) return valid;
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    if (auto cleared = clear_plan(conn, plan_id); !cleared.ok()) return cleared;
    if (auto written = write_plan(conn, plan_id, plan); !written.ok()) return written;
    return tx.value().commit();
}

namespace {

// Any row counts, whatever its value: the key's presence is the record of a past seeding.
Result<bool> plan_was_seeded(sqlite::Connection& conn) {
    auto stmt = conn.prepare("SELECT value FROM setting WHERE key = 'plan_seeded'");
    if (!stmt.ok()) return stmt.failure();
    // step answers true when there is a row, so its result is the answer as it stands.
    return stmt.value().step();
}

}  // namespace

// Returns true when this call stored the plan and false when a seeding is already on record, in
// which case the given plan is ignored. A plan that was emptied after its seeding is therefore not
// filled again.
Result<bool> seed_once(sqlite::Connection& conn, std::int64_t plan_id, const Plan& plan) {
    auto seeded = plan_was_seeded(conn);
    if (!seeded.ok()) return seeded.failure();
    if (seeded.value()) return false;
    if (auto replaced = replace_plan(conn, plan_id, plan); !replaced.ok()) return replaced.failure();
    // Recorded only after replace_plan has committed. A refused plan leaves no mark, so the next
    // call tries again.
    if (auto marked = db::set_setting(conn, "plan_seeded", "1"); !marked.ok()) return marked.failure();
    return true;
}

}  // namespace paceloom::plan_db
