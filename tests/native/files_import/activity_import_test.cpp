/*
 * Checks the import of activity rows and the files that belong to them, from an archive or from
 * single paths, into the database and the activity folder. Items are built as JSON and parsed as
 * the page's items are; import() then returns counts and messages, which the tests hold against
 * the stored rows and file names. Further tests fix the rule for duplicates, with and without the
 * index behind it, and what stays after a failure. One test kills a child process in the middle of
 * an import and starts the program again on what is left.
 */
#include <csignal>

#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "db/activities.h"
#include "db/schema.h"
#include "files_import/activity_files.h"
#include "files_import/activity_import.h"
#include "json/writer.h"
#include "lib/harness.h"
#include "support/archive_builder.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::files_import {
namespace {

namespace fs = std::filesystem;
using testing::fit_bytes;
using testing::gzip;
using testing::must_exec;
using testing::write_bytes;

// An item as the page sends it; `extra` adds members to the row (a "source" in it replaces the default).
ImportItem item(const std::string& id, const std::string& start, std::optional<double> distance,
                std::optional<std::string> file = std::nullopt, const std::string& extra = "") {
    // The row text ends in an opening quote that the next piece completes: either
    // source":"strava-export" or a harmless x":0 when `extra` brings its own source, so that no
    // key appears twice. `extra` must begin with a comma, because it follows directly after that
    // member.
    const auto text = fmt::format(
        R"({{"row":{{"id":{},"start_local":{},"sport_type":"Run","name":"Morning Run","distance_m":{},)"
        R"("{}{}}},"file":{}}})",
        json::dump(id), json::dump(start), distance ? std::to_string(*distance) : "null",
        extra.find("\"source\"") == std::string::npos ? R"(source":"strava-export")" : R"(x":0)", extra,
        file ? json::dump(*file) : "null");
    auto parsed = ImportItem::from_json(json::parse(text).value());
    // These items are meant to parse, so a failure is thrown. Parse errors have their own test at
    // the end.
    if (!parsed.ok()) throw std::runtime_error(parsed.error());
    return std::move(parsed).value();
}

std::vector<std::string> sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

class ActivityImport : public ::testing::Test {
protected:
    // Stands first because data_dir and zip are built from it.
    testing::TempDir dir;
    sqlite::Connection conn = testing::migrated_memory_db();
    // Only a path, with nothing created there. The import has to make the folders itself, and one
    // test can put a plain file in this place.
    fs::path data_dir = dir / "data";
    fs::path zip = dir / "export.zip";

    void SetUp() override {
        // The archive holds files 1, 2 and 5. A test that wants a missing file names
        // activities/4.fit.
        testing::write_zip(zip, {{"activities.csv", "id\n"},
                                 {"activities/1.fit.gz", gzip(fit_bytes(1)), false},
                                 {"activities/2.gpx", "<gpx>2</gpx>"},
                                 {"activities/5.fit", fit_bytes(5)}});
    }

    // For calls that should succeed: an error is thrown. Tests that expect a failure call import()
    // directly and look at its result.
    FileImportSummary run(const std::optional<fs::path>& archive, const std::vector<ImportItem>& items) {
        auto summary = import(conn, data_dir, archive, items);
        if (!summary.ok()) throw std::runtime_error(summary.error());
        return std::move(summary).value();
    }

    // Walking a folder that does not exist throws, so this suits only tests where the activity
    // folder was made.
    std::vector<std::string> stored_files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(activity_files_dir(data_dir))) {
            names.push_back(entry.path().filename().string());
        }
        return sorted(names);
    }
};

