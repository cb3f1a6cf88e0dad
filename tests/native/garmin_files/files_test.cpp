// Which Garmin activities are candidates for a file, what settles them, and the files and markers written
// for them in `activity-files`.
#include <filesystem>

#include <gtest/gtest.h>

#include "activity_rows.h"
#include "garmin/file_fetch.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::garmin {
namespace {

namespace fs = std::filesystem;
using testing::GarminRow;

// Checks the file layer below the batch download, with an in-memory database and a temporary
// directory and without a server. Rows decide which activities are candidates, while the names
// found in activity-files decide whether a candidate is settled. Tests therefore add rows, create
// files directly with touch or through save_fit and mark_unavailable, and then read the list, the
// counts or the disk. The data directory does not exist at first, so listing and saving must both
// cope with that.
class GarminFiles : public ::testing::Test {
protected:
    fs::path files() { return data_dir_ / "activity-files"; }
    void touch(const std::string& name) {
        fs::create_directories(files());
        testing::write_bytes(files() / name, "");
    }
    std::vector<FileCandidate> candidates(const std::string& first_day = "2022-03-01") {
        auto list = file_candidates(conn_, data_dir_, first_day);
        EXPECT_TRUE(list.ok()) << (list.ok() ? "" : list.error());
        // After a failed listing the empty list lets the test go on to its own comparison without
        // reading a value that is not there.
        return list.ok() ? list.value() : std::vector<FileCandidate>{};
    }

