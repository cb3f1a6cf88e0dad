/*
 * Checks the edits a runner's plan holds for one week: how they are read from JSON, validated, and
 * stored per plan and week. Inputs are written as JSON text and turned into objects by edits_from,
 * while listed turns the stored weeks back into one string, so the store tests compare the whole
 * content at once. Saving replaces a week completely, and saving a week without edits removes it.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/schema.h"
#include "json/writer.h"
#include "support/test_db.h"
#include "training_db/week_edits.h"

namespace paceloom::training_db {
namespace {

// The migrated database already holds this plan: no test here inserts it, yet saving under it
// succeeds, while plan 7 is refused.
constexpr std::int64_t kPlan = 1;

// For inputs that must have the right shape. On a failure the test is marked as failed but runs on
// with empty edits, because a function that returns a value cannot use an ASSERT macro.
WeekEdits edits_from(const std::string& text) {
    auto edits = WeekEdits::from_json(json::parse(text).value());
    EXPECT_TRUE(edits.ok()) << edits.error();
    return edits.ok() ? edits.value() : WeekEdits{};
}

// An unreadable week becomes null in the array, and a failed query becomes an "error: " text,
// which no expected array can equal.
std::string listed(sqlite::Connection& conn) {
    auto weeks = list_week_edits(conn, kPlan);
    if (!weeks.ok()) return "error: " + weeks.error();
    json::Json out = json::Json::array();
    for (const auto& week : weeks.value()) out.push_back(week ? week->to_json() : json::Json(nullptr));
    return json::dump(out);
}

// The top-level keys keep a fixed order, while the keys inside sessions and added are sorted at
// every depth. Numbers there stay as written: 1 is not turned into 1.0. Leaving out sessions or
// added means empty, but an explicit null is an error. The array form may stop early, as the
// two-element case does, but needs at least the week.
TEST(WeekEditsJson, ReadsEitherFormAndWritesSortedObjects) {
    const struct {
        const char* what;
        std::string input;
        std::string expected;
    } cases[] = {
        {"week only", R"({"weekStart":"2024-01-01"})", R"({"weekStart":"2024-01-01","sessions":{},"added":[]})"},
        {"keys sorted at every depth, numbers kept",
         R"({"added":[{"z":1,"id":"a1","date":"2024-01-02"}],"x":0,)"
         R"("sessions":{"s2":{"z":[{"b":1,"a":2.5}],"a":null},"s1":{}},"weekStart":"2024-01-01"})",
         R"({"weekStart":"2024-01-01","sessions":{"s1":{},"s2":{"a":null,"z":[{"a":2.5,"b":1}]}},)"
         R"("added":[{"date":"2024-01-02","id":"a1","z":1}]})"},
        {"array form", R"(["2024-01-01",{"s":{"moved":true}}])",
         R"({"weekStart":"2024-01-01","sessions":{"s":{"moved":true}},"added":[]})"},
        {"missing week", R"({"sessions":{}})", "error: missing field `weekStart`"},
        {"sessions null", R"({"weekStart":"w","sessions":null})", "error: invalid type: null, expected a map"},
        {"added null", R"({"weekStart":"w","added":null})", "error: invalid type: null, expected a sequence"},
        {"not an object", "[]", "error: invalid length 0, expected struct WeekEdits with 3 elements"},
        {"a number", "1", "error: invalid type: integer, expected struct WeekEdits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto edits = WeekEdits::from_json(json::parse(c.input).value());
        EXPECT_EQ(edits.ok() ? json::dump(edits.value().to_json()) : "error: " + edits.error(), c.expected);
    }
}

// The week is checked first, then the sessions in key order, then the added ones. The input with
// b, a and c therefore reports 'a', although b comes first in the text and c is broken too.
// 2024-01-01 is a Monday; the leading space in the "no date" case is enough to be refused and
// shows up in the message. Dates may run from 1900-01-01 to 2099-12-31, both included, and
// plannedDate follows the same range as date.
TEST(WeekEditsValidation, ReportsTheFirstBrokenRule) {
    const struct {
        const char* what;
        std::string input;
        std::string expected;
    } cases[] = {
        {"Monday", R"({"weekStart":"2024-01-01","sessions":{"a":{}},"added":[{"id":"x","date":"2024-01-02"}]})", ""},
        {"Tuesday", R"({"weekStart":"2024-01-02"})", "week edits must start on a Monday (got 2024-01-02)"},
        {"no date", R"({"weekStart":" 2024-01-01","sessions":{"a":5}})",
         "week edits must start on a Monday (got  2024-01-01)"},
        {"edits checked in key order", R"({"weekStart":"2024-01-01","sessions":{"b":{},"a":5,"c":[]}})",
         "edit for session 'a' must be an object"},
        {"edit before added", R"({"weekStart":"2024-01-01","sessions":{"a":null},"added":[1]})",
         "edit for session 'a' must be an object"},
        {"added without date", R"({"weekStart":"2024-01-01","added":[{"id":"x"}]})",
         "added sessions need an id and a date"},
        {"numeric id", R"({"weekStart":"2024-01-01","added":[{"id":1,"date":"2024-01-01"}]})",
         "added sessions need an id and a date"},
        {"added not an object", R"({"weekStart":"2024-01-01","added":["x"]})",
         "added sessions need an id and a date"},
        {"the last stored dates", R"({"weekStart":"2024-01-01","sessions":{"a":{"date":"2099-12-31"}},)"
         R"("added":[{"id":"x","date":"1900-01-01","plannedDate":"2099-12-31"}]})", ""},
        {"moved before the stored dates", R"({"weekStart":"2024-01-01","sessions":{"a":{"date":"1899-12-31"}}})",
         "session 'a' moved: date 1899-12-31 is outside the stored dates 1900-01-01 to 2099-12-31"},
        {"moved to no date", R"({"weekStart":"2024-01-01","sessions":{"a":{"date":"2024-02-30"}}})",
         "session 'a' moved: invalid date '2024-02-30'"},
        {"added after the stored dates", R"({"weekStart":"2024-01-01","added":[{"id":"x","date":"2100-01-01"}]})",
         "added session 'x': date 2100-01-01 is outside the stored dates 1900-01-01 to 2099-12-31"},
        {"planned after the stored dates",
         R"({"weekStart":"2024-01-01","added":[{"id":"x","date":"2024-01-02","plannedDate":"2100-01-01"}]})",
         "added session 'x': date 2100-01-01 is outside the stored dates 1900-01-01 to 2099-12-31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // edits_from has to accept the input first, so these cases cover faults that reading lets
        // through, such as a session edit of 5 or an added session without a date.
        auto status = validate_week_edits(edits_from(c.input));
        EXPECT_EQ(status.ok() ? "" : status.error(), c.expected);
    }
}

TEST(WeekEditsStore, ReplacesAWeekWholeListsByWeekAndDropsEmptyWeeks) {
    auto conn = testing::migrated_memory_db();
    // The later week is saved first, so the list below shows the order by week and not by
    // insertion.
    ASSERT_TRUE(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-08",)"
                                                        R"("sessions":{"s":{"z":1,"a":2}}})"))
                    .ok());
    ASSERT_TRUE(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-01",)"
                                                        R"("added":[{"id":"x","date":"2024-01-03"}]})"))
                    .ok());
    // This second save of 2024-01-08 drops session "s" and leaves "t" alone: the old and new edits
    // are not merged.
    ASSERT_TRUE(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-08",)"
                                                        R"("sessions":{"t":{"km":8}}})"))
                    .ok());
    EXPECT_EQ(listed(conn),
              R"([{"weekStart":"2024-01-01","sessions":{},"added":[{"date":"2024-01-03","id":"x"}]},)"
              R"({"weekStart":"2024-01-08","sessions":{"t":{"km":8}},"added":[]}])");

    // Empty edits delete the stored week 2024-01-01. For 2024-01-15, which was never stored, they
    // succeed as well and leave no row behind.
    ASSERT_TRUE(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-01"})")).ok());
    ASSERT_TRUE(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-15"})")).ok());
    EXPECT_EQ(listed(conn), R"([{"weekStart":"2024-01-08","sessions":{"t":{"km":8}},"added":[]}])");

    // Saving validates before it writes, and gives back the validator's message unchanged.
    EXPECT_EQ(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-09",)"
                                                      R"("sessions":{"t":{}}})"))
                  .error(),
              "week edits must start on a Monday (got 2024-01-09)");
    EXPECT_FALSE(save_week_edits(conn, 7, edits_from(R"({"weekStart":"2024-01-08","sessions":{"t":{}}})"))
                     .ok());  // no such plan: refused by its foreign key
    // Neither refused save touched the stored week.
    EXPECT_EQ(listed(conn), R"([{"weekStart":"2024-01-08","sessions":{"t":{"km":8}},"added":[]}])");
}

// Writes bad rows straight into the table, past the validation in save_week_edits, to show that
// one of them does not hide the readable weeks.
TEST(WeekEditsStore, AnUnreadableRowIsNullInItsPlace) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(save_week_edits(conn, kPlan, edits_from(R"({"weekStart":"2024-01-08",)"
                                                        R"("sessions":{"t":{}}})"))
                    .ok());
    const std::string sound = R"({"weekStart":"2024-01-08","sessions":{"t":{}},"added":[]})";
    // In turn: an object without its week, a valid object followed by extra text, a blob, and a
    // bare number.
    for (const char* data : {"'{\"sessions\":{}}'", "'{\"weekStart\":\"2024-01-01\"} x'", "x'7b7d'", "7"}) {
        SCOPED_TRACE(data);
        // OR REPLACE overwrites the bad row of the previous round, so there is one such row at a
        // time.
        testing::must_exec(conn, std::string("INSERT OR REPLACE INTO week_edit VALUES (1, '2024-01-01', ") + data + ")");
        // The bad row is stored under 2024-01-01, ahead of the sound week, so its null comes first
        // even though its data cannot be read.
        EXPECT_EQ(listed(conn), "[null," + sound + "]");
    }
}

}  // namespace
}  // namespace paceloom::training_db
