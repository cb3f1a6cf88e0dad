// Resetting all data: the database, the Garmin key and the stored activity files, and nothing beyond them.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/harness.h"
#include "db/activities.h"
#include "db/schema.h"
#include "db/settings.h"
#include "garmin/fake_garmin.h"
#include "garmin/key.h"
#include "garmin/sync.h"
#include "lib/command_table.h"
#include "lib/reset_command.h"
#include "support/child_process.h"

namespace paceloom::lib {
namespace {

namespace fs = std::filesystem;
using testing::StartedApp;

// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// command already sees the bytes. The parent directory must exist by then.
void write_file(const fs::path& path, const std::string& text = "x") {
    std::ofstream(path, std::ios::binary) << text;
}

class Reset : public StartedApp {
protected:
    fs::path data_dir() { return app.state()->data_dir; }
    // Only computes the path. Each test decides whether a directory, a link, a plain file or
    // nothing at all stands there.
    fs::path files() { return data_dir() / "activity-files"; }
    testing::TempDir elsewhere;  // what a link in the data directory may point at
};

// Neither a key nor an activity directory is written here, so their absence must count as success
// and not as an error.
TEST_F(Reset, WithNothingToRemoveAnswersNull) { EXPECT_EQ(run("reset_all_data"), Answer::json("null")); }

TEST_F(Reset, EmptiesTheStoreAndRemovesTheKeyAndTheActivityFiles) {
    // The seeding steps use ASSERT because a failed one would let the checks for emptiness further
    // down pass without proving anything. The 9 km differ from the 0.0 that an empty plan reports.
    ASSERT_EQ(run("seed_plan_once", R"({"plan":{"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":9}}})"),
              Answer::json("true"));
    ASSERT_EQ(run("save_week_edits", R"({"edits":{"weekStart":"2024-01-01","sessions":{"s":{}}}})"),
              Answer::json("null"));
    ASSERT_EQ(run("upsert_fitness_test",
                  R"({"test":{"id":"t","date":"2024-01-01","distanceM":5000,"durationS":1200}})"),
              Answer::json("null"));
    ASSERT_EQ(run("set_finding_ignored", R"({"findingId":"f","ignored":true})"), Answer::json("null"));
    write_file(data_dir() / "garmin_key", "secret");
    // A second level shows that the removal is recursive.
    fs::create_directories(files() / "nested");
    write_file(files() / "123.fit");
    write_file(files() / "nested" / "a.gpx");
    write_file(elsewhere.path() / "keep.fit");
    // This link leads out of the data directory. The reset has to delete the link itself and leave
    // keep.fit, which is checked at the end.
    fs::create_symlink(elsewhere.path() / "keep.fit", files() / "link.fit");

    EXPECT_EQ(run("reset_all_data"), Answer::json("null"));

    EXPECT_EQ(run("get_plan"),
              Answer::json(R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":0.0,"exceptions":{}}})"));
    // Activities and metrics are not seeded in this test, so for those two the loop only checks
    // the empty answer. The sync test below removes an activity that was really stored.
    for (const char* list : {"list_week_edits", "list_fitness_tests", "list_ignored_findings",
                             "list_activities", "list_activity_metrics"}) {
        EXPECT_EQ(run(list), Answer::json("[]")) << list;
    }
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
    // Seeding answers true a second time, so the reset must leave no trace that a plan was seeded
    // before.
    EXPECT_EQ(run("seed_plan_once", R"({"plan":{"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":9}}})"),
              Answer::json("true"));
    EXPECT_FALSE(fs::exists(data_dir() / "garmin_key"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(files())));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.fit"));
    // The store is emptied, but its database file has to be there afterwards.
    EXPECT_TRUE(fs::exists(data_dir() / "paceloom.sqlite3"));
}

TEST_F(Reset, ALinkInPlaceOfTheDirectoryIsRemovedWithoutTouchingItsTarget) {
    write_file(elsewhere.path() / "keep.fit");
    fs::create_directory_symlink(elsewhere.path(), files());
    EXPECT_EQ(run("reset_all_data"), Answer::json("null"));
    // A plain exists(path) would follow a leftover link to its target, which is still there.
    // symlink_status looks at the link itself, so this check fails only if something remains at
    // the path.
    EXPECT_FALSE(fs::exists(fs::symlink_status(files())));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.fit"));
}

TEST_F(Reset, APlainFileInPlaceOfTheDirectoryIsKeptAndReported) {
    // Stored so that the last check can tell whether the database was emptied before the step on
    // the files failed.
    ASSERT_EQ(run("set_setting", R"({"key":"theme","value":"dark"})"), Answer::json("null"));
    write_file(files(), "the user's own file");
    // Error 20 is ENOTDIR on Linux. The whole text is compared, so a change of wording breaks this
    // test too.
    EXPECT_EQ(run("reset_all_data"), Answer::error("Not a directory (os error 20)"));
    EXPECT_TRUE(fs::is_regular_file(files()));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));  // the steps before it stay done
}

