/*
 * Checks how metrics JSON is checked, saved per activity and listed again, using a migrated
 * in-memory database. The saving tests compare the whole list as one JSON string, so row order,
 * escaping and version are tested together. A row of the wrong type is put in with plain SQL, past
 * the save function, to reach the error path of the list.
 */
#include <gtest/gtest.h>

#include "db/activity_metrics.h"
#include "support/test_db.h"

namespace paceloom::db {
namespace {

std::string listed(sqlite::Connection& conn) { return metrics_json(list_activity_metrics(conn).value()); }

TEST(ActivityMetrics, SavedTextComesBackByteForByte) {
    auto conn = testing::migrated_memory_db();
    EXPECT_EQ(listed(conn), "[]");

    // The line break, the spacing, "b" before "a" and the 2.50 could not all survive parsing and
    // writing again.
    const std::string text = "{ \"b\": 1,\n  \"a\": [2.50, \"é\"] }";
    ASSERT_TRUE(save_activity_metrics(conn, "garmin:1", 2, text).ok());
    // This database holds no activities, so neither save needs a matching activity row. A negative
    // version is accepted too.
    ASSERT_TRUE(save_activity_metrics(conn, "no-such-activity", -3, "7").ok());
    EXPECT_EQ(listed(conn),
              "[{\"activityId\":\"garmin:1\",\"version\":2,\"json\":\"{ \\\"b\\\": 1,\\n  \\\"a\\\": "
              "[2.50, \\\"é\\\"] }\"},{\"activityId\":\"no-such-activity\",\"version\":-3,\"json\":\"7\"}]");
}

TEST(ActivityMetrics, SavingAgainReplacesTheRowAndRefreshesItsTime) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(save_activity_metrics(conn, "a", 1, "{}").ok());
    // SQLite's datetime('now') counts whole seconds, so two quick saves could carry equal times.
    // An old date makes the refresh visible.
    testing::must_exec(conn, "UPDATE activity_metrics SET computed_at = '2000-01-01 00:00:00'");
    ASSERT_TRUE(save_activity_metrics(conn, "a", 2, "[]").ok());

    EXPECT_EQ(listed(conn), "[{\"activityId\":\"a\",\"version\":2,\"json\":\"[]\"}]");
    auto st = conn.prepare("SELECT computed_at FROM activity_metrics").value();
    ASSERT_TRUE(st.step().value());
    EXPECT_NE(st.text(0).value(), "2000-01-01 00:00:00");
}

TEST(ActivityMetrics, OnlyOneJsonValueIsAccepted) {
    for (const char* good : {"{}", "7", " [1] ", "null", "\"x\""}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(check_metrics_json(good).ok());
    }
    for (const char* bad : {"", "{", "1 2", "{} x", "nan", "\xEF\xBB\xBF{}"}) {
        SCOPED_TRACE(bad);
        auto status = check_metrics_json(bad);
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.error().starts_with("metrics are not JSON: ")) << status.error();
    }
    EXPECT_EQ(check_metrics_json("{").error(),
              "metrics are not JSON: parse error at line 1, column 2: syntax error while parsing object key "
              "- unexpected end of input; expected string literal");
}

TEST(ActivityMetrics, AWrongTypeInOneRowFailsTheList) {
    auto conn = testing::migrated_memory_db();
    // An INTEGER column keeps 1.5 as a real, because converting it would lose the fraction.
    testing::must_exec(conn, "INSERT INTO activity_metrics (activity_id, version, json) VALUES ('a', 1.5, '{}')");
    auto rows = list_activity_metrics(conn);
    ASSERT_FALSE(rows.ok());
    EXPECT_EQ(rows.error(), "Invalid column type Real at index: 1, name: version");
}

}  // namespace
}  // namespace paceloom::db