TEST_F(ActivityImport, StoresRowsAndFilesThatReadBackById) {
    const auto summary = run(zip, {item("strava:1", "2024-05-01T07:30:00", 10012, "activities/1.fit.gz"),
                                   item("strava:2", "2024-05-02T07:30:00", 20000, "activities/2.gpx"),
                                   item("strava:3", "2024-05-03T07:30:00", 5000),
                                   item("strava:4", "2024-05-04T07:30:00", 8000, "activities/4.fit")});
    // A file missing from the archive costs a message, not the row: four rows are stored and two
    // files copied. The third item names no file, which is no error.
    EXPECT_EQ(json::dump(summary.to_json()),
              R"({"read":4,"inserted":4,"updated":0,"duplicates":0,"files":2,)"
              R"("errors":["activities/4.fit is not in the export"],"totalInDb":4})");
    EXPECT_EQ(stored_files(), (std::vector<std::string>{"strava-1.fit", "strava-2.gpx"}));
    EXPECT_EQ(sorted(list_activity_file_ids(data_dir)),
              (std::vector<std::string>{"strava:1", "strava:2"}));
    // The entry was packed as 1.fit.gz but is stored unpacked as strava-1.fit, so the plain bytes
    // come back.
    EXPECT_EQ(read_activity_file(data_dir, "strava:1").value(), fit_bytes(1));
    EXPECT_EQ(read_activity_file(data_dir, "strava:2").value(), "<gpx>2</gpx>");

    const auto rows = db::list_activities(conn).value();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].id, "strava:1");
    EXPECT_EQ(rows[0].distance_m, 10012);
    EXPECT_EQ(rows[0].source, "strava-export");
}

TEST_F(ActivityImport, ReimportCountsUpdatesAndDuplicatesAndWritesFilesAgain) {
    const std::vector<ImportItem> items = {item("strava:1", "2024-05-01T07:30:00", 10000, "activities/1.fit.gz"),
                                           item("strava:2", "2024-05-02T07:30:00", 20000, "activities/2.gpx")};
    run(zip, items);
    // A Garmin twin of the second activity arrived in between.
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m) VALUES "
                    "('garmin:77', '2024-05-02T07:30:30', 'Run', 'Garmin', 'garmin', 20100)");
    // The twin starts 30 s later and is 100 m longer than strava:2, so that item counts as a
    // duplicate although its own id is already stored. The stored row of strava:1 does not count
    // against itself, and the item updates it. Only the updated item's file is copied again;
    // strava-2.gpx is still there from the first run.
    const auto again = run(zip, items);
    EXPECT_EQ(json::dump(again.to_json()),
              R"({"read":2,"inserted":0,"updated":1,"duplicates":1,"files":1,"errors":[],"totalInDb":3})");
    EXPECT_EQ(stored_files(), (std::vector<std::string>{"strava-1.fit", "strava-2.gpx"}));
}

TEST_F(ActivityImport, UpdateKeepsSourceLoadAndZonesOfTheStoredRow) {
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source, training_load, "
                    "hr_zones_json) VALUES ('strava:9', '2024-05-01T07:30:00', 'Run', 'Old', 'strava-export', "
                    "50, '[1,2]')");
    // Start, distance and heart rate come from the item, while the stored load of 50 and zones
    // [1,2] win over the 10 and [5] it brings.
    const auto summary = run(std::nullopt, {item("strava:9", "2024-05-01T08:00:00", 4000, std::nullopt,
                                                 R"(,"training_load":10,"hr_zones_s":[5],"avg_hr":150)")});
    EXPECT_EQ(summary.updated, 1);
    const auto row = db::list_activities(conn).value().at(0);
    EXPECT_EQ(row.start_local, "2024-05-01T08:00:00");
    EXPECT_EQ(row.distance_m, 4000);
    EXPECT_EQ(row.avg_hr, 150);
    EXPECT_EQ(row.source, "strava-export");
    EXPECT_EQ(row.training_load, 50);
    EXPECT_EQ(row.hr_zones_s, (std::vector<double>{1, 2}));
}

