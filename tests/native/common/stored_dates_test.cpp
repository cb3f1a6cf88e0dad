// The one range of stored dates, at every way a date comes into the store: the store commands' records,
// the Garmin sync's activities and health days, the snapshot and the activity import. Each entry keeps a
// date of the range and refuses (or skips) every other date with its own usual answer.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "common/calendar.h"
#include "files_import/activity_import.h"
#include "files_import/snapshot_import.h"
#include "garmin/health.h"
#include "garmin/mapping.h"
#include "json/writer.h"
#include "plan_db/store.h"
#include "plan_db/validation.h"
#include "support/temp_dir.h"
#include "support/test_db.h"
#include "training_db/fitness_tests.h"
#include "training_db/week_edits.h"

namespace paceloom {
namespace {

// One date and the answer expected for it. Three outcomes are possible: stored, outside (a real
// day beyond the range), or neither, which is text that is no canonical date.
struct DateCase {
    std::string date;
    bool stored;
    // A real calendar day the store does not keep: its refusal says so instead of calling it no date.
    bool outside = false;
};

// Days for the entries that take any day.
const DateCase kDays[] = {
    {"1900-01-01", true},         {"2099-12-31", true},         {"2025-03-12", true},
    {"1899-12-31", false, true},  {"2100-01-01", false, true},  {"0000-01-01", false, true},
    {"9999-12-31", false, true},  {"2025-02-30", false},        {"+202-01-05", false},
    {"2025-3-12", false},         {"", false},
};

// Mondays for the entries that take a week's Monday: 2025-02-31 counts on to Monday 2025-03-03.
const DateCase kMondays[] = {
    {"1900-01-01", true},        {"2099-12-28", true},        {"2025-03-10", true},
    {"1899-12-25", false, true}, {"2100-01-04", false, true}, {"0000-01-03", false, true},
    {"9999-12-27", false, true}, {"2025-02-31", false},
};

// Folds a status into text, empty for success, so that a single comparison with refusal() covers
// both the accepted and the refused cases.
std::string message(const Status& status) { return status.ok() ? "" : status.error(); }

// The refusal a date case meets: none, the outside text naming `what`, or the entry's usual refusal.
std::string refusal(const DateCase& c, std::string_view what, const std::string& usual) {
    // The order of the checks gives the three outcomes. For a race date, 2025-03-12 gives no text,
    // 1899-12-31 gives the outside text, and 2025-02-30 gives the usual refusal because February
    // has no such day.
    if (c.stored) return "";
    if (c.outside) return fmt::format("{} {} is outside the stored dates 1900-01-01 to 2099-12-31", what, c.date);
    return usual;
}

// Unlike days_from_civil, the stored-date check does not let a day run on or accept a plus sign:
// 2025-02-30 and +202-01-05 are both refused.
TEST(StoredDates, RangeIsCanonicalDatesFrom1900To2099) {
    for (const auto& c : kDays) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(calendar::is_stored_date(c.date), c.stored);
        // With an empty date this is just a time, which has to be refused as well.
        const auto start = c.date + "T07:30:00";
        EXPECT_EQ(calendar::is_stored_date_time(start), c.stored);
        EXPECT_EQ(calendar::is_stored_start(start), c.stored);
        EXPECT_EQ(calendar::is_stored_start(c.date), c.stored);
    }
    // The two checks differ in strictness. is_stored_date_time needs a date, a T and a valid time
    // of day, while is_stored_start also takes a bare date or a space as the separator, but no
    // other separator such as a slash.
    EXPECT_FALSE(calendar::is_stored_date_time("2025-03-12"));
    EXPECT_FALSE(calendar::is_stored_date_time("2025-03-12 07:30:00"));
    EXPECT_FALSE(calendar::is_stored_date_time("2025-03-12T25:00:00"));
    EXPECT_TRUE(calendar::is_stored_start("2025-03-12 07:30:00"));
    EXPECT_FALSE(calendar::is_stored_start("2025-03-12/07:30:00"));
}

// Only the date changes from case to case. The other fields hold valid values, so the refusal that
// comes back can be put down to the date.
TEST(StoredDates, PlanRecordsAndTestsOfTheStoreCommands) {
    for (const auto& c : kDays) {
        SCOPED_TRACE(c.date);
        plan_db::Race race;
        race.id = "r";
        race.name = "Race";
        race.date = c.date;
        race.lane = "run";
        race.priority = "A";
        EXPECT_EQ(message(plan_db::validate_race(race)),
                  refusal(c, "race date", fmt::format("invalid race date '{}'", c.date)));

        // The goal date is the last member of the long-term goal. Its usual refusal says just
        // "invalid date", while the outside text names it "goal date".
        const plan_db::Goal goal{plan_db::LongTermGoal{"g", "Sub 40", 10000, 2400, c.date}};
        EXPECT_EQ(message(plan_db::validate_goal(goal)),
                  refusal(c, "goal date", fmt::format("invalid date '{}'", c.date)));

        training_db::FitnessTest test;
        test.id = "t";
        test.date = c.date;
        test.distance_m = 5000;
        test.duration_s = 1200;
        EXPECT_EQ(message(training_db::validate_test(test)),
                  refusal(c, "test date", fmt::format("invalid test date '{}'", c.date)));

        training_db::WeekEdits edits;
        // A valid Monday, so that the week start passes and the added session's date alone decides
        // the answer. That date need not fall in this week: 1900-01-01 is accepted here.
        edits.week_start = "2025-03-10";
        edits.added.push_back(json::Json{{"id", "a"}, {"date", c.date}});
        EXPECT_EQ(message(training_db::validate_week_edits(edits)),
                  refusal(c, "added session 'a': date", fmt::format("added session 'a': invalid date '{}'", c.date)));
    }
}

// Only the Monday itself is held against the range. 2099-12-28 is accepted although its week runs
// on into January 2100.
TEST(StoredDates, WeekStartsOfTheStoreCommands) {
    auto conn = testing::migrated_memory_db();
    for (const auto& c : kMondays) {
        SCOPED_TRACE(c.date);
        // An outside Monday must get the range text and not the Monday text, since 1899-12-25
        // really is a Monday. 2025-02-31 gets the Monday text, although counting on would land it
        // on one.
        plan_db::Block block;
        block.lane = "run";
        block.name = "Base";
        block.start_week = c.date;
        block.weeks = 4;
        EXPECT_EQ(message(plan_db::validate_block(block)),
                  refusal(c, "block 'Base' start week",
                          fmt::format("block 'Base' must start on a Monday (got {})", c.date)));

        // This call writes to the database as well as checking, so one migrated database serves
        // the whole loop; the accepted weeks are all different.
        EXPECT_EQ(message(plan_db::set_commute_exception(conn, 1, c.date, 20.0)),
                  refusal(c, "commute exception week",
                          fmt::format("commute exception must be on a Monday (got {})", c.date)));

        training_db::WeekEdits edits;
        edits.week_start = c.date;
        EXPECT_EQ(message(training_db::validate_week_edits(edits)),
                  refusal(c, "week edits start",
                          fmt::format("week edits must start on a Monday (got {})", c.date)));
    }
}

TEST(StoredDates, GarminActivitiesAndHealthDays) {
    for (const auto& c : kDays) {
        SCOPED_TRACE(c.date);
        // Garmin's local start has a space between date and time; the mapped row must carry a T
        // there instead.
        const json::Json entry = {{"activityId", 7}, {"startTimeLocal", c.date + " 07:30:00"}};
        const auto row = garmin::map_activity(entry);
        EXPECT_EQ(row.ok(), c.stored);
        if (row.ok()) {
            EXPECT_EQ(row.value().start_local, c.date + "T07:30:00");
        }

        // The second summary has a valid date that no case repeats. Two days for a stored date and
        // one for any other show that a bad date drops its own day without taking its neighbour
        // along.
        const std::vector<json::Json> summaries = {
            {{"calendarDate", c.date}, {"heartRate", {{"restingValue", 48}}}}, {{"calendarDate", "2025-03-11"}}};
        const auto days = garmin::merge_health({}, summaries, {});
        EXPECT_EQ(days.size(), c.stored ? 2u : 1u);
    }
}

// Both imports give one answer for every refused date: an outside day is not told apart from text
// that is no date, so refusal() is not used here.
TEST(StoredDates, SnapshotAndActivityImports) {
    testing::TempDir dir;
    for (const auto& c : kDays) {
        SCOPED_TRACE(c.date);
        const auto start = c.date + "T07:30:00";
        // json::dump adds the quotes and escapes, which is why the placeholder in the line has
        // none.
        const auto line =
            fmt::format(R"({{"id":"s","start_local":{},"sport_type":"Run","name":"R"}})", json::dump(start));
        const auto lines = db::read_jsonl(line);
        const std::vector<std::string> refused = {fmt::format("line 1: invalid start_local '{}'", start)};
        EXPECT_EQ(lines.rows.size(), c.stored ? 1u : 0u);
        EXPECT_EQ(lines.errors, c.stored ? std::vector<std::string>{} : refused);

        // A new database for each case, since every item has the id "f" and a row kept from an
        // earlier case could change the inserted count.
        auto conn = testing::migrated_memory_db();
        const auto text = fmt::format(
            R"({{"row":{{"id":"f","start_local":{},"sport_type":"Run","name":"R","source":"file"}}}})",
            json::dump(start));
        // Reading the item succeeds even with a bad date. The date is judged by the import, which
        // reports the row in its errors and still succeeds as a whole.
        auto item = files_import::ImportItem::from_json(json::parse(text).value());
        ASSERT_TRUE(item.ok()) << item.error();
        auto summary = files_import::import(conn, dir / "data", std::nullopt, {item.value()});
        ASSERT_TRUE(summary.ok()) << summary.error();
        EXPECT_EQ(summary.value().inserted, c.stored ? 1 : 0);
        const std::vector<std::string> invalid = {"f: invalid row"};
        EXPECT_EQ(summary.value().errors, c.stored ? std::vector<std::string>{} : invalid);
    }
}

}  // namespace
}  // namespace paceloom
