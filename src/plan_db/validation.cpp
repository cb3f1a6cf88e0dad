/*
 * Decides whether a race, goal or block may be stored and words the refusal when it may not. The
 * public checks work through small helpers and stop at the first failure, so the order of the
 * tests decides which message is seen. Some tests also lean on earlier ones: a block's length is
 * checked before week indexes are compared with it. Nothing is changed or remembered between
 * calls. The test of a result against today's date stands apart: validate_race doesn't run it, so
 * a caller that takes in a result has to ask for it.
 */
#include "plan_db/validation.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "common/calendar.h"
#include "common/clock_time.h"
#include "common/text.h"

namespace paceloom::plan_db {

namespace {

// The message in validate_block_weeks spells this limit out as text, so the two must change
// together.
constexpr std::uint32_t kMaxBlockWeeks = 104;
constexpr double kMinRaceSpeed = 0.8;  // metres per second
constexpr double kMaxRaceSpeed = 7.0;

bool is_lane(std::string_view lane) { return lane == "run" || lane == "ride"; }

// Taking the array by reference lets the compiler work out N, so a list can grow without a
// separate length. The match is exact, including case: priority "a" is not "A".
template <std::size_t N>
bool one_of(std::string_view value, const std::string_view (&accepted)[N]) {
    for (auto item : accepted) {
        if (value == item) return true;
    }
    return false;
}

// An unsigned 32-bit decimal: digits with one optional leading '+', at least one digit.
std::optional<std::uint32_t> parse_week_index(std::string_view key) {
    // Only one sign is dropped: "+3" reads as 3, "++3" fails in the loop on its second plus, and
    // "+" alone is left empty and refused. Leading zeros are accepted, so "007" is 7.
    if (!key.empty() && key.front() == '+') key.remove_prefix(1);
    if (key.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value can't overflow: it is at most 4294967295
        // before the next digit is added. "4294967296" is refused at its last digit.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

Status validate_result(const Race& race) {
    if (!race.result_time_s) return {};
    const double seconds = *race.result_time_s;
    // Written as a negated comparison so that NaN is refused along with zero and negative times;
    // it also keeps the division below from dividing by zero.
    if (!(seconds > 0)) return Error{"race result must be a positive time"};
    if (!race.distance_m) return {};
    const double speed = *race.distance_m / seconds;
    // Both bounds are included. 5000 m in 1500 s is about 3.3 m/s and passes; in 600 s it is about
    // 8.3 m/s and is refused. Without a distance there is no speed to judge, and any positive time
    // has already passed.
    if (speed >= kMinRaceSpeed && speed <= kMaxRaceSpeed) return {};
    return Error{
        fmt::format("{} in {} isn't a plausible result.", race.name, clock_time::format_duration(seconds))};
}

// Two passes, so a negative km in any week is reported before a week outside the block, whatever
// the order of the keys.
Status validate_overrides(const Block& block) {
    for (const auto& [week, km] : block.overrides) {
        if (km < 0) return Error{fmt::format("block '{}' has negative km", block.name)};
    }
    for (const auto& [week, km] : block.overrides) {
        const auto index = parse_week_index(week);
        // Weeks count from 0: a block of 4 weeks takes "0" to "3" and refuses "4". A key that
        // isn't a number gets the same message.
        if (!index || *index >= block.weeks) {
            return Error{fmt::format("block '{}' has an override for week '{}' outside the block",
                                     block.name, week)};
        }
    }
    return {};
}

Status validate_focus(const Block& block) {
    if (!block.focus) return {};
    const BlockFocus& focus = *block.focus;
    constexpr std::string_view kDistances[] = {"5k", "10k", "half", "marathon"};
    constexpr std::string_view kEmphases[] = {"speed", "threshold", "endurance"};
    constexpr std::string_view kStages[] = {"general", "specific"};
    constexpr std::string_view kPhases[] = {"base", "hills", "speed", "specific", "threshold"};
    if (!one_of(focus.distance, kDistances)) {
        return Error{fmt::format("block '{}' has an unknown focus distance '{}'", block.name,
                                 focus.distance)};
    }
    if (focus.emphasis && !one_of(*focus.emphasis, kEmphases)) {
        return Error{fmt::format("block '{}' has an unknown emphasis", block.name)};
    }
    if (focus.stage && !one_of(*focus.stage, kStages)) {
        return Error{fmt::format("block '{}' has an unknown stage", block.name)};
    }
    if (focus.phase && !one_of(*focus.phase, kPhases)) {
        return Error{fmt::format("block '{}' has an unknown phase", block.name)};
    }
    // This is the focus's own count, apart from the block's runs_per_week, which may go down to 2.
    if (focus.runs_per_week && (*focus.runs_per_week < 3 || *focus.runs_per_week > 7)) {
        return Error{fmt::format("block '{}' must have 3\u20137 runs per week", block.name)};
    }
    return {};
}

// Rules 3 to 7 of a block: its length, volumes and hand-set weeks.
Status validate_block_weeks(const Block& block) {
    // Comes first because the week indexes below are measured against this length. It is unsigned,
    // so "less than 1" means 0.
    if (block.weeks < 1 || block.weeks > kMaxBlockWeeks) {
        return Error{fmt::format("block '{}' must last 1\u2013104 weeks", block.name)};
    }
    if (block.start_km < 0 || block.peak_km < 0) {
        return Error{fmt::format("block '{}' has negative km", block.name)};
    }
    if (auto overrides = validate_overrides(block); !overrides.ok()) return overrides;
    if (block.cutback_weeks) {
        for (auto week : *block.cutback_weeks) {
            if (week >= block.weeks) {
                return Error{fmt::format("block '{}' has a lighter week outside the block", block.name)};
            }
        }
    }
    if (block.runs_per_week && (*block.runs_per_week < 2 || *block.runs_per_week > 7)) {
        return Error{fmt::format("block '{}' must have 2\u20137 runs per week", block.name)};
    }
    return {};
}

}  // namespace

// The stored-date check must come first: it guards the dereference of days_from_civil. Weekday 0
// is Monday.
bool is_monday(std::string_view date) {
    if (!calendar::is_stored_date(date)) return false;
    return calendar::weekday(*calendar::days_from_civil(date)) == 0;
}

// The result is checked last, when the name is known not to be blank, because the message about an
// implausible result starts with that name.
Status validate_race(const Race& race) {
    constexpr std::string_view kPriorities[] = {"A", "B", "C"};
    if (!is_lane(race.lane)) return Error{fmt::format("unknown lane '{}'", race.lane)};
    if (auto outside = calendar::outside_stored_dates("race date", race.date)) return Error{*outside};
    if (!calendar::is_stored_date(race.date)) {
        return Error{fmt::format("invalid race date '{}'", race.date)};
    }
    if (!one_of(race.priority, kPriorities)) {
        return Error{fmt::format("invalid priority '{}'", race.priority)};
    }
    if (text::is_blank(race.name)) return Error{"race name is empty"};
    return validate_result(race);
}

// Dates are compared as text, which follows the calendar only if both use the same fixed-width,
// year-first form: "2025-03-09" sorts before "2025-03-10". The race day itself is accepted.
Status validate_result_day(const Race& race, std::string_view today) {
    if (!race.result_time_s || race.date <= today) return {};
    return Error{fmt::format("{} is still ahead: its result can be entered from its race day on.", race.name)};
}

// Only long-term and consistency goals have a rule here; a race goal passes, and its race_id is
// not looked up.
Status validate_goal(const Goal& goal) {
    if (const auto* aim = std::get_if<Goal::LongTerm>(&goal.data)) {
        if (auto outside = calendar::outside_stored_dates("goal date", aim->by_date)) return Error{*outside};
        if (!calendar::is_stored_date(aim->by_date)) {
            return Error{fmt::format("invalid date '{}'", aim->by_date)};
        }
    } else if (const auto* habit = std::get_if<Goal::Consistency>(&goal.data)) {
        if (!is_lane(habit->lane)) return Error{fmt::format("unknown lane '{}'", habit->lane)};
    }
    return {};
}

Status validate_block(const Block& block) {
    if (!is_lane(block.lane)) return Error{fmt::format("unknown lane '{}'", block.lane)};
    const auto start_label = fmt::format("block '{}' start week", block.name);
    if (auto outside = calendar::outside_stored_dates(start_label, block.start_week)) return Error{*outside};
    if (!is_monday(block.start_week)) {
        return Error{fmt::format("block '{}' must start on a Monday (got {})", block.name,
                                 block.start_week)};
    }
    if (auto weeks = validate_block_weeks(block); !weeks.ok()) return weeks;
    return validate_focus(block);
}

}  // namespace paceloom::plan_db