TEST(ActivityImportDuplicates, SameStartWithinTwoMinutesAndSimilarDistance) {
    struct Case {
        const char* stored_start;
        // SQL text and not a number, so that a case can store NULL.
        const char* stored_distance;
        const char* start;
        std::optional<double> distance;
        bool duplicate;
    };
    // The window is two minutes to either side with its edge included: 07:28:00 matches 07:30:00,
    // 07:32:01 does not. For distance, 10450 matches 10000 and 10600 does not, while at 1000 m a
    // difference of 190 still passes and 201 does not, so short activities get more room in
    // proportion. A missing or zero distance on either side leaves the start time to decide. A
    // stored start that is no date matches nothing.
    const Case cases[] = {
        {"2024-05-01T07:30:00", "10000", "2024-05-01T07:31:59", 10450, true},
        {"2024-05-01T07:30:00", "10000", "2024-05-01T07:31:59", 10600, false},
        {"2024-05-01T07:30:00", "10000", "2024-05-01T07:32:01", 10450, false},
        {"2024-05-01T07:30:00", "10000", "2024-05-01T07:28:00", 10000, true},
        {"2024-05-01T07:30:00", "10000", "2024-05-01T07:31:00", std::nullopt, true},
        {"2024-05-01T07:30:00", "10000", "2024-05-01T07:31:00", 0, true},
        {"2024-05-01T07:30:00", "1000", "2024-05-01T07:30:00", 1190, true},
        {"2024-05-01T07:30:00", "1000", "2024-05-01T07:30:00", 1201, false},
        {"2024-05-01T07:30:00", "NULL", "2024-05-01T07:31:00", 5000, true},
        {"2024-05-01T07:30:00", "0", "2024-05-01T07:31:00", 5000, true},
        {"not a date at all!!", "10000", "2024-05-01T07:30:00", 10000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} / {}", c.stored_start, c.stored_distance, c.start));
        // Each case gets a new database, so a row left by an earlier case cannot be the match.
        auto conn = testing::migrated_memory_db();
        must_exec(conn, fmt::format("INSERT INTO activity (id, start_local, sport_type, name, source, "
                                    "distance_m) VALUES ('garmin:1', '{}', 'Run', 'G', 'garmin', {})",
                                    c.stored_start, c.stored_distance));
        testing::TempDir dir;
        auto summary = import(conn, dir.path(), std::nullopt, {item("strava:2", c.start, c.distance)});
        ASSERT_TRUE(summary.ok()) << summary.error();
        EXPECT_EQ(summary.value().duplicates, c.duplicate ? 1 : 0);
        EXPECT_EQ(summary.value().inserted, c.duplicate ? 0 : 1);
    }
}

// The search narrows by the index first; the edges of the window, across midnight and a month's end, in
// both date-time forms SQLite reads and to the millisecond, count exactly as the window's own test says,
// with the index and without it, among many stored rows.
TEST(ActivityImportDuplicates, EdgesOfTheWindowCountTheSameThroughTheIndex) {
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "with the index" : "without the index");
        testing::TempDir dir;
        const auto zip = dir / "export.zip";
        testing::write_zip(zip, {{"activities.csv", "id\n"},
                                 {"activities/a.fit", fit_bytes(1)}, {"activities/b.fit", fit_bytes(2)},
                                 {"activities/c.fit", fit_bytes(3)}, {"activities/d.fit", fit_bytes(4)},
                                 {"activities/e.fit", fit_bytes(5)}});
        auto conn = testing::migrated_memory_db();
        if (!indexed) must_exec(conn, "DROP INDEX activity_start_day");
        // Stores 3001 rows, for i from 0 to 3000, three hours apart. From 01:30 the clock times
        // run 04:30, 07:30 and on to 22:30, so none of them comes near the tested window around
        // midnight.
        must_exec(conn, "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m) "
                        "SELECT 'garmin:f' || i, "
                        "strftime('%Y-%m-%dT%H:%M:%S', '2024-01-01 01:30', '+' || (i * 3) || ' hours'), "
                        "'Run', 'F', 'garmin', 10000 FROM n");
        must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m) VALUES "
                        "('garmin:1', '2024-05-31T23:59:00', 'Run', 'G', 'garmin', 10000)");
        const auto data = dir / "data";
        // The stored start of 23:59:00 on 31 May gives a window from 23:57:00 to 00:01:00 on 1
        // June. Items a, b and d lie exactly on its edges and are duplicates, d being written with
        // a space for the "T". Items c and e miss it by one millisecond and are inserted. All
        // distances are equal, so only the time decides.
        auto summary = import(conn, data, zip,
                              {item("strava:a", "2024-06-01T00:01:00", 10000, "activities/a.fit"),
                               item("strava:b", "2024-05-31T23:57:00", 10000, "activities/b.fit"),
                               item("strava:c", "2024-06-01T00:01:00.001", 10000, "activities/c.fit"),
                               item("strava:d", "2024-05-31 23:57:00", 10000, "activities/d.fit"),
                               item("strava:e", "2024-05-31T23:56:59.999", 10000, "activities/e.fit")});
        ASSERT_TRUE(summary.ok()) << summary.error();
        // 3001 filler rows, garmin:1 and the two inserted items make 3004.
        EXPECT_EQ(json::dump(summary.value().to_json()),
                  R"({"read":5,"inserted":2,"updated":0,"duplicates":3,"files":2,"errors":[],"totalInDb":3004})");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(activity_files_dir(data))) {
            files.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(sorted(files), (std::vector<std::string>{"strava-c.fit", "strava-e.fit"}));
        // Checks that c got its own bytes although the two items before it were skipped.
        EXPECT_EQ(read_activity_file(data, "strava:c").value(), fit_bytes(3));
    }
}

