// The setup hook against real directories: first start, a second start on existing data, and a regular
// file where the data directory belongs; and where the data directory is looked for.
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "db/schema.h"
#include "harness.h"

namespace paceloom::lib {
namespace {

using testing::call;
using testing::ScopedEnv;
using testing::TempDir;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened reads as an
    // empty string, so callers compare with text that is not empty.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DataDir, FollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is passed over for .local/share
    // under HOME: "relative/dir" gives "/home/u/.local/share/app.x".
    const Case cases[] = {
        {"/data", "/home/u", "/data/app.x"},
        {nullptr, "/home/u", "/home/u/.local/share/app.x"},
        {"", "/home/u", "/home/u/.local/share/app.x"},
        {"relative/dir", "/home/u", "/home/u/.local/share/app.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both variables live for one turn of the loop, so each case sets its own pair.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        auto dir = app_data_dir("app.x");
        ASSERT_TRUE(dir.ok()) << dir.error();
        EXPECT_EQ(dir.value(), c.expected);
    }
}

TEST(SetupHook, ADataDirectoryTheUserMayNotWriteIsRefused) {
    // Permission bits do not hold root back, so the refusal could not be seen there.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
    TempDir root;
    ScopedEnv xdg("XDG_DATA_HOME", root.path().c_str());
    const auto dir = root.path() / "app.paceloom.test";
    std::filesystem::create_directories(dir);
    // Read and enter but not write: the folder exists and can be listed, and only saving into it
    // is impossible.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);

    auto started = setup_hook(app);
    // Given back before the first ASSERT, which may leave the test early and would otherwise leave
    // a closed folder to clean up.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error(), fmt::format("the data directory {} is read-only for you, so nothing could be saved", dir.string()));
    // The refusal comes before a database is made.
    EXPECT_FALSE(std::filesystem::exists(dir / "paceloom.sqlite3"));
}

TEST(SetupHook, FirstStartCreatesTheDirectoryAndAMigratedDatabase) {
    TempDir root;
    // Two levels are missing above the data directory, so the hook has to create the parents as
    // well.
    const auto data_home = root.path() / "missing" / "parents";
    ScopedEnv xdg("XDG_DATA_HOME", data_home.c_str());
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);

    ASSERT_TRUE(setup_hook(app).ok());

    const auto dir = data_home / "app.paceloom.test";
    ASSERT_TRUE(app.state());
    EXPECT_EQ(app.state()->data_dir, dir);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "paceloom.sqlite3"));
    auto conn = app.state()->db.lock();
    ASSERT_TRUE(conn.ok());
    // SQLite keeps this number in the database file itself; matching the schema version shows that
    // the migrations ran to the end and not just that a file was made.
    auto version = conn.value()->prepare("PRAGMA user_version");
    ASSERT_TRUE(version.ok());
    // The inner value is true when the step gave a row, which must hold before the column is read.
    ASSERT_TRUE(version.value().step().value());
    EXPECT_EQ(version.value().integer(0).value(), db::kSchemaVersion);
}

TEST(SetupHook, ASecondStartReusesTheData) {
    TempDir root;
    ScopedEnv xdg("XDG_DATA_HOME", root.path().c_str());
    {
        // The inner scope ends the first app and its workers, so the second start can know the
        // setting only from the file on disk.
        WorkerPool workers(1);
        App app("app.paceloom.test", workers);
        ASSERT_TRUE(setup_hook(app).ok());
        EXPECT_EQ(call(app, command_table(), "set_setting", R"({"key":"theme","value":"light"})"),
                  Answer::json("null"));
    }
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    ASSERT_TRUE(setup_hook(app).ok());
    EXPECT_EQ(call(app, command_table(), "get_settings"), Answer::json(R"({"theme":"light"})"));
}

// A ".part" file is what a write cut short by the end of the last run left, and a file of no row what an
// import ended before its commit left: the start removes both and keeps every file of a row.
TEST(SetupHook, AStartRemovesWhatAnInterruptedWriteLeft) {
    TempDir root;
    ScopedEnv xdg("XDG_DATA_HOME", root.path().c_str());
    const auto dir = root.path() / "app.paceloom.test";
    const auto files = dir / "activity-files";
    std::filesystem::create_directories(files);
    {
        // Opened without the hook, to put a row in place before the start. The insert works at
        // once, so opening has already made the tables. The scope closes the connection before the
        // app opens its own.
        auto conn = db::open((dir / "paceloom.sqlite3").string());
        ASSERT_TRUE(conn.ok());
        ASSERT_TRUE(conn.value()
                        .exec("INSERT INTO activity (id, start_local, sport_type, name, source) VALUES "
                              "('strava:2', '2024-05-01T07:30:00', 'Run', 'Run', 'strava-export')")
                        .ok());
    }
    // Each stream is a temporary, closed at the end of its statement, so the contents are on disk
    // before the hook runs.
    std::ofstream(files / "strava-1.part") << "half a file";
    std::ofstream(files / "strava-2.fit") << "a whole file";
    std::ofstream(files / "strava-3.fit") << "a file of no row";
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    ASSERT_TRUE(setup_hook(app).ok());
    EXPECT_FALSE(std::filesystem::exists(files / "strava-1.part"));
    EXPECT_EQ(read_file(files / "strava-2.fit"), "a whole file");
    EXPECT_FALSE(std::filesystem::exists(files / "strava-3.fit"));
    // The id is listed in its stored form: the row "strava:2" belongs to the file strava-2.fit,
    // with a dash for the colon.
    EXPECT_EQ(call(app, command_table(), "list_activity_file_ids"), Answer::json(R"(["strava:2"])"));
}

TEST(SetupHook, ARegularFileInTheWayFailsAndIsLeftAlone) {
    TempDir root;
    ScopedEnv xdg("XDG_DATA_HOME", root.path().c_str());
    const auto in_the_way = root.path() / "app.paceloom.test";
    // A file sits exactly where the directory should be, so creating the directory fails with the
    // system's own reason.
    std::ofstream(in_the_way) << "not a directory";
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);

    const auto status = setup_hook(app);

    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "cannot create the data directory " + in_the_way.string() +
                                  ": Not a directory (os error 20)");
    EXPECT_EQ(read_file(in_the_way), "not a directory");
    // A failed setup leaves the app without state, so there is no half-started store to work with.
    EXPECT_FALSE(app.state());
}

TEST(SetupHook, AnUnreadableDatabaseFailsAndIsNotReplaced) {
    TempDir root;
    ScopedEnv xdg("XDG_DATA_HOME", root.path().c_str());
    const auto dir = root.path() / "app.paceloom.test";
    std::filesystem::create_directories(dir);
    // No SQLite header begins with these bytes, so the database library itself rejects the file.
    const std::string junk(4096, 'x');
    std::ofstream(dir / "paceloom.sqlite3", std::ios::binary) << junk;
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);

    const auto status = setup_hook(app);

    ASSERT_FALSE(status.ok());
    // Only SQLite's own words are looked for; the text around them is left open.
    EXPECT_NE(status.error().find("file is not a database"), std::string::npos) << status.error();
    // The user's file must come through byte for byte, never swapped for a fresh, empty database.
    EXPECT_EQ(read_file(dir / "paceloom.sqlite3"), junk);
    EXPECT_FALSE(app.state());
}

}  // namespace
}  // namespace paceloom::lib
