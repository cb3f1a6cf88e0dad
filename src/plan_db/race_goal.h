// Race and Goal: the plan's events and the user's aims, exchanged with the page as camelCase JSON. A goal's
// JSON text is also its stored form (column goal.data_json), so writing and reading it must round-trip.
//
//   auto goal = Goal::from_json_text(R"({"kind":"race","id":"g1","label":"Sub 3","raceId":"r1",
//                                        "targetTimeS":10800})");
//   goal.value().to_json_text();   // {"kind":"race","id":"g1","label":"Sub 3","raceId":"r1",...}
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/result.h"
#include "json/record.h"

namespace paceloom::plan_db {

struct Race {
    std::string id;
    std::string name;
    std::string date;
    std::string lane;
    std::optional<double> distance_m;
    std::string priority;
    std::optional<bool> tentative;
    std::optional<double> result_time_s;

    static const std::array<std::string_view, 8> kFields;

    // An object, or an array of six to eight members in field order.
    static Result<Race> from_json(const json::Json& value);
    // distanceM always (null when none); tentative and resultTimeS only when set.
    json::Json to_json() const;

    bool operator==(const Race&) const = default;
};

// The three kinds of goal: a target time at a race of the plan, a target time over a distance by a date,
// and a minimum weekly volume in a lane.
struct RaceGoal {
    std::string id;
    std::string label;
    std::string race_id;
    double target_time_s = 0;
    bool operator==(const RaceGoal&) const = default;
};
struct LongTermGoal {
    std::string id;
    std::string label;
    double distance_m = 0;
    double target_time_s = 0;
    std::string by_date;
    bool operator==(const LongTermGoal&) const = default;
};
struct ConsistencyGoal {
    std::string id;
    std::string label;
    std::string lane;
    double min_weekly_km = 0;
    bool operator==(const ConsistencyGoal&) const = default;
};

// Tagged by `kind`, which the written form puts first; a goal has no optional members.
struct Goal {
    using Race = RaceGoal;
    using LongTerm = LongTermGoal;
    using Consistency = ConsistencyGoal;

    std::variant<Race, LongTerm, Consistency> data;

    const std::string& id() const;
    // "race", "longTerm" or "consistency": the JSON tag and the stored `kind` column.
    std::string_view kind() const;

    // An object with `kind` anywhere among its keys, or an array with the tag first.
    static Result<Goal> from_json(const json::Json& value);
    // One JSON value and only whitespace after it; a member (or `kind`) given twice is refused.
    static Result<Goal> from_json_text(std::string_view text);
    json::Json to_json() const;
    std::string to_json_text() const;

    bool operator==(const Goal&) const = default;
};

}  // namespace paceloom::plan_db
