// Resetting all data: the database, the Garmin key and the stored activity files, and nothing beyond them.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>

#include "lib/harness.h"
#include "lib/reset_command.h"

namespace paceloom::lib {
namespace {

namespace fs = std::filesystem;
using testing::StartedApp;

void write_file(const fs::path& path, const std::string& text = "x") {
    std::ofstream(path, std::ios::binary) << text;
}

class Reset : public StartedApp {
protected:
    fs::path data_dir() { return app.state()->data_dir; }
    fs::path files() { return data_dir() / "activity-files"; }
    testing::TempDir elsewhere;  // what a link in the data directory may point at
};

TEST_F(Reset, WithNothingToRemoveAnswersNull) { EXPECT_EQ(run("reset_all_data"), Answer::json("null")); }

TEST_F(Reset, EmptiesTheStoreAndRemovesTheKeyAndTheActivityFiles) {
    ASSERT_EQ(run("seed_plan_once", R"({"plan":{"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":9}}})"),
              Answer::json("true"));
    ASSERT_EQ(run("save_week_edits", R"({"edits":{"weekStart":"2024-01-01","sessions":{"s":{}}}})"),
              Answer::json("null"));
    ASSERT_EQ(run("upsert_fitness_test",
                  R"({"test":{"id":"t","date":"2024-01-01","distanceM":5000,"durationS":1200}})"),
              Answer::json("null"));
    ASSERT_EQ(run("set_finding_ignored", R"({"findingId":"f","ignored":true})"), Answer::json("null"));
    write_file(data_dir() / "garmin_key", "secret");
    fs::create_directories(files() / "nested");
    write_file(files() / "123.fit");
    write_file(files() / "nested" / "a.gpx");
    write_file(elsewhere.path() / "keep.fit");
    fs::create_symlink(elsewhere.path() / "keep.fit", files() / "link.fit");

    EXPECT_EQ(run("reset_all_data"), Answer::json("null"));

    EXPECT_EQ(run("get_plan"),
              Answer::json(R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":0.0,"exceptions":{}}})"));
    for (const char* list : {"list_week_edits", "list_fitness_tests", "list_ignored_findings",
                             "list_activities", "list_activity_metrics"}) {
        EXPECT_EQ(run(list), Answer::json("[]")) << list;
    }
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
    EXPECT_EQ(run("seed_plan_once", R"({"plan":{"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":9}}})"),
              Answer::json("true"));
    EXPECT_FALSE(fs::exists(data_dir() / "garmin_key"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(files())));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.fit"));
    EXPECT_TRUE(fs::exists(data_dir() / "paceloom.sqlite3"));
}

TEST_F(Reset, ALinkInPlaceOfTheDirectoryIsRemovedWithoutTouchingItsTarget) {
    write_file(elsewhere.path() / "keep.fit");
    fs::create_directory_symlink(elsewhere.path(), files());
    EXPECT_EQ(run("reset_all_data"), Answer::json("null"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(files())));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.fit"));
}

TEST_F(Reset, APlainFileInPlaceOfTheDirectoryIsKeptAndReported) {
    ASSERT_EQ(run("set_setting", R"({"key":"theme","value":"dark"})"), Answer::json("null"));
    write_file(files(), "the user's own file");
    EXPECT_EQ(run("reset_all_data"), Answer::error("Not a directory (os error 20)"));
    EXPECT_TRUE(fs::is_regular_file(files()));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));  // the steps before it stay done
}

TEST_F(Reset, APoisonedSyncLockStopsItBeforeAnythingIsRemoved) {
    ASSERT_EQ(run("set_setting", R"({"key":"theme","value":"dark"})"), Answer::json("null"));
    write_file(data_dir() / "garmin_key", "secret");
    try {
        auto held = app.state()->sync_lock.lock();
        throw std::runtime_error("a sync failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(run("reset_all_data"), Answer::error("poisoned lock: another task failed inside"));
    EXPECT_EQ(run("get_settings"), Answer::json(R"({"theme":"dark"})"));
    EXPECT_TRUE(fs::exists(data_dir() / "garmin_key"));
}

TEST(RemoveActivityFiles, ALinkToNothingIsLeftAlone) {
    testing::TempDir dir;
    fs::create_symlink(dir.path() / "missing", dir.path() / "activity-files");
    EXPECT_TRUE(remove_activity_files(dir.path()).ok());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "activity-files")));
}

TEST_F(Reset, WaitsForARunningSyncAndThenRemovesWhatItStored) {
    auto state = app.state();
    auto sync = state->sync_lock.lock();
    ASSERT_TRUE(sync.ok());
    auto reset = std::async(std::launch::async, [&] { return run("reset_all_data"); });
    EXPECT_EQ(reset.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    ASSERT_EQ(run("set_setting", R"({"key":"garmin_last_sync","value":"2024-01-01"})"), Answer::json("null"));
    { auto released = std::move(sync).value(); }
    EXPECT_EQ(reset.get(), Answer::json("null"));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
}

}  // namespace
}  // namespace paceloom::lib