TEST(ActivityImportDuplicates, SearchNarrowsThroughTheStartTimeIndex) {
    auto conn = testing::migrated_memory_db();
    // SQLite can search an expression index only when the query uses the same expression. Changing
    // it in the statement or in the index alone would leave the results right but read the whole
    // table.
    auto plan = conn.prepare(std::string("EXPLAIN QUERY PLAN ") + kDuplicateCandidatesSql);
    ASSERT_TRUE(plan.ok()) << plan.error();
    ASSERT_TRUE(plan.value().step().value());
    // Column 3 holds the readable step. SEARCH with both bounds means that only a range of the
    // index is read, where SCAN would mean all of it. The wording is SQLite's own.
    EXPECT_EQ(plan.value().text(3).value(),
              "SEARCH activity USING INDEX activity_start_day (<expr>>? AND <expr><?)");
}

TEST_F(ActivityImport, AnItemCanDuplicateOneStoredEarlierInTheSameCall) {
    // Both items have the same source and start and lie 10 m apart; only the ids differ. The
    // second must be held against the row stored a moment before, and as a duplicate its file is
    // not copied.
    const auto summary = run(zip, {item("strava:1", "2024-05-01T07:30:00", 10000, "activities/1.fit.gz"),
                                   item("file:20240501T073000-10010", "2024-05-01T07:30:00", 10010,
                                        "activities/5.fit")});
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(summary.duplicates, 1);
    EXPECT_EQ(summary.files, 1);
    EXPECT_EQ(stored_files(), std::vector<std::string>{"strava-1.fit"});
}

TEST_F(ActivityImport, EveryInvalidRowIsReported) {
    const char* start = "2024-05-01T07:30:00";
    // The first three rows have a source that is refused: another name, null and empty. The fourth
    // start lacks its seconds, the fifth row has an empty id, and those added below have a date
    // without a time.
    std::vector<ImportItem> items = {
        item("strava:1", start, 1, std::nullopt, R"(,"source":"garmin")"),
        item("strava:2", start, 1, std::nullopt, R"(,"source":null)"),
        item("strava:3", start, 1, std::nullopt, R"(,"source":"")"),
        item("strava:4", "2024-05-01T07:30", 1),
        item("", start, 1),
    };
    for (int i = 5; i <= 12; ++i) items.push_back(item(fmt::format("strava:{}", i), "2024-05-01", 1));
    const auto summary = run(std::nullopt, items);
    EXPECT_EQ(summary.read, 13);
    EXPECT_EQ(summary.inserted, 0);
    // Messages follow the order of the items and are not cut off after some number. The id comes
    // first, so an empty one leaves just ": invalid row".
    EXPECT_EQ(summary.errors,
              (std::vector<std::string>{"strava:1: invalid row", "strava:2: invalid row", "strava:3: invalid row",
                                        "strava:4: invalid row", ": invalid row", "strava:5: invalid row",
                                        "strava:6: invalid row", "strava:7: invalid row", "strava:8: invalid row",
                                        "strava:9: invalid row", "strava:10: invalid row", "strava:11: invalid row",
                                        "strava:12: invalid row"}));
    EXPECT_EQ(summary.total_in_db, 0);
}

