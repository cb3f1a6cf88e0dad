// The store commands through the real handler: answers as the page receives them.
#include <gtest/gtest.h>

#include <map>

#include "db/activities.h"
#include "db/schema.h"
#include "harness.h"
#include "json/record.h"
#include "json/writer.h"
#include "support/test_db.h"

namespace paceloom::lib {
namespace {

using testing::StartedApp;

// The key is written twice: the second value replaces the first, and an empty value is accepted.
// The quotes inside the value come back escaped as they were sent.
TEST_F(StartedApp, SettingsRoundTrip) {
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":""})"), Answer::json("null"));
    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":"dark \"x\""})"), Answer::json("null"));
    EXPECT_EQ(run("get_settings"), Answer::json(R"({"theme":"dark \"x\""})"));
}

// The answer lists the settings in no set order.
std::map<std::string, std::string> settings_in(const Answer& answer) {
    return json::parse(answer.text()).value().get<std::map<std::string, std::string>>();
}

TEST_F(StartedApp, SettingsWrittenTogetherAreStoredWholeOrNotAtAll) {
    // An empty list is no error; it stores nothing and answers like any other write.
    EXPECT_EQ(run("set_settings", R"({"settings":[]})"), Answer::json("null"));
    EXPECT_EQ(run("set_settings",
                  R"({"settings":[{"key":"ref_distance","value":"5K"},{"key":"ref_time_s","value":"1148"}]})"),
              Answer::json("null"));
    const std::map<std::string, std::string> stored = {{"ref_distance", "5K"}, {"ref_time_s", "1148"}};
    EXPECT_EQ(settings_in(run("get_settings")), stored);

    {
        // The trigger makes the database refuse the key 'bad' and nothing else, which brings about
        // a failure in the middle of a list. The scope returns the lock before the commands below,
        // which need it.
        auto conn = app.state()->db.lock();
        ASSERT_TRUE(conn.ok());
        paceloom::testing::must_exec(*conn.value(),
                                     "CREATE TRIGGER refuse BEFORE INSERT ON setting WHEN NEW.key = 'bad' "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    const std::string invalid = "invalid argument `settings` of command set_settings: ";
    // Every body offers ref_distance as "10K" while "5K" is stored, so a write that went only part
    // of the way would show in the settings. The first three fail while the arguments are read,
    // the last one in the database.
    const struct {
        const char* what;
        std::string body;
        std::string error;
    } refused[] = {
        {"a later pair without its value",
         R"({"settings":[{"key":"ref_distance","value":"10K"},{"key":"ref_time_s"}]})",
         invalid + "missing field `value`"},
        {"a number as key", R"({"settings":[{"key":"ref_distance","value":"10K"},{"key":2520,"value":"x"}]})",
         invalid + "invalid type: integer, expected a string"},
        {"no list", R"({"settings":{"key":"ref_distance","value":"10K"}})",
         invalid + "invalid type: map, expected a sequence"},
        {"a later pair refused by the database",
         R"({"settings":[{"key":"ref_distance","value":"10K"},{"key":"ref_time_s","value":"2520"},)"
         R"({"key":"bad","value":"x"}]})",
         "refused"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run("set_settings", c.body), Answer::error(c.error));
        // In the last case two pairs are accepted before 'bad' is refused. RAISE(ABORT) undoes
        // only its own statement, so the earlier pairs stay out only if the whole list is one
        // transaction.
        EXPECT_EQ(settings_in(run("get_settings")), stored);
    }
}

TEST_F(StartedApp, ActivitiesAnswerAJsonArray) { EXPECT_EQ(run("list_activities"), Answer::json("[]")); }

// Writes through the app's own connection but past the commands. The id goes into the SQL as it
// is, so it may hold no single quote. A failed ASSERT here leaves this helper only, not the test
// that called it.
void add_run(AppState& state, const std::string& id) {
    auto conn = state.db.lock();
    ASSERT_TRUE(conn.ok());
    paceloom::testing::must_exec(*conn.value(), "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES ('" +
                                                    id + "', '2026-03-02T07:00:00', 'Run', 'Easy', 'strava-export')");
}

// The quotes are part of the search, so "strava:1" is not found inside "strava:10".
bool lists(const Answer& answer, const std::string& id) {
    return answer.text().find("\"" + id + "\"") != std::string::npos;
}

// The list as a fresh read writes it, past anything kept.
std::string fresh_list(AppState& state) {
    // Takes the database lock, so the caller must not be holding it.
    auto conn = state.db.lock();
    auto text = db::list_activities_json(*conn.value());
    return json::ascii_only(std::move(text).value());
}

// The list is read as the program starts, for the page's first request: that request must still see
// every write made after the read.
TEST_F(StartedApp, TheListReadAtStartNeverMissesALaterWrite) {
    // Ordered after the read ahead, as every command is.
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
    // The read at start is over by now and found no activity; if its text were handed out
    // unchecked, this row would be missing from the answer.
    add_run(*app.state(), "strava:1");
    EXPECT_TRUE(lists(run("list_activities"), "strava:1"));
}

// The list is kept to answer again; every later write, ours or another connection's, must show.
TEST(KeptActivityList, AnswersAsAFreshReadWouldAfterEveryKindOfWrite) {
    // Built by hand instead of with the fixture, because the database needs a row and a second
    // connection before the app starts.
    testing::TempDir home;
    testing::ScopedEnv data_home("XDG_DATA_HOME", home.path().c_str());
    const auto dir = app_data_dir("app.paceloom.test");
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directories(dir.value());
    const std::string path = (dir.value() / kDatabaseFile).string();
    // Stays open through the whole test and stands for another program that writes to the same
    // file.
    auto other = db::open(path);
    ASSERT_TRUE(other.ok()) << other.error();
    paceloom::testing::must_exec(other.value(), "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES "
                                                "('strava:1', '2026-03-01T07:00:00', 'Run', 'Caf\xC3\xA9 run', 'strava-export')");
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    ASSERT_TRUE(setup_hook(app).ok());
    auto run = [&app](const std::string& command, const std::string& body = "{}") {
        return testing::call(app, command_table(), command, body).value();
    };

    // Each answer is what a fresh read gives; an unchanged store answers from the same text, shared.
    const auto answers_fresh = [&](const Answer& answer) {
        // An answer from the kept text has `ascii` set; without this check a plain read each time
        // would pass the comparison below as well.
        EXPECT_TRUE(answer.ascii.has_value()) << "answered from the kept text";
        EXPECT_EQ(answer.text(), fresh_list(*app.state()));
        const Answer again = run("list_activities");
        // Compares addresses, not contents: two answers with nothing written in between must point
        // at one and the same string.
        EXPECT_EQ(&again.text(), &answer.text()) << "the kept text is shared, not copied";
    };

    // Held to the end of the test, because a later check needs it after the kept text has been
    // replaced.
    const Answer first = run("list_activities");
    answers_fresh(first);
    EXPECT_TRUE(lists(first, "strava:1"));
    EXPECT_NE(first.text().find("Caf\\u00e9 run"), std::string::npos) << first.text();

    // First kind of write: through the app's own connection.
    add_run(*app.state(), "strava:2");
    const Answer after_ours = run("list_activities");
    answers_fresh(after_ours);
    EXPECT_TRUE(lists(after_ours, "strava:2"));
    // The answer shares ownership of its text, so dropping the kept one must neither free nor
    // change what was given out before.
    EXPECT_TRUE(lists(first, "strava:1")) << "an answer already given keeps its text when the kept one is dropped";
    EXPECT_FALSE(lists(first, "strava:2"));

    // Second kind of write: through the other connection, so the app does not make this change
    // itself and still has to notice it.
    paceloom::testing::must_exec(other.value(), "DELETE FROM activity WHERE id = 'strava:1'");
    const Answer after_other = run("list_activities");
    answers_fresh(after_other);
    EXPECT_FALSE(lists(after_other, "strava:1"));
    EXPECT_TRUE(lists(after_other, "strava:2"));

    // A write that changes no activity drops the kept text too; the list read again is the same.
    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":"light"})"), Answer::json("null"));
    const Answer after_setting = run("list_activities");
    answers_fresh(after_setting);
    // The text was read anew but lists the same activities, so it must equal the answer from
    // before the setting was written.
    EXPECT_EQ(after_setting, after_other);
}

