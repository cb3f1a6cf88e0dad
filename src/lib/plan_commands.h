// The commands over the plan and training stores: each takes `db`, runs one store operation for the one
// plan (id 1) and answers its value, or its error text unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "json/record.h"
#include "lib/app_state.h"
#include "plan_db/plan.h"
#include "plan_db/plan_change.h"
#include "plan_db/race_goal.h"
#include "training_db/fitness_tests.h"
#include "training_db/week_edits.h"

namespace paceloom::lib {

Result<json::Json> get_plan(AppState& state);
Status replace_plan(AppState& state, const plan_db::Plan& plan);
Result<bool> seed_plan_once(AppState& state, const plan_db::Plan& plan);
Status upsert_goal(AppState& state, const plan_db::Goal& goal);
Status delete_goal(AppState& state, const std::string& id);
Status upsert_race(AppState& state, const plan_db::Race& race);
Status delete_race(AppState& state, const std::string& id);
Status upsert_block(AppState& state, const plan_db::Block& block);
Status delete_block(AppState& state, const std::string& id);
Status set_commute_km(AppState& state, double km);
Status set_commute_exception(AppState& state, const std::string& week_start, const std::optional<double>& km);
// Every write of the change stored in one transaction, or none of them.
Status apply_plan_change(AppState& state, const std::vector<plan_db::PlanWrite>& writes);

Result<json::Json> list_week_edits(AppState& state);
Status save_week_edits(AppState& state, const training_db::WeekEdits& edits);
Result<json::Json> list_fitness_tests(AppState& state);
Status upsert_fitness_test(AppState& state, const training_db::FitnessTest& test);
Status delete_fitness_test(AppState& state, const std::string& id);
Result<json::Json> list_ignored_findings(AppState& state);
Status set_finding_ignored(AppState& state, const std::string& finding_id, bool ignored);

}  // namespace paceloom::lib