TEST_F(ActivityImport, RowsWithValuesNoActivityHoldsAreRefusedNamingTheValue) {
    // Both refused items name files that the archive does hold. That no file is counted below
    // shows that refusing a row stops its copy too, while the valid third item is still stored.
    const auto summary = run(zip, {item("file:cut", "2024-05-01T07:30:00", 7851000, "activities/1.fit.gz",
                                        R"(,"moving_time_s":-447940370)"),
                                   item("strava:2", "2024-05-02T07:30:00", 20000, "activities/2.gpx",
                                        R"(,"elevation_gain_m":2605000)"),
                                   item("strava:3", "2024-05-03T07:30:00", 5000)});
    EXPECT_EQ(summary.errors,
              (std::vector<std::string>{"file:cut: moving time \u2212447940370 s is outside 0 \u2013 2592000 s",
                                        "strava:2: elevation gain 2605000 m is outside 0 \u2013 100000 m"}));
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(summary.files, 0);
    const auto rows = db::list_activities(conn).value();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, "strava:3");
}

TEST_F(ActivityImport, SingleFilesAreCopiedByPathAndOtherNamesSkipped) {
    write_bytes(dir / "Morning.GPX.gz", gzip("<gpx>single</gpx>"));
    write_bytes(dir / "notes.txt", "text");
    // Without an archive, `file` is a path on disk. "Morning.GPX.gz" is unpacked and stored with a
    // lower-case .gpx, so the ending is recognised in any letter case. The .txt file is passed
    // over without a message and its row is stored all the same.
    const auto summary =
        run(std::nullopt, {item("file:20240501T073000-10012", "2024-05-01T07:30:00", 10012,
                                (dir / "Morning.GPX.gz").string()),
                           item("file:20240601T073000-5000", "2024-06-01T07:30:00", 5000,
                                (dir / "notes.txt").string())});
    EXPECT_EQ(summary.inserted, 2);
    EXPECT_EQ(summary.files, 1);
    EXPECT_TRUE(summary.errors.empty());
    EXPECT_EQ(stored_files(), std::vector<std::string>{"file-20240501T073000-10012.gpx"});
    EXPECT_EQ(read_activity_file(data_dir, "file:20240501T073000-10012").value(), "<gpx>single</gpx>");
}

TEST_F(ActivityImport, FailedCopyLeavesTheRowStoredAndIsReported) {
    // A copy is written under the .part name first, so a folder with that name makes the writing
    // fail. This works for any user, unlike taking away write permission.
    fs::create_directories(activity_files_dir(data_dir) / "strava-5.part");
    const auto summary = run(zip, {item("strava:5", "2024-05-01T07:30:00", 5000, "activities/5.fit")});
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(summary.files, 0);
    EXPECT_EQ(summary.errors, std::vector<std::string>{"activities/5.fit: Is a directory (os error 21)"});
}

TEST_F(ActivityImport, UncreatableFileFolderFailsAfterTheRowsAreStored) {
    // A plain file in this place makes it impossible to create a folder below it. Unlike one
    // failed copy, which only adds a message, this fails the whole call, yet the row stays stored.
    write_bytes(data_dir, "a file where the data folder should be");
    auto summary = import(conn, data_dir, zip, {item("strava:5", "2024-05-01T07:30:00", 5000, "activities/5.fit")});
    ASSERT_FALSE(summary.ok());
    EXPECT_EQ(summary.error(), "Not a directory (os error 20)");
    EXPECT_EQ(db::count_activities(conn).value(), 1);
}