TEST_F(Reset, APoisonedSyncLockStopsItBeforeAnythingIsRemoved) {
    ASSERT_EQ(run("set_setting", R"({"key":"theme","value":"dark"})"), Answer::json("null"));
    write_file(data_dir() / "garmin_key", "secret");
    // The exception unwinds the block while `held` is alive, so the lock is given up during a
    // failure and counts as poisoned from then on. The catch is empty because only that effect is
    // wanted.
    try {
        auto held = app.state()->sync_lock.lock();
        throw std::runtime_error("a sync failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(run("reset_all_data"), Answer::error("poisoned lock: another task failed inside"));
    // Setting and key both survive, which shows that the sync lock is taken before the first
    // removal.
    EXPECT_EQ(run("get_settings"), Answer::json(R"({"theme":"dark"})"));
    EXPECT_TRUE(fs::exists(data_dir() / "garmin_key"));
}

// Calls the function directly, without an app. Unlike a link to an existing directory, which is
// removed, a dangling one counts as nothing to remove: the call succeeds and the link stays.
TEST(RemoveActivityFiles, ALinkToNothingIsLeftAlone) {
    testing::TempDir dir;
    fs::create_symlink(dir.path() / "missing", dir.path() / "activity-files");
    EXPECT_TRUE(remove_activity_files(dir.path()).ok());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path() / "activity-files")));
}

// A reset sent while a sync waits on Garmin is refused at once rather than holding up every command of the
// page behind it; once the sync has ended, the reset removes what the sync stored.
TEST_F(Reset, IsRefusedAtOnceWhileASyncRunsAndTheOtherCommandsGoOn) {
    testing::TempDir user_home;  // the legacy key lookup reads $HOME
    testing::ScopedEnv home("HOME", user_home.path().c_str());
    paceloom::testing::FakeGarmin garmin;
    garmin.activities(json::Json::parse(R"([{"activityId": 101, "startTimeLocal": "2024-02-28 07:30:00",
        "activityType": {"typeKey": "running"}, "distance": 10000, "activityName": "Run"}])"));
    garmin.health(json::Json::array(), json::Json::array(), json::Json::array());
    // The hold must be in place before the sync starts, or the request could be answered before
    // the test gets to its reset.
    garmin.hold("GET", paceloom::testing::kActivitiesPath);
    ASSERT_TRUE(garmin::save_key(data_dir(), "key").ok());
    auto state = app.state();
    // The sync blocks on the held request, so it needs a thread of its own while the test goes on
    // sending commands.
    auto sync = std::async(std::launch::async, [&] {
        return garmin::sync(state->sync_lock, state->db,
                            garmin::SyncRequest{state->data_dir, garmin.origin(), false, "2024-03-01"});
    });
    // Without this wait the reset could run before the sync has begun, and would then succeed
    // instead of being refused.
    ASSERT_TRUE(garmin.wait_for_requests(2));

    // An ordinary write goes through, so the waiting sync must not be holding the database lock.
    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":"dark"})"), Answer::json("null"));
    EXPECT_EQ(run("reset_all_data"),
              Answer::error("A Garmin sync or file download is running. Start over once it has finished."));
    EXPECT_EQ(run("get_settings"), Answer::json(R"({"theme":"dark"})"));
    EXPECT_TRUE(fs::exists(data_dir() / "garmin_key"));

    garmin.release();
    // Waits for the sync to end before the next reset, which would otherwise be refused again.
    ASSERT_TRUE(sync.get().ok());
    // Proves that the sync stored something, so the empty list after the reset means a removal.
    EXPECT_NE(run("list_activities"), Answer::json("[]"));
    EXPECT_EQ(run("reset_all_data"), Answer::json("null"));
    EXPECT_EQ(run("list_activities"), Answer::json("[]"));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
}

// The page's writes land in the order it sent them around a reset: one sent before it is wiped, one sent
// after it is kept, every round.
TEST_F(Reset, IsOrderedWithThePagesWrites) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::future<Answer>> answers;
        // Sends without waiting for the answer, so that the three commands can be pending
        // together. The shared pointer keeps the promise alive until the callback runs and lets
        // the lambda be copied.
        const auto send = [&](const std::string& command, const std::string& body) {
            auto answered = std::make_shared<std::promise<Answer>>();
            answers.push_back(answered->get_future());
            ASSERT_TRUE(dispatch(command_table(), app, Request{command, body},
                                 [answered](Answer a) { answered->set_value(std::move(a)); }));
        };
        // In order, the store ends as {"after":"2"}. If the reset ran last it would be {}, and if
        // it ran first, "before" would still be there. The reset also wipes the "after" left by
        // the previous round.
        send("set_setting", R"({"key":"before","value":"1"})");
        send("reset_all_data", "{}");
        send("set_setting", R"({"key":"after","value":"2"})");
        for (auto& answer : answers) EXPECT_EQ(answer.get(), Answer::json("null"));
        EXPECT_EQ(run("get_settings"), Answer::json(R"({"after":"2"})"));
    }
}

