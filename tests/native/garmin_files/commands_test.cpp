// garmin_files_status and garmin_fetch_files through the real command handler, as the page receives their
// answers. Downloads against a fake Garmin are covered by the fetch tests; these stop before the network.
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "activity_rows.h"
#include "garmin/file_fetch.h"
#include "garmin/key.h"
#include "lib/harness.h"

namespace paceloom::lib {
namespace {

// Runs the two file commands by name with JSON arguments against a started app and compares the
// whole answer or its kind. Each test begins with two unsettled candidates and no saved key. Tests
// then settle candidates through mark_unavailable and save_fit, or hold or poison a lock, to show
// which check answers first.
class GarminFileCommands : public testing::StartedApp {
protected:
    void SetUp() override {
        StartedApp::SetUp();
        // The guard ends with SetUp, which leaves the database free for the commands.
        auto conn = app.state()->db.lock();
        paceloom::testing::add_rows(*conn.value(), {{"garmin:2", "2024-02-02T07:00:00", "Ride"},
                                                    {"garmin:1", "2024-02-01T07:00:00", "Run"}});
    }
    std::filesystem::path data_dir() { return app.state()->data_dir; }

    testing::TempDir user_home;
    // Declared after user_home because it uses that path; both exist before SetUp starts the app.
    testing::ScopedEnv home{"HOME", user_home.path().c_str()};
};

TEST_F(GarminFileCommands, FilesStatus) {
    EXPECT_EQ(run("garmin_files_status", R"({"today":"2024-03-01"})"),
              Answer::json(R"({"have":0,"total":2,"unavailable":0})"));
    // A marker counts twice: have goes from 0 to 1 because the activity is settled, and
    // unavailable goes to 1 as well.
    ASSERT_TRUE(garmin::mark_unavailable(data_dir(), "garmin:1").ok());
    EXPECT_EQ(run("garmin_files_status", R"({"today":"2024-03-01"})"),
              Answer::json(R"({"have":1,"total":2,"unavailable":1})"));
    // Only the database lock: a running fetch does not hold it up.
    auto held = app.state()->sync_lock.try_lock();
    ASSERT_TRUE(held);
    EXPECT_EQ(run("garmin_files_status", R"({"today":"2024-13-01"})"),
              Answer::error("invalid date '2024-13-01'"));
    // A number in place of the date string is an error; only the kind is compared, not the
    // wording.
    EXPECT_EQ(run("garmin_files_status", R"({"today":20240301})").kind, Answer::Kind::Error);
}

TEST_F(GarminFileCommands, FilesStatusChecksTheDateBeforeTheDatabaseLock) {
    try {
        auto held = app.state()->db.lock();
        // Unwinding destroys the guard during an exception, which is what poisons the lock for
        // later users.
        throw std::runtime_error("a command failed while holding the database");
    } catch (const std::runtime_error&) {
    }
    // The date error wins although the lock is already poisoned, so the date is checked first; the
    // valid date below then meets the lock.
    EXPECT_EQ(run("garmin_files_status", R"({"today":"2024-13-01"})"),
              Answer::error("invalid date '2024-13-01'"));
    EXPECT_EQ(run("garmin_files_status", R"({"today":"2024-03-01"})"),
              Answer::error("poisoned lock: another task failed inside"));
}

TEST_F(GarminFileCommands, FetchAnswersWithoutReachingGarmin) {
    EXPECT_EQ(run("garmin_fetch_files", R"({"today":"2024-03-01","max":25})"),
              Answer::error("No Garmin key yet: add it in Settings."));
    EXPECT_EQ(run("garmin_fetch_files", R"({"today":"2024-03-01","max":-1})").kind, Answer::Kind::Error);
    EXPECT_EQ(run("garmin_fetch_files", R"({"today":"2024-03-01"})").kind, Answer::Kind::Error);
    // No key is saved yet, so this answer also shows that the date is checked before the key.
    EXPECT_EQ(run("garmin_fetch_files", R"({"today":"2024-02-30x","max":1})"),
              Answer::error("invalid date '2024-02-30x'"));
    {
        auto held = app.state()->sync_lock.try_lock();
        ASSERT_TRUE(held);
        // The key is still missing here, so the busy answer comes before the key check.
        EXPECT_EQ(run("garmin_fetch_files", R"({"today":"2024-03-01","max":25})"),
                  Answer::error("A Garmin sync is already running."));
    }
    // With every candidate settled no key is needed.
    ASSERT_TRUE(garmin::save_fit(data_dir(), "garmin:2", "fit").ok());
    ASSERT_TRUE(garmin::mark_unavailable(data_dir(), "garmin:1").ok());
    // The summary counts what this run did: unavailable is 0 although garmin:1 has a marker from
    // before.
    EXPECT_EQ(
        run("garmin_fetch_files", R"({"today":"2024-03-01","max":25})"),
        Answer::json(R"({"downloaded":0,"remaining":0,"failed":[],"unavailable":0,"rateLimited":false})"));
}

}  // namespace
}  // namespace paceloom::lib