TEST_F(ActivityImport, DatabaseFailureRollsBackTheWholeCallAndCopiesNothing) {
    // The trigger lets strava:1 in and refuses strava:2. RAISE(ABORT) undoes only the refused
    // insert, so the first row can vanish only through a rollback of the whole call. Being TEMP,
    // the trigger belongs to this connection and not to the stored schema.
    must_exec(conn, "CREATE TEMP TRIGGER refuse BEFORE INSERT ON activity WHEN NEW.id = 'strava:2' "
                    "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    auto summary = import(conn, data_dir, zip,
                          {item("strava:1", "2024-05-01T07:30:00", 10000, "activities/1.fit.gz"),
                           item("strava:2", "2024-05-02T07:30:00", 20000, "activities/2.gpx")});
    ASSERT_FALSE(summary.ok());
    EXPECT_EQ(summary.error(), "disk says no");
    EXPECT_EQ(db::count_activities(conn).value(), 0);
    // The first item came with a file, so a folder here would mean that copying had begun before
    // all rows were accepted.
    EXPECT_FALSE(fs::exists(activity_files_dir(data_dir)));
}

// The point of an import at which the child process below is killed: the nth time `point` is reached.
struct KillPoint {
    // Must equal a name that the import reports. A misspelt one is never reached, and the child
    // then ends without the signal the test asks for.
    const char* point;
    int nth;
};
// Kept outside the test because the hook is a plain function that receives only the name of the
// point.
KillPoint kill_at{"", 0};
// Counted only in the child processes. The parent's copy stays 0, so each new child starts
// counting from there.
int reached = 0;

void kill_at_checkpoint(std::string_view point) {
    // The count rises only when the name matches, because && stops at a false left side. SIGKILL
    // cannot be caught, so no destructor, rollback or flush runs and the disk is left as after a
    // crash.
    if (point == kill_at.point && ++reached == kill_at.nth) ::raise(SIGKILL);
}

// An import killed at any point, then a restart of the program on its data folder: no stored row lacks the
// file it came with, no file is left that no row claims, and no ".part" file is left. Two batches of three,
// as the page sends them one after the other; the import run again after the restart then stores
// everything.
TEST(InterruptedImport, NoRowWithoutItsFileAndNoFileWithoutItsRowAfterARestart) {
    // Counts run on through both batches, each with three rows, three files and one commit. "file
    // stored" 5 is therefore the second file of the second batch, "part written" 6 the last file,
    // and "before commit" 2 falls when the first batch is already committed.
    const KillPoint points[] = {{"row stored", 2},  {"part written", 2}, {"file stored", 1},
                                {"before commit", 1}, {"committed", 1},   {"file stored", 5},
                                {"part written", 6},  {"before commit", 2}};
    for (const auto& point : points) {
        SCOPED_TRACE(fmt::format("{} #{}", point.point, point.nth));
        testing::TempDir dir;
        // The program looks for its data under this variable. The folder below must bear the same
        // name as the App created later, or the restart would open another, empty place.
        lib::testing::ScopedEnv data_home("XDG_DATA_HOME", dir.path().c_str());
        const auto data_dir = dir / "app.paceloom.test";
        const auto zip = dir / "export.zip";
        std::vector<testing::ZipEntry> entries = {{"activities.csv", "id\n"}};
        std::vector<std::vector<ImportItem>> batches(2);
        for (int i = 1; i <= 6; ++i) {
            const auto file = fmt::format("activities/{}.fit", i);
            entries.push_back({file, fit_bytes(i)});
            // Items 1 to 3 go into batch 0 and 4 to 6 into batch 1, as (4 - 1) / 3 is 1. Each
            // starts on a day of its own, so none is a duplicate of another.
            batches[(i - 1) / 3].push_back(
                item(fmt::format("strava:{}", i), fmt::format("2024-05-0{}T07:30:00", i), 1000.0 * i, file));
        }
        testing::write_zip(zip, entries);
        fs::create_directories(data_dir);
        const auto db_path = (data_dir / "paceloom.sqlite3").string();
        // Used by the child and, after the restart, by the parent. The number becomes the child's
        // result, so a failed import ends it with 1 and not with a signal.
        const auto import_all = [&](sqlite::Connection& conn) {
            for (const auto& batch : batches) {
                if (!import(conn, data_dir, zip, batch).ok()) return 1;
            }
            return 0;
        };

        const auto child = testing::run_in_child([&] {
            // The hook is set inside the child only, so the parent's own import further down runs
            // to its end.
            kill_at = point;
            test_checkpoint = kill_at_checkpoint;
            // Opened in the child because a SQLite connection must not be carried over into
            // another process.
            auto conn = db::open(db_path);
            return import_all(conn.value());
        });
        // Makes sure the point was reached; otherwise the checks below would look at a finished
        // import and prove nothing.
        ASSERT_EQ(child.signal, SIGKILL);

        lib::WorkerPool workers(1);
        lib::App app("app.paceloom.test", workers);
        // Stands for the restart: it opens the database the child left behind and has to clear
        // away the files that no row claims.
        ASSERT_TRUE(lib::setup_hook(app).ok());
        auto conn = app.state()->db.lock();
        ASSERT_TRUE(conn.ok());
        auto read_ids = db::activity_ids(*conn.value());
        ASSERT_TRUE(read_ids.ok());
        const auto& row_ids = read_ids.value();
        for (const auto& id : row_ids) EXPECT_TRUE(find_file(data_dir, id)) << id;
        // With a kill before any copy there may be no folder yet, which is fine as long as the
        // loop above found no row without a file.
        if (fs::exists(activity_files_dir(data_dir))) {
            for (const auto& entry : fs::directory_iterator(activity_files_dir(data_dir))) {
                const auto id = id_for_file(entry.path().filename().string());
                // A name that maps to no id fails as well, so a ".part" file left behind is caught
                // here.
                EXPECT_TRUE(id && row_ids.contains(*id)) << entry.path();
            }
        }

        // Rows that survived the kill are updated and the others inserted, so the count ends at 6
        // wherever the first run stopped.
        ASSERT_EQ(import_all(*conn.value()), 0);
        EXPECT_EQ(db::count_activities(*conn.value()).value(), 6);
        // The list keeps repetitions, so six entries also mean that no activity has a second file.
        EXPECT_EQ(list_activity_file_ids(data_dir).size(), 6u);
    }
}