TEST_F(StartedApp, MetricsAreKeptAsSentAndCheckedFirst) {
    EXPECT_EQ(run("list_activity_metrics"), Answer::json("[]"));
    // The JSON is stored as the text it came in: the spaces at both ends and "b" before "a"
    // survive, which parsing and writing it again would not promise. A negative version is
    // accepted.
    EXPECT_EQ(run("save_activity_metrics", R"({"activityId":"garmin:1","version":-3,"json":" { \"b\":1, \"a\":2 } "})"),
              Answer::json("null"));
    EXPECT_EQ(run("list_activity_metrics"),
              Answer::json(R"([{"activityId":"garmin:1","version":-3,"json":" { \"b\":1, \"a\":2 } "}])"));

    // A lone "{" is valid as a string argument but not as JSON, so the check on the metrics
    // themselves has to refuse it.
    const Answer refused = run("save_activity_metrics", R"({"activityId":"garmin:1","version":1,"json":"{"})");
    EXPECT_EQ(refused.kind, Answer::Kind::Error);
    // Only the beginning is fixed; what follows is the reason for the failure and may vary.
    EXPECT_TRUE(refused.body.starts_with("metrics are not JSON: ")) << refused.body;
    // The refused call named the same activity with version 1, so a row still at -3 shows that the
    // check came before the write.
    EXPECT_EQ(run("list_activity_metrics"),
              Answer::json(R"([{"activityId":"garmin:1","version":-3,"json":" { \"b\":1, \"a\":2 } "}])"));
}

}  // namespace
}  // namespace paceloom::lib
