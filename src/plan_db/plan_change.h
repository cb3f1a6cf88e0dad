// A plan change of several writes (a library plan, a plan file, the undo of either): the writes the page
// names, carried out in one transaction, so the store holds either all of them or none.
//
//   auto writes = json::parse(R"([{"kind":"deleteBlock","id":"b1"},{"kind":"saveBlock","block":{...}}])");
//   apply_plan_change(conn, 1, ...);   // both stored, or neither
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"
#include "plan_db/plan.h"
#include "plan_db/race_goal.h"

namespace paceloom::plan_db {

// One write: a record saved (`saveRace`, `saveGoal`, `saveBlock`, with the record under `race`, `goal` or
// `block`) or deleted by id (`deleteRace`, `deleteGoal`, `deleteBlock`, with `id`).
struct PlanWrite {
    enum class Deletes { Race, Goal, Block };
    struct Deletion {
        Deletes what;
        std::string id;
        bool operator==(const Deletion&) const = default;
    };

    std::variant<Race, Goal, Block, Deletion> write;

    static Result<PlanWrite> from_json(const json::Json& value);

    bool operator==(const PlanWrite&) const = default;
};

// Carries the writes out in their order, each with the store's rules of its single command (a deleted
// race takes its race goals along). The first refused write, by a rule or by the database, rolls back
// the writes before it and answers its error.
Status apply_plan_change(sqlite::Connection& conn, std::int64_t plan_id, std::span<const PlanWrite> writes);

}  // namespace paceloom::plan_db
