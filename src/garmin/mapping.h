// Garmin activity-list entries as ActivityRows: the field rules of the mapping and Garmin's activity type
// keys translated to the sport types the rest of the program uses. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "db/activities.h"
#include "json/record.h"

namespace paceloom::garmin {

// The row for one entry, or why it cannot be one: it has no usable `activityId`, or no `startTimeLocal`
// that reads as a date and time once its spaces are "T"s (Garmin writes "2024-05-01 07:30:00"), or its
// summary is one db::check_plausible refuses. The reason names the entry by its id where it has one.
Result<db::ActivityRow> map_activity(const json::Json& entry);

// The stored sport type of a Garmin type key; a key outside the table comes back unchanged.
std::string sport_type(std::string_view type_key);

// "run" for every kind of run, "ride" for every kind of ride, "other" for the rest: two records of one
// activity (a Garmin one and a Strava one) are of one family, whatever each source names the sport (a
// rowing file read as "Workout", Garmin's "Rowing"); a run and a walk are not.
std::string_view sport_family(std::string_view sport_type);

}  // namespace paceloom::garmin