// Mounts a small tmpfs of its own in a private mount namespace (gone with the process); false where the
// system allows no such mount, and then the test is skipped.
bool mount_private_tmpfs(const fs::path& where, const char* size) {
    // Both ids are read before unshare, because inside a new user namespace they no longer show
    // the outer values until the maps are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        // Without root, a new user namespace gives the process the right to mount inside it. The
        // kernel refuses this call in a process with several threads.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // Must come before gid_map: the kernel rejects an unprivileged write to that map while
        // setgroups is still allowed.
        std::ofstream("/proc/self/setgroups") << "deny";
        // Maps a single id: for user 1000 the line is "0 1000 1", so 0 inside stands for 1000
        // outside.
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Makes every mount private first, so that the tmpfs does not spread to the namespace the
    // process came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", where.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

// Writes zeros into `path` until the file system has no room left.
void fill_disk(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    const std::string block(64 * 1024, '\0');
    // The flush hands each 64 KiB block to the file system at once, so a lack of room shows in the
    // stream's state and ends the loop.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

// Used in the forked child, where a failed gtest expectation would not reach the parent's results.
// The text goes to stderr and the 0 or 1 is summed into the exit status.
int check(bool ok, const char* what) {
    if (!ok) std::cerr << "failed: " << what << "\n";
    return ok ? 0 : 1;
}

// Starting over is how a user frees space from the program: it works on a disk that is full, whether the
// program's own files fill it or something else does, and leaves a sound, empty, writable store.
TEST(ResetOnAFullDisk, RemovesEverythingAndLeavesAWorkingStore) {
    struct Case {
        const char* what;
        bool files_fill_the_disk;
    };
    // In the first case deleting the activity files frees the space. In the second the large file
    // lies outside the data directory and stays, so the reset has to manage with almost no room.
    for (const Case c : {Case{"the activity files fill the disk", true}, Case{"another file fills the disk", false}}) {
        SCOPED_TRACE(c.what);
        testing::TempDir mount_point;
        const auto child = paceloom::testing::run_in_child([&]() -> int {
            // 77 is kept apart from the other codes: 1 for failed checks, 2 and 3 for a failed
            // setup.
            if (!mount_private_tmpfs(mount_point.path(), "4m")) return 77;
            const auto data = mount_point.path() / "data";
            fs::create_directories(data / "activity-files");
            auto conn = db::open((data / "paceloom.sqlite3").string());
            if (!conn.ok()) return 2;
            // Each name is 200 characters long, so 3000 rows bring about 600 KB of names and the
            // database takes a real share of the 4 MiB.
            auto filled = conn.value().exec(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO activity (id, start_local, sport_type, name, source) "
                "SELECT 'strava:' || i, '2024-05-01T07:30:00', 'Run', printf('%.200c', 'x'), 'file' FROM n;"
                "INSERT INTO setting (key, value) VALUES ('theme', 'dark');");
            if (!filled.ok()) return 3;
            AppState state(data, std::move(conn).value());
            write_file(data / "garmin_key", "secret");
            write_file(data / "activity-files" / "strava-1.fit", "fit");
            // Comes last, since the database, the key and the small file need room to be written
            // first.
            fill_disk(c.files_fill_the_disk ? data / "activity-files" / "strava-2.fit" : mount_point.path() / "other");
            // The disk is full indeed: an ordinary write fails.
            int failures = check(!with_db(state, [](sqlite::Connection& db) {
                                      return db::set_setting(db, "k", std::string(64 * 1024, 'v'));
                                  }).ok(),
                                 "the disk is full");

            const auto reset = reset_all_data(state);
            failures += check(reset.ok(), reset.ok() ? "" : reset.error().c_str());
            failures += check(!fs::exists(data / "activity-files"), "no activity files");
            failures += check(!fs::exists(data / "garmin_key"), "no key");
            auto db = state.db.lock();
            auto& conn2 = *db.value();
            failures += check(db::count_activities(conn2).value() == 0, "no activities");
            failures += check(db::get_settings(conn2).value().empty(), "no settings");
            auto integrity = conn2.prepare("PRAGMA integrity_check");
            failures += check(integrity.value().step().value() && integrity.value().text(0).value() == "ok",
                              "a sound database");
            failures += check(db::set_setting(conn2, "theme", "light").ok(), "a writable store");
            // The count is reduced to 1, because two or three failed checks would otherwise look
            // like the setup codes 2 and 3.
            return failures == 0 ? 0 : 1;
        });
        // The skip leaves the whole test, so the second case is not tried either.
        if (child.exit_code == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
        EXPECT_EQ(child.exit_code, 0);
    }
}

}  // namespace
}  // namespace paceloom::lib
