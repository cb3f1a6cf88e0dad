// The rules a race, goal or block must meet before the plan store writes it. Each check answers the
// first rule the record breaks as one fixed English message, which reaches the person unchanged.
#pragma once

#include "common/result.h"
#include "plan_db/plan.h"
#include "plan_db/race_goal.h"

namespace paceloom::plan_db {

Status validate_race(const Race& race);
// A result is kept only for a race whose day has come: `today` is the day the result is entered on. The
// page refuses the same at the result field, in the same words.
Status validate_result_day(const Race& race, std::string_view today);
Status validate_goal(const Goal& goal);
Status validate_block(const Block& block);

// True when a date text is a stored date (calendar::is_stored_date) and names a Monday.
bool is_monday(std::string_view date);

}  // namespace paceloom::plan_db