TEST(ImportItems, ObjectAndTwoElementArrayForms) {
    const std::string row = R"({"id":"strava:1","start_local":"2024-05-01T07:30:00","sport_type":"Run","name":"R"})";
    struct Case {
        std::string json;
        std::optional<std::string> file;
        // Empty means that the text must parse; otherwise this is the whole expected message.
        std::string error;
    };
    // The object form may leave `file` out or set it to null, and ignores other members. The array
    // form needs exactly two elements: a row alone in an array is refused for its length, although
    // an object with only a row is accepted.
    const Case cases[] = {
        {R"({"row":)" + row + R"(,"file":"activities/1.fit","extra":1})", "activities/1.fit", ""},
        {R"({"row":)" + row + R"(,"file":null})", std::nullopt, ""},
        {R"({"row":)" + row + "}", std::nullopt, ""},
        {"[" + row + R"(,"a.gpx"])", "a.gpx", ""},
        {"[" + row + ",null]", std::nullopt, ""},
        {R"({"file":"a.fit"})", std::nullopt, "missing field `row`"},
        {R"({"row":{"id":"x"}})", std::nullopt, "missing field `start_local`"},
        {R"({"row":)" + row + R"(,"file":7})", std::nullopt, "invalid type: integer, expected a string"},
        {"[" + row + "]", std::nullopt, "invalid length 1, expected struct ImportItem with 2 elements"},
        {"[" + row + ",null,null]", std::nullopt, "invalid length 3, expected struct ImportItem with 2 elements"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto parsed = ImportItem::from_json(json::parse(c.json).value());
        if (!c.error.empty()) {
            ASSERT_FALSE(parsed.ok());
            EXPECT_EQ(parsed.error(), c.error);
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        EXPECT_EQ(parsed.value().row.id, "strava:1");
        EXPECT_EQ(parsed.value().file, c.file);
    }
}

}  // namespace
}  // namespace paceloom::files_import
