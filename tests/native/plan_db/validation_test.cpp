/*
 * Checks the messages that validate_race, validate_result_day, validate_goal and validate_block
 * return for records of a training plan. Apart from one test for a huge result time, each test
 * walks a table of cases. The race and block rule tables start from a record that passes, let a
 * small function change it and compare the returned text in full. Since message() turns success
 * into an empty string, one comparison covers rows that pass and rows that fail. Some rows break
 * two rules at once, which pins the order in which the rules are checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "plan_db/validation.h"

namespace paceloom::plan_db {
namespace {

// Leaves result_time_s unset, so a case sees only the rule it breaks. The distance matters once a
// case adds a time: 42195 m in 10800 s is about 3.9 m/s, inside the accepted range of 0.8 to 7
// m/s.
Race valid_race() {
    Race race;
    race.id = "r1";
    race.name = "Marathon";
    race.date = "2025-10-12";
    race.lane = "run";
    race.distance_m = 42195;
    race.priority = "A";
    return race;
}

// Leaves overrides, lighter weeks, runs per week and focus at their defaults. The cases lean on
// the start and the length: 2025-03-10 is a Monday, and weeks are counted from 0, so with ten
// weeks the last one inside the block is week 9.
Block valid_block() {
    Block block;
    block.id = "b1";
    block.lane = "run";
    block.kind = "base";
    block.name = "Base";
    block.start_week = "2025-03-10";
    block.weeks = 10;
    block.start_km = 30;
    block.peak_km = 50;
    block.cutback_factor = 0.7;
    return block;
}

// "" means the record passes.
std::string message(const Status& status) { return status.ok() ? "" : status.error(); }

// what names the row in a failure, and expected is the whole message, empty when the changed race
// must still pass.
struct RaceCase {
    const char* what;
    std::function<void(Race&)> change;
    std::string expected;
};

// A bad lane is reported before a bad date, and a bad priority before an empty name. A result must
// be above zero even without a distance, but the speed check needs both values. Its limits are
// inclusive: 800 m in 1000 s is exactly 0.8 m/s and passes, while 1000 m in 1251 s is just below
// and fails.
TEST(ValidateRace, ReportsTheFirstBrokenRule) {
    // Times are printed with hours only when there are any: 5430 s reads 1:30:30 and 1 s reads
    // 0:01. 149.5 s is rounded for display to 150 s, so it reads 2:30. The braces in the last row
    // check that a race name is never taken as a format string.
    const RaceCase cases[] = {
        {"valid", [](Race&) {}, ""},
        {"ride lane", [](Race& r) { r.lane = "ride"; }, ""},
        {"unknown lane", [](Race& r) { r.lane = "Run"; }, "unknown lane 'Run'"},
        {"lane before date", [](Race& r) { r.lane = ""; r.date = "x"; }, "unknown lane ''"},
        {"bad date", [](Race& r) { r.date = "2025-13-01"; }, "invalid race date '2025-13-01'"},
        {"date-time", [](Race& r) { r.date = "2025-10-12T09:00"; },
         "invalid race date '2025-10-12T09:00'"},
        {"lowercase priority", [](Race& r) { r.priority = "a"; }, "invalid priority 'a'"},
        {"two letters", [](Race& r) { r.priority = "AB"; }, "invalid priority 'AB'"},
        {"priority before name", [](Race& r) { r.priority = ""; r.name = ""; }, "invalid priority ''"},
        {"empty name", [](Race& r) { r.name = ""; }, "race name is empty"},
        {"spaces", [](Race& r) { r.name = "   "; }, "race name is empty"},
        {"unicode spaces", [](Race& r) { r.name = "\u00a0\u3000\t\u2028"; }, "race name is empty"},
        {"zero-width space is no white space", [](Race& r) { r.name = "\u200b"; }, ""},
        {"padded name", [](Race& r) { r.name = " Berlin "; }, ""},
        {"zero result", [](Race& r) { r.result_time_s = 0; }, "race result must be a positive time"},
        {"zero result without distance",
         [](Race& r) { r.distance_m.reset(); r.result_time_s = 0; },
         "race result must be a positive time"},
        {"negative result", [](Race& r) { r.result_time_s = -1; }, "race result must be a positive time"},
        {"too fast, over an hour", [](Race& r) { r.result_time_s = 5430; },
         "Marathon in 1:30:30 isn't a plausible result."},
        {"too fast, seconds as typed", [](Race& r) { r.distance_m = 5000; r.result_time_s = 150; },
         "Marathon in 2:30 isn't a plausible result."},
        {"half a second rounds up", [](Race& r) { r.distance_m = 5000; r.result_time_s = 149.5; },
         "Marathon in 2:30 isn't a plausible result."},
        {"plausible", [](Race& r) { r.result_time_s = 10800; }, ""},
        {"too slow", [](Race& r) { r.distance_m = 1000; r.result_time_s = 1251; },
         "Marathon in 20:51 isn't a plausible result."},
        {"exactly 0.8 m/s", [](Race& r) { r.distance_m = 800; r.result_time_s = 1000; }, ""},
        {"exactly 7 m/s", [](Race& r) { r.distance_m = 7000; r.result_time_s = 1000; }, ""},
        {"result without distance", [](Race& r) { r.distance_m.reset(); r.result_time_s = 1; }, ""},
        {"distance without result", [](Race& r) { r.distance_m = 1e9; }, ""},
        {"name kept as given", [](Race& r) { r.name = "{} 10k"; r.result_time_s = 1; },
         "{} 10k in 0:01 isn't a plausible result."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so the changes of one row can't reach the next.
        Race race = valid_race();
        c.change(race);
        EXPECT_EQ(message(validate_race(race)), c.expected);
    }
}

// The race date is compared with the day given as the second argument, and this matters only if a
// result is set. With 2025-10-12 as today, a race on the 13th is refused with a time and passes
// without one, and race day itself is already allowed.
TEST(ValidateRace, AResultIsKeptFromTheRaceDayOn) {
    struct Case {
        const char* what;
        const char* date;
        std::optional<double> result;
        std::string expected;
    };
    const Case cases[] = {
        {"the day after today", "2025-10-13", 10800,
         "Marathon is still ahead: its result can be entered from its race day on."},
        {"years ahead", "2099-01-01", 10800, "Marathon is still ahead: its result can be entered from its race day on."},
        {"today", "2025-10-12", 10800, ""},
        {"yesterday", "2025-10-11", 10800, ""},
        {"ahead, without a result", "2025-10-13", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Race race = valid_race();
        race.date = c.date;
        race.result_time_s = c.result;
        // Today is a fixed date and not the clock's, so the rows keep their meaning on whatever
        // day the test runs.
        EXPECT_EQ(message(validate_result_day(race, "2025-10-12")), c.expected);
    }
}

// 6e71 s divided by 3600 is about 1.67e68 hours, far more than a 64-bit integer can hold, so the
// time can't be printed by way of one. The speed is close to zero, which is what makes the result
// implausible.
TEST(ValidateRace, AHugeResultTimeIsPrintedInFull) {
    Race race = valid_race();
    race.result_time_s = 6e71;
    const std::string text = message(validate_race(race));
    // 1.67e68 hours: 69 digits, then minutes and seconds.
    const std::regex in_full(R"(Marathon in 1666666\d{62}:\d\d:\d\d isn't a plausible result\.)");
    EXPECT_TRUE(std::regex_match(text, in_full)) << text;
}

// The rule applied depends on which kind of goal is held. Passing rows carry odd values in fields
// that no rule looks at, such as -5 in the race goal and -1 in the ride goal.
TEST(ValidateGoal, ChecksOnlyTheDateOfALongTermGoalAndTheLaneOfAConsistencyGoal) {
    const struct {
        const char* what;
        Goal goal;
        std::string expected;
    } cases[] = {
        {"race goal with any race id", Goal{RaceGoal{"g1", "", "no such race", -5}}, ""},
        {"long-term by a date", Goal{LongTermGoal{"g2", "Sub 40", 10000, 2400, "2026-10-04"}}, ""},
        {"long-term by a word", Goal{LongTermGoal{"g2", "", 0, 0, "October"}}, "invalid date 'October'"},
        {"long-term without date", Goal{LongTermGoal{"g2", "", 0, 0, ""}}, "invalid date ''"},
        {"consistency in ride", Goal{ConsistencyGoal{"g3", "", "ride", -1}}, ""},
        {"consistency in swim", Goal{ConsistencyGoal{"g3", "", "swim", 5}}, "unknown lane 'swim'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(message(validate_goal(c.goal)), c.expected);
    }
}

struct BlockCase {
    const char* what;
    std::function<void(Block&)> change;
    std::string expected;
};

// Override keys are text that must read as a week number below the block's length. With ten weeks,
// 9, 07 and +3 pass, while 10, +10, 1.0 and a 1 after a space don't. 4294967296 is 2 to the power
// 32: cut down to 32 bits it would become 0, a week inside the block, so it must be refused and
// not wrapped.
TEST(ValidateBlock, ReportsTheFirstBrokenRule) {
    // Lane comes before Monday, negative km before an outside key, and the block's own runs before
    // its focus. Of several outside keys the first in byte order is named, so 12 wins over x
    // although x is given first. A block takes 2 to 7 runs per week but a focus 3 to 7, so 2
    // passes in one and fails in the other.
    const BlockCase cases[] = {
        {"valid", [](Block&) {}, ""},
        {"unknown lane", [](Block& b) { b.lane = "swim"; }, "unknown lane 'swim'"},
        {"lane before Monday", [](Block& b) { b.lane = "x"; b.start_week = "x"; }, "unknown lane 'x'"},
        {"Tuesday", [](Block& b) { b.start_week = "2025-03-11"; },
         "block 'Base' must start on a Monday (got 2025-03-11)"},
        {"no date", [](Block& b) { b.start_week = "soon"; },
         "block 'Base' must start on a Monday (got soon)"},
        {"empty name", [](Block& b) { b.name = ""; b.start_week = "2025-03-16"; },
         "block '' must start on a Monday (got 2025-03-16)"},
        {"104 weeks", [](Block& b) { b.weeks = 104; }, ""},
        {"105 weeks", [](Block& b) { b.weeks = 105; }, "block 'Base' must last 1\u2013104 weeks"},
        {"0 weeks", [](Block& b) { b.weeks = 0; }, "block 'Base' must last 1\u2013104 weeks"},
        {"negative start km", [](Block& b) { b.start_km = -1; }, "block 'Base' has negative km"},
        {"negative peak km", [](Block& b) { b.peak_km = -0.1; }, "block 'Base' has negative km"},
        {"zero km", [](Block& b) { b.start_km = 0; b.peak_km = 0; }, ""},
        {"override of the last week", [](Block& b) { b.overrides = {{"9", 40}}; }, ""},
        {"override key 07", [](Block& b) { b.overrides = {{"07", 40}, {"+3", 1}}; }, ""},
        {"override past the end", [](Block& b) { b.overrides = {{"10", 40}}; },
         "block 'Base' has an override for week '10' outside the block"},
        {"override +10", [](Block& b) { b.overrides = {{"+10", 40}}; },
         "block 'Base' has an override for week '+10' outside the block"},
        {"override -1", [](Block& b) { b.overrides = {{"-1", 40}}; },
         "block 'Base' has an override for week '-1' outside the block"},
        {"override 1.0", [](Block& b) { b.overrides = {{"1.0", 40}}; },
         "block 'Base' has an override for week '1.0' outside the block"},
        {"override with a space", [](Block& b) { b.overrides = {{" 1", 40}}; },
         "block 'Base' has an override for week ' 1' outside the block"},
        {"empty override key", [](Block& b) { b.overrides = {{"", 40}}; },
         "block 'Base' has an override for week '' outside the block"},
        {"override above u32", [](Block& b) { b.overrides = {{"4294967296", 40}}; },
         "block 'Base' has an override for week '4294967296' outside the block"},
        {"lone plus", [](Block& b) { b.overrides = {{"+", 40}}; },
         "block 'Base' has an override for week '+' outside the block"},
        {"negative override before outside key", [](Block& b) { b.overrides = {{"10", 40}, {"2", -1}}; },
         "block 'Base' has negative km"},
        {"outside keys in byte order", [](Block& b) { b.overrides = {{"x", 1}, {"12", 1}}; },
         "block 'Base' has an override for week '12' outside the block"},
        {"lighter weeks inside", [](Block& b) { b.cutback_weeks = std::vector<std::uint32_t>{3, 9}; }, ""},
        {"lighter week outside", [](Block& b) { b.cutback_weeks = std::vector<std::uint32_t>{3, 10}; },
         "block 'Base' has a lighter week outside the block"},
        {"2 runs", [](Block& b) { b.runs_per_week = 2; }, ""},
        {"7 runs", [](Block& b) { b.runs_per_week = 7; }, ""},
        {"1 run", [](Block& b) { b.runs_per_week = 1; }, "block 'Base' must have 2\u20137 runs per week"},
        {"8 runs", [](Block& b) { b.runs_per_week = 8; }, "block 'Base' must have 2\u20137 runs per week"},
        {"full focus", [](Block& b) { b.focus = BlockFocus{"half", "threshold", "specific", "hills", 7}; },
         ""},
        {"focus distance", [](Block& b) { b.focus = BlockFocus{"Half", {}, {}, {}, {}}; },
         "block 'Base' has an unknown focus distance 'Half'"},
        {"emphasis", [](Block& b) { b.focus = BlockFocus{"5k", "tempo", {}, {}, {}}; },
         "block 'Base' has an unknown emphasis"},
        {"stage", [](Block& b) { b.focus = BlockFocus{"10k", {}, "base", {}, {}}; },
         "block 'Base' has an unknown stage"},
        {"phase", [](Block& b) { b.focus = BlockFocus{"marathon", {}, {}, "taper", {}}; },
         "block 'Base' has an unknown phase"},
        {"2 focus runs", [](Block& b) { b.focus = BlockFocus{"5k", {}, {}, {}, 2}; },
         "block 'Base' must have 3\u20137 runs per week"},
        {"8 focus runs", [](Block& b) { b.focus = BlockFocus{"5k", {}, {}, {}, 8}; },
         "block 'Base' must have 3\u20137 runs per week"},
        {"block runs before focus",
         [](Block& b) { b.runs_per_week = 9; b.focus = BlockFocus{"x", {}, {}, {}, {}}; },
         "block 'Base' must have 2\u20137 runs per week"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh block for each row, since overrides or a focus left from an earlier row would
        // change the outcome of later ones.
        Block block = valid_block();
        c.change(block);
        EXPECT_EQ(message(validate_block(block)), c.expected);
    }
}

}  // namespace
}  // namespace paceloom::plan_db
