// The store commands through the real handler: answers as the page receives them.
#include <gtest/gtest.h>

#include "harness.h"

namespace paceloom::lib {
namespace {

using testing::StartedApp;

TEST_F(StartedApp, SettingsRoundTrip) {
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":""})"), Answer::json("null"));
    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":"dark \"x\""})"), Answer::json("null"));
    EXPECT_EQ(run("get_settings"), Answer::json(R"({"theme":"dark \"x\""})"));
}

TEST_F(StartedApp, ActivitiesAnswerAJsonArray) { EXPECT_EQ(run("list_activities"), Answer::json("[]")); }

TEST_F(StartedApp, MetricsAreKeptAsSentAndCheckedFirst) {
    EXPECT_EQ(run("list_activity_metrics"), Answer::json("[]"));
    EXPECT_EQ(run("save_activity_metrics", R"({"activityId":"garmin:1","version":-3,"json":" { \"b\":1, \"a\":2 } "})"),
              Answer::json("null"));
    EXPECT_EQ(run("list_activity_metrics"),
              Answer::json(R"([{"activityId":"garmin:1","version":-3,"json":" { \"b\":1, \"a\":2 } "}])"));

    const Answer refused = run("save_activity_metrics", R"({"activityId":"garmin:1","version":1,"json":"{"})");
    EXPECT_EQ(refused.kind, Answer::Kind::Error);
    EXPECT_TRUE(refused.body.starts_with("metrics are not JSON: ")) << refused.body;
    EXPECT_EQ(run("list_activity_metrics"),
              Answer::json(R"([{"activityId":"garmin:1","version":-3,"json":" { \"b\":1, \"a\":2 } "}])"));
}

}  // namespace
}  // namespace paceloom::lib