    testing::TempDir dir_;
    fs::path data_dir_ = dir_ / "data";
    sqlite::Connection conn_ = testing::migrated_memory_db();
};

TEST_F(GarminFiles, CandidatesAreRecentGarminRunsAndRidesNewestFirst) {
    // The rows sit on the edges of each condition. A moving time of 57600 s, which is 16 hours, is
    // kept and 57601 is dropped; a row without one is kept. Midnight of the first day is in, and
    // one second earlier is out. Walks, swims and the row from another source drop out.
    testing::add_rows(conn_, {
                                 {"garmin:1", "2024-02-01T07:00:00", "Run"},
                                 {"garmin:2", "2024-02-10T07:00:00", "Ride", 57600},
                                 {"garmin:3", "2024-02-05T07:00:00", "VirtualRide", 57601},
                                 {"garmin:4", "2024-02-06T07:00:00", "Walk"},
                                 {"garmin:5", "2024-02-07T07:00:00", "Swim"},
                                 {"strava:6", "2024-02-08T07:00:00", "Run", {}, "strava-export"},
                                 {"garmin:7", "2022-03-01T00:00:00", "TrailRun", 3600},
                                 {"garmin:8", "2022-02-28T23:59:59", "MountainBikeRide"},
                                 {"garmin:9", "2024-03-01T07:00:00", "VirtualRun"},
                                 {"garmin:10", "2023-06-01T07:00:00", "MountainBikeRide"},
                             });
    // The order follows the start time, not the id or the insertion: garmin:9 from March 2024
    // leads and garmin:7 from March 2022 ends the list.
    EXPECT_EQ(candidates(), (std::vector<FileCandidate>{{"garmin:9", false},
                                                        {"garmin:2", false},
                                                        {"garmin:1", false},
                                                        {"garmin:10", false},
                                                        {"garmin:7", false}}));
}

TEST_F(GarminFiles, AFileOrAMarkerSettlesAPartFileDoesNot) {
    testing::add_rows(conn_, {{"garmin:1", "2024-02-04T07:00:00"},
                              {"garmin:2", "2024-02-03T07:00:00"},
                              {"garmin:3", "2024-02-02T07:00:00"},
                              {"garmin:4", "2024-02-01T07:00:00"}});
    touch("1.fit");
    touch("2.unavailable");
    // A part file is an unfinished download, so garmin:3 must stay open for another try.
    touch("3.part");
    touch("4.fit");
    touch("4.unavailable");
    EXPECT_EQ(candidates(),
              (std::vector<FileCandidate>{
                  {"garmin:1", true}, {"garmin:2", true}, {"garmin:3", false}, {"garmin:4", true}}));
    auto status = files_status(conn_, data_dir_, "2024-03-01");
    ASSERT_TRUE(status.ok());
    // garmin:4 has both a file and a marker. It counts once in have, giving 3 with garmin:1 and
    // garmin:2, and also in unavailable, giving 2.
    EXPECT_EQ(files_status_json(status.value()), R"({"have":3,"total":4,"unavailable":2})");
}

TEST_F(GarminFiles, StatusOfAnInvalidTodayOrWithoutCandidates) {
    EXPECT_EQ(files_status(conn_, data_dir_, "2024-13-01").error(), "invalid date '2024-13-01'");
    // No rows and no directory give zeros, not an error.
    EXPECT_EQ(files_status(conn_, data_dir_, "2024-03-01").value(), (FilesStatus{0, 0, 0}));
}

// A stored id that is not "garmin:" and digits never becomes a path, so files named after it settle nothing.
TEST_F(GarminFiles, IdsThatAreNotGarminNumbersNeverBecomePaths) {
    testing::add_rows(conn_, {{"garmin:../x", "2024-02-04T07:00:00"},
                              {"garmin:", "2024-02-03T07:00:00"},
                              {"garmin:garmin:12", "2024-02-02T07:00:00"},
                              {"garmin:1/2", "2024-02-01T07:00:00"}});
    fs::create_directories(data_dir_);
    // This is where ../x would point from activity-files.
    testing::write_bytes(data_dir_ / "x.fit", "");
    // Would match garmin:garmin:12 if the prefix were removed more than once.
    touch("12.fit");
    touch("garmin-.fit");
    for (const auto& candidate : candidates()) EXPECT_FALSE(candidate.settled) << candidate.id;

    // The list covers a path step, no digits, a doubled prefix, a slash, another prefix and no
    // prefix. The last id ends in a digit outside ASCII, which does not count as a digit here.
    for (const auto* id :
         {"garmin:../x", "garmin:", "garmin:garmin:12", "garmin:1/2", "strava:5", "12", "garmin:١"}) {
        EXPECT_FALSE(file_path(data_dir_, id)) << id;
        EXPECT_FALSE(unavailable_path(data_dir_, id)) << id;
        EXPECT_EQ(save_fit(data_dir_, id, "fit").error(), "Not a Garmin activity id") << id;
        EXPECT_EQ(mark_unavailable(data_dir_, id).error(), "Not a Garmin activity id") << id;
    }
    // The digits are kept as text: turned into a number, 0042 would become 42 and name another
    // file.
    EXPECT_EQ(file_path(data_dir_, "garmin:0042"), files() / "0042.fit");
    EXPECT_EQ(unavailable_path(data_dir_, "garmin:0042"), files() / "0042.unavailable");
}

TEST_F(GarminFiles, SavingReplacesThroughAPartFile) {
    // Nothing has created the directories yet, so the save has to do it.
    ASSERT_TRUE(save_fit(data_dir_, "garmin:7", "first").ok());
    // Stands for the remains of an interrupted save, which must not get in the way of the next
    // one.
    touch("7.part");
    ASSERT_TRUE(save_fit(data_dir_, "garmin:7", "second").ok());
    EXPECT_EQ(testing::read_text_file(files() / "7.fit"), "second");
    EXPECT_FALSE(fs::exists(files() / "7.part"));

    ASSERT_TRUE(mark_unavailable(data_dir_, "garmin:8").ok());
    EXPECT_EQ(fs::file_size(files() / "8.unavailable"), 0u);
    // Three bytes of old content show that marking again empties an existing marker and does not
    // merely accept it.
    testing::write_bytes(files() / "8.unavailable", "old");
    ASSERT_TRUE(mark_unavailable(data_dir_, "garmin:8").ok());
    EXPECT_EQ(fs::file_size(files() / "8.unavailable"), 0u);
}

TEST_F(GarminFiles, WriteFailuresGiveTheSystemsText) {
    fs::create_directories(data_dir_);
    testing::write_bytes(files(), "a file where the directory belongs");
    // Both calls run before the loop starts, and each must fail because the directory cannot be
    // created.
    for (auto status : {save_fit(data_dir_, "garmin:7", "fit"), mark_unavailable(data_dir_, "garmin:7")}) {
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find("(os error"), std::string::npos) << status.error();
    }
    // The plain file has to go before a directory can take its name.
    fs::remove(files());
    fs::create_directories(files() / "7.fit");  // the rename cannot replace a directory
    auto saved = save_fit(data_dir_, "garmin:7", "fit");
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("(os error"), std::string::npos) << saved.error();
    // The content was fully written to the part file before the rename failed, and the part file
    // stays behind.
    EXPECT_EQ(testing::read_text_file(files() / "7.part"), "fit");
}

}  // namespace
}  // namespace paceloom::garmin
