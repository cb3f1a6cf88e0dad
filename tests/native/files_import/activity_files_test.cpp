/*
 * Checks the folder of activity files: how names map to ids and back, which files are listed,
 * read, stored and cleared away, and what happens without the folder. Most tests write small files
 * straight into the folder and then call the functions with the data folder above it. The contents
 * are often just the file's name, since only names and bytes matter here and nothing is parsed.
 */
#include <sys/stat.h>

#include <algorithm>
#include <unordered_set>

#include <gtest/gtest.h>

#include "files_import/activity_files.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace paceloom::files_import {
namespace {

namespace fs = std::filesystem;
using testing::write_bytes;

class ActivityFiles : public ::testing::Test {
protected:
    // Must stay before `files`, which is computed from it; members are initialised in the order
    // they are declared.
    testing::TempDir data_dir;
    fs::path files = activity_files_dir(data_dir.path());

    void SetUp() override { fs::create_directories(files); }

    // "(ok)" equals no expected message, so a file that could be read by mistake fails the
    // comparison.
    std::string error_of(const std::string& id) {
        auto bytes = read_activity_file(data_dir.path(), id);
        return bytes.ok() ? "(ok)" : bytes.error();
    }
};

// Every id of these files and markers has a row, but for strava:43.
const std::unordered_set<std::string> kRowIds = {"garmin:123456", "garmin:77", "garmin:88", "Run", "notes",
                                                 "strava:42", "file:20240501T073000-10012", "garmin:9"};

TEST_F(ActivityFiles, ListsActivityFilesWithRepetitionsKept) {
    // 123456 has two files and is listed twice. Markers, part files, the upper-case ending, the
    // .gz and a stem that fits no id form are passed over.
    for (const char* name : {"123456.fit", "123456.gpx", "77.unavailable", "88.part", "Run.FIT", "notes.fit",
                             "strava-42.tcx", "strava-43.fit", "file-20240501T073000-10012.gpx", "9.fit.gz"}) {
        write_bytes(files / name, name);
    }
    // A name that is not valid UTF-8 has to be skipped without breaking the list.
    write_bytes(files / "strava-\xff.fit", "not UTF-8");
    auto ids = list_activity_file_ids(data_dir.path());
    // A folder is read in no fixed order, so both sides are sorted.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"file:20240501T073000-10012", "garmin:123456", "garmin:123456",
                                             "strava:42", "strava:43"}));
}

// What an import killed before its commit copied goes; every file a row maps to stays, also one whose id
// does not map back from the name (file_stem turned its "." into "-"), and so does everything that is no
// activity file.
TEST_F(ActivityFiles, RemovesOnlyActivityFilesThatNoRowClaims) {
    const std::vector<std::string> kept = {"123456.fit", "123456.gpx", "77.unavailable", "5.unavailable",
                                           "88.part", "Run.FIT", "notes.fit", "strava-42.tcx",
                                           "file-a-b.gpx", "9.fit.gz"};
    for (const auto& name : kept) write_bytes(files / name, name);
    for (const char* name : {"strava-43.fit", "file-20240501T073000-10012.gpx", "555.fit", "garmin-1.tcx"}) {
        write_bytes(files / name, name);
    }
    fs::create_directories(files / "strava-44.fit");
    auto row_ids = kRowIds;
    // Without its row the single .gpx has to go. For file:a.b the stored name is file-a-b.gpx,
    // which read backwards gives file:a-b, an id without a row. The file stays only if the names
    // are also worked out from the row ids.
    row_ids.erase("file:20240501T073000-10012");
    row_ids.insert("file:a.b");

    remove_files_without_rows(data_dir.path(), row_ids);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(files)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    auto expected = kept;
    expected.push_back("strava-44.fit");  // a folder, not a file
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(ActivityFiles, ReadsTheFirstOfFitGpxTcx) {
    // 123456 exists as .fit and .gpx, and the .fit is the one returned.
    write_bytes(files / "123456.fit", "garmin fit");
    write_bytes(files / "123456.gpx", "garmin gpx");
    write_bytes(files / "file-20240501T073000-10012.gpx", "single gpx");
    write_bytes(files / "strava-42.tcx", "tcx");
    struct Case {
        const char* id;
        const char* content;
    };
    const Case cases[] = {
        {"garmin:123456", "garmin fit"},
        {"file:20240501T073000-10012", "single gpx"},
        {"strava:42", "tcx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto bytes = read_activity_file(data_dir.path(), c.id);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(bytes.value(), c.content);
    }
}

TEST_F(ActivityFiles, MissingOrUnreadableFilesAnswerOneText) {
    write_bytes(files / "77.unavailable", "");
    write_bytes(files / "Run.FIT", "upper case");
    write_bytes(files / "outside.fit", "must stay unreachable");
    fs::create_directories(files / "5.fit");  // exists, but cannot be read as a file
    // Opening a pipe that has no writer normally blocks, so this also shows that reading does not
    // hang on one.
    ASSERT_EQ(mkfifo((files / "6.fit").c_str(), 0600), 0);
    // The ids with "../" lead back to outside.fit, which exists. If an id were used as a path
    // unchanged, the read would succeed and error_of would give "(ok)".
    for (const char* id : {"garmin:77", "Run", "garmin:5", "garmin:6", "garmin:../activity-files/outside",
                           "../activity-files/outside", "strava:none"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(error_of(id), std::string("No file for ") + id + " yet");
    }
}

TEST(ActivityFilesWithoutFolder, ListIsEmptyAndReadFails) {
    testing::TempDir data_dir;
    EXPECT_TRUE(list_activity_file_ids(data_dir.path()).empty());
    // Has only to return quietly when there is no folder to walk.
    remove_files_without_rows(data_dir.path(), {});
    auto bytes = read_activity_file(data_dir.path(), "garmin:1");
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error(), "No file for garmin:1 yet");
}

TEST_F(ActivityFiles, StoringWritesThePartFileThenRenamesIt) {
    ASSERT_TRUE(store_activity_file(files, "strava:1", Format::Fit, "new").ok());
    // The colon and the six characters of "../../" each become "-", which gives seven dashes
    // before the x. The file stays inside the folder and is found again by the same id.
    ASSERT_TRUE(store_activity_file(files, "garmin:../../x", Format::Gpx, "odd id").ok());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(files)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"garmin-------x.gpx", "strava-1.fit"}));
    EXPECT_EQ(read_activity_file(data_dir.path(), "garmin:../../x").value(), "odd id");
}

}  // namespace
}  // namespace paceloom::files_import
