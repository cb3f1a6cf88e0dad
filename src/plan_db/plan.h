// The macro plan as the page sends and reads it: Plan with its races, goals, training blocks and the
// commute volume. Maps are ordered by the bytes of their keys, so they are written back in that order.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "json/record.h"
#include "plan_db/race_goal.h"

namespace paceloom::plan_db {

// Week km keyed by text: a block's overrides (week index) or the commute exceptions (week's Monday).
using KmMap = std::map<std::string, double>;

struct BlockFocus {
    std::string distance;
    std::optional<std::string> emphasis;
    std::optional<std::string> stage;
    std::optional<std::string> phase;
    std::optional<std::uint32_t> runs_per_week;

    static const std::array<std::string_view, 5> kFields;
    static Result<BlockFocus> from_json(const json::Json& value);
    // `distance` always; the others only when present.
    json::Json to_json() const;

    bool operator==(const BlockFocus&) const = default;
};

struct Block {
    std::string id;
    std::string lane;
    std::string kind;
    std::string name;
    std::string start_week;
    std::uint32_t weeks = 0;
    double start_km = 0;
    double peak_km = 0;
    std::optional<std::uint32_t> cutback_every;
    double cutback_factor = 0;
    KmMap overrides;
    std::optional<std::string> notes;
    std::optional<BlockFocus> focus;
    std::optional<std::uint32_t> runs_per_week;
    std::optional<std::vector<std::uint32_t>> cutback_weeks;

    static const std::array<std::string_view, 15> kFields;
    static Result<Block> from_json(const json::Json& value);
    // cutbackEvery always (null when none) and overrides always; notes, focus, runsPerWeek and
    // cutbackWeeks only when present.
    json::Json to_json() const;

    bool operator==(const Block&) const = default;
};

struct Commute {
    double km_per_week = 0;
    KmMap exceptions;

    static const std::array<std::string_view, 2> kFields;
    static Result<Commute> from_json(const json::Json& value);
    json::Json to_json() const;

    bool operator==(const Commute&) const = default;
};

struct Plan {
    std::vector<Race> races;
    std::vector<Goal> goals;
    std::vector<Block> blocks;
    Commute commute;

    static const std::array<std::string_view, 4> kFields;
    static Result<Plan> from_json(const json::Json& value);
    json::Json to_json() const;

    bool operator==(const Plan&) const = default;
};

// The member forms of a block's JSON columns, read and written by the same rules as the records.
Result<KmMap> read_km_map(const json::Json& value);
Result<std::vector<std::uint32_t>> read_count_list(const json::Json& value);
json::Json km_map_json(const KmMap& map);

}  // namespace paceloom::plan_db
