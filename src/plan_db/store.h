// The plan store: the macro plan kept in tables plan, race, goal, block and commute_exception, moved
// between those rows and the plan records. Every function runs on the caller's connection while the
// caller holds the database lock, and answers its result or one error text (a validation message or the
// database's own message). Writes validate their records first and write nothing when a rule is broken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "db/sqlite.h"
#include "plan_db/plan.h"
#include "plan_db/race_goal.h"

namespace paceloom::plan_db {

// How many of the plan's stored rows of each kind could not be read (a BLOB in a text column, a text in a
// number column, a goal text that is no goal); `commute` counts the weekly commute and its week exceptions.
struct UnreadableRows {
    std::int64_t races = 0;
    std::int64_t goals = 0;
    std::int64_t blocks = 0;
    std::int64_t commute = 0;

    bool any() const;
    bool operator==(const UnreadableRows&) const = default;
};

// The plan as read, without the rows that could not be read, and how many of each kind those were.
struct StoredPlan {
    Plan plan;
    UnreadableRows unreadable;

    // The plan's JSON and, only when some rows were left out, "unreadable" with the four counts.
    json::Json to_json() const;
};

// The whole plan: races by date, goals in the order first stored, blocks by lane then start week. A row
// that cannot be read is left out and counted: one damaged race never hides the rest of the plan.
Result<StoredPlan> get_plan(sqlite::Connection& conn, std::int64_t plan_id);

// Replaces the plan's races, goals, blocks and commute in one transaction; any failure leaves the stored
// plan as it was.
Status replace_plan(sqlite::Connection& conn, std::int64_t plan_id, const Plan& plan);

// Replaces the plan only while the setting `plan_seeded` does not exist, then writes it: true when it
// seeded, false when a plan had been seeded before.
Result<bool> seed_once(sqlite::Connection& conn, std::int64_t plan_id, const Plan& plan);

Status upsert_race(sqlite::Connection& conn, std::int64_t plan_id, const Race& race);
Status upsert_goal(sqlite::Connection& conn, std::int64_t plan_id, const Goal& goal);
Status upsert_block(sqlite::Connection& conn, std::int64_t plan_id, const Block& block);

// Deletes the race goals that point at the race (of any plan), then the race, as separate steps: a caller
// that must not keep a race without its goals runs it inside a transaction.
Status delete_race(sqlite::Connection& conn, std::string_view race_id);
Status delete_goal(sqlite::Connection& conn, std::string_view goal_id);
Status delete_block(sqlite::Connection& conn, std::string_view block_id);

Status set_commute_km(sqlite::Connection& conn, std::int64_t plan_id, double km);
// Sets the week's exception, or removes it when `km` is none; the week must be a Monday either way.
Status set_commute_exception(sqlite::Connection& conn, std::int64_t plan_id, std::string_view week_start,
                             std::optional<double> km);

}  // namespace paceloom::plan_db
