// The batch download against a fake Garmin: what it asks for and in which order, what it writes, the
// summary it answers, where it pauses, and that it holds the database lock only to read the candidates.
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "activity_rows.h"
#include "garmin/fake_garmin.h"
#include "garmin/file_fetch.h"
#include "garmin/key.h"
#include "lib/poisoning_mutex.h"
#include "support/temp_dir.h"
#include "support/test_db.h"
#include "zip_bytes.h"

namespace paceloom::garmin {
namespace {

namespace fs = std::filesystem;
using testing::FakeAnswer;
using testing::fit_bytes;

// Runs fetch_files against a local fake server and checks the summary, the traffic and the files
// left on disk. SetUp saves a key and routes download requests to a handler that looks up answers_
// by activity number. A test adds rows, scripts answers and calls fetch or fetch_json. The pause
// callback notes how many requests had been made and whether the database lock was free, which
// shows where pauses fall without waiting for real time.
constexpr const char* kDownloadPath = "/download-service/files/activity/";
// Traffic entries are method, space and path; this one opens the list of each fetch that gets as
// far as Garmin.
const std::string kToken = std::string("POST ") + testing::kTokenPath;

std::string download(const std::string& number) { return "GET " + std::string(kDownloadPath) + number; }

class GarminFetch : public ::testing::Test {
protected:
    void SetUp() override {
        // The legacy key lookup reads $HOME: point it at an empty directory of this test.
        if (const char* home = std::getenv("HOME")) saved_home_ = home;
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
        // Every test starts with a key; those about a missing key clear it again.
        ASSERT_TRUE(save_key(data_dir_, "key-SECRET").ok());
        server_.route("GET", std::string(kDownloadPath) + "*", [this](const testing::RecordedRequest& r) {
            // Cutting the prefix leaves the number, so /download-service/files/activity/105 looks
            // up "105". The lookup happens per request, so a test can script another answer
            // between two fetches.
            const auto found = answers_.find(r.path.substr(std::string(kDownloadPath).size()));
            // A number nobody scripted gets a 500, so an unexpected download shows up among the
            // failed ids instead of passing unnoticed.
            return found == answers_.end() ? FakeAnswer{500, "unscripted"} : found->second;
        });
    }
    void TearDown() override {
        // An unset HOME and an empty one are different states, so a HOME that was unset is removed
        // again rather than set to an empty string.
        if (saved_home_)
            ::setenv("HOME", saved_home_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    // Runs of "garmin:<n>" dated so that the list order is the candidates' order (newest first).
    void add_runs(const std::vector<std::string>& ids) {
        std::vector<testing::GarminRow> rows;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Index 0 gets day 20, index 4 day 16. The list may hold at most eleven ids: a twelfth
            // would get the one-digit day 9 and break the date format and the order.
            rows.emplace_back(ids[i], "2024-02-" + std::to_string(20 - i) + "T07:00:00");
        }
        testing::add_rows(*db_.lock().value(), rows);
    }

    // The default today lies just after the February dates of add_runs, so those rows fall inside
    // the candidate window.
    Result<FetchFilesSummary> fetch(std::uint64_t max = 25, const std::string& today = "2024-03-01") {
        FetchRequest request{data_dir_, server_.origin(), today, max, [this] {
                                 pauses_.push_back(server_.requests().size());
                                 // One failed try_lock keeps the flag false for the rest of the
                                 // test. The guard is a temporary, so the lock is free again at
                                 // once.
                                 db_free_in_pauses_ = db_free_in_pauses_ && db_.try_lock().has_value();
                             }};
        return fetch_files(sync_lock_, db_, request);
    }
    std::string fetch_json(std::uint64_t max = 25) {
        auto summary = fetch(max);
        // An error becomes part of the returned text, so a failed fetch shows its reason in the
        // comparison and value() is not called on an error.
        return summary.ok() ? fetch_summary_json(summary.value()) : "error: " + summary.error();
    }
    fs::path file(const std::string& name) { return data_dir_ / "activity-files" / name; }

    testing::TempDir dir_;
    // Must stay below dir_, since members are initialised in declaration order and this path is
    // built from it.
    fs::path data_dir_ = dir_ / "data";
    testing::FakeGarmin server_{"tok-SECRET"};
    std::map<std::string, FakeAnswer> answers_;
    lib::PoisoningMutex<> sync_lock_;
    lib::PoisoningMutex<sqlite::Connection> db_{testing::migrated_memory_db()};
    // Requests recorded when each pause began.
    std::vector<std::size_t> pauses_;
    bool db_free_in_pauses_ = true;
    // Empty when HOME was not set before the test; TearDown chooses between setting and unsetting
    // by it.
    std::optional<std::string> saved_home_;
};

TEST_F(GarminFetch, EachKindOfAnswer) {
    const std::string inner = "the FIT inside";
    add_runs({"garmin:105", "garmin:104", "garmin:103", "garmin:102", "garmin:101"});
    answers_["105"] = FakeAnswer{200, fit_bytes(5), {}, false, "application/octet-stream"};
    // The entry sits in a folder and ends in upper-case .FIT, so the search must accept both.
    answers_["104"] = FakeAnswer{200, testing::zip_bytes({{"ACTIVITY/104_ACTIVITY.FIT", inner}})};
    answers_["103"] = FakeAnswer{200, testing::zip_bytes({{"ACTIVITY/103.gpx", "gpx"}})};
    answers_["102"] = FakeAnswer{404, ""};
    answers_["101"] = FakeAnswer{503, ""};

    // Of five candidates two are saved and one is marked unavailable; the two failures, 103 and
    // 101, stay in remaining because a later fetch may still get them.
    EXPECT_EQ(fetch_json(),
              R"({"downloaded":2,"remaining":2,"failed":["garmin:103: the download has no .fit file",)"
              R"("garmin:101: Garmin answered HTTP 503 for /download-service/files/activity/101"],)"
              R"("unavailable":1,"rateLimited":false})");
    EXPECT_EQ(server_.traffic(),
              (std::vector<std::string>{kToken, download("105"), download("104"), download("103"),
                                        download("102"), download("101")}));
    // Request 0 is the token exchange, so index 1 is the first download. It carries the token the
    // fake handed out, not the saved key.
    const auto first = server_.requests()[1];
    EXPECT_EQ(first.header("Authorization"), "Bearer tok-SECRET");
    EXPECT_EQ(first.header("Accept"), "*/*");
    // Each pause follows a download: 2 is the token request plus the first file, and 6 shows that
    // the last candidate is followed by a pause too, whether its download worked or failed.
    EXPECT_EQ(pauses_, (std::vector<std::size_t>{2, 3, 4, 5, 6}));
    EXPECT_TRUE(db_free_in_pauses_);

    EXPECT_EQ(testing::read_text_file(file("105.fit")), fit_bytes(5));
    // The file holds the unpacked entry, not the zip that was downloaded.
    EXPECT_EQ(testing::read_text_file(file("104.fit")), inner);
    EXPECT_EQ(fs::file_size(file("102.unavailable")), 0u);
    EXPECT_FALSE(fs::exists(file("103.fit")));
    EXPECT_FALSE(fs::exists(file("101.fit")));
    // Have is 3 for 105, 104 and the marker of 102, total is 5 and unavailable is 1.
    EXPECT_EQ(files_status(*db_.lock().value(), data_dir_, "2024-03-01").value(), (FilesStatus{3, 5, 1}));

    // Failed ids are asked for again; settled ones, the 404 included, are not.
    const auto before = server_.requests().size();
    EXPECT_EQ(fetch(25).value().remaining, 2u);
    // Only traffic after the first six requests is compared. A second fetch asks for a new token
    // instead of reusing the earlier one.
    EXPECT_EQ(server_.traffic(before), (std::vector<std::string>{kToken, download("103"), download("101")}));
}

TEST_F(GarminFetch, ARateLimitEndsTheBatchWithoutAPause) {
    add_runs({"garmin:3", "garmin:2", "garmin:1"});
    answers_["3"] = FakeAnswer{429, ""};
    // The 429 is no failure of garmin:3: it is missing from failed and still counted in remaining,
    // and garmin:2 and garmin:1 are not tried.
    EXPECT_EQ(fetch_json(),
              R"({"downloaded":0,"remaining":3,"failed":[],"unavailable":0,"rateLimited":true})");
    EXPECT_EQ(server_.traffic(), (std::vector<std::string>{kToken, download("3")}));
    EXPECT_TRUE(pauses_.empty());

    answers_["3"] = FakeAnswer{200, fit_bytes(3)};
    answers_["2"] = FakeAnswer{429, ""};
    EXPECT_EQ(fetch_json(),
              R"({"downloaded":1,"remaining":2,"failed":[],"unavailable":0,"rateLimited":true})");
    // The one pause belongs to the successful download of 3; the 429 for 2 adds none.
    EXPECT_EQ(pauses_.size(), 1u);
    // Skips the two requests of the first fetch. The list shows 3 asked for again, since a rate
    // limit settles nothing.
    EXPECT_EQ(server_.traffic(2), (std::vector<std::string>{kToken, download("3"), download("2")}));
}

TEST_F(GarminFetch, MaxBoundsTheDownloads) {
    add_runs({"garmin:3", "garmin:2", "garmin:1"});
    for (const auto* n : {"3", "2", "1"}) answers_[n] = FakeAnswer{200, fit_bytes()};
    // With max 0 the key is still checked with Garmin, and nothing is downloaded.
    EXPECT_EQ(fetch_json(0),
              R"({"downloaded":0,"remaining":3,"failed":[],"unavailable":0,"rateLimited":false})");
    EXPECT_EQ(server_.traffic(), (std::vector<std::string>{kToken}));

    EXPECT_EQ(fetch_json(2),
              R"({"downloaded":2,"remaining":1,"failed":[],"unavailable":0,"rateLimited":false})");
    // Index 0 was the token request of the fetch with max 0. The two downloads allowed here go to
    // the newest activities.
    EXPECT_EQ(server_.traffic(1), (std::vector<std::string>{kToken, download("3"), download("2")}));
    EXPECT_FALSE(fs::exists(file("1.fit")));
}

TEST_F(GarminFetch, NothingMissingNeedsNoKeyAndSendsNothing) {
    // Without a key, success is possible only if the candidates are looked at before the key. That
    // is checked with an empty table and then with every activity settled.
    ASSERT_TRUE(clear_key(data_dir_).ok());
    EXPECT_EQ(fetch_json(),
              R"({"downloaded":0,"remaining":0,"failed":[],"unavailable":0,"rateLimited":false})");
    add_runs({"garmin:2", "garmin:1"});
    ASSERT_TRUE(save_fit(data_dir_, "garmin:2", "fit").ok());
    ASSERT_TRUE(mark_unavailable(data_dir_, "garmin:1").ok());
    EXPECT_EQ(fetch_json(),
              R"({"downloaded":0,"remaining":0,"failed":[],"unavailable":0,"rateLimited":false})");
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(GarminFetch, RefusalsBeforeAnyDownload) {
    add_runs({"garmin:1"});
    // The key is still saved at this point, so the date alone causes the refusal.
    EXPECT_EQ(fetch(25, "2024-13-01").error(), "invalid date '2024-13-01'");
    ASSERT_TRUE(clear_key(data_dir_).ok());
    EXPECT_EQ(fetch().error(), "No Garmin key yet: add it in Settings.");
    EXPECT_TRUE(server_.requests().empty());

    // The key was cleared above; without a new one the fetch would stop at the missing key and not
    // reach the 401.
    ASSERT_TRUE(save_key(data_dir_, "refused").ok());
    server_.route("POST", testing::kTokenPath, FakeAnswer{401, ""});
    EXPECT_EQ(
        fetch().error(),
        "Garmin refused the key: it is incorrect, expired or revoked. Create a new one in Garmin Connect "
        "→ Settings → Personal API token.");
}

TEST_F(GarminFetch, IdsThatAreNotGarminNumbersAreListedAsFailed) {
    add_runs({"garmin:../../evil", "garmin:5", "garmin:", "garmin:7?x=1"});
    answers_["5"] = FakeAnswer{200, fit_bytes()};
    // Bad ids are reported in candidate order without ending the batch, and all three stay in
    // remaining. The double colon is the id "garmin:" followed by the separator.
    EXPECT_EQ(fetch_json(),
              R"({"downloaded":1,"remaining":3,"failed":["garmin:../../evil: Not a Garmin activity id",)"
              R"("garmin:: Not a Garmin activity id","garmin:7?x=1: Not a Garmin activity id"],)"
              R"("unavailable":0,"rateLimited":false})");
    EXPECT_EQ(server_.traffic(), (std::vector<std::string>{kToken, download("5")}));
    // Only 5.fit is there: no marker for a bad id and no part file left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(data_dir_ / "activity-files"), fs::directory_iterator()),
              1);
    // From data/activity-files, ../../evil would lead to this directory, so a file here would mean
    // the id had been used as a path.
    EXPECT_FALSE(fs::exists(dir_ / "evil.fit"));
    EXPECT_FALSE(fs::exists(dir_ / "evil.unavailable"));
}

TEST_F(GarminFetch, AMarkerThatCannotBeWrittenFailsTheFetch) {
    add_runs({"garmin:2", "garmin:1"});
    answers_["2"] = FakeAnswer{404, ""};
    fs::create_directories(data_dir_);
    // A plain file takes the directory's name, so the marker for the 404 cannot be created.
    testing::write_bytes(data_dir_ / "activity-files", "not a directory");
    auto summary = fetch();
    ASSERT_FALSE(summary.ok());
    EXPECT_NE(summary.error().find("(os error"), std::string::npos) << summary.error();
    // The error ends the whole batch instead of being listed under failed: garmin:1 is not
    // requested.
    EXPECT_EQ(server_.traffic(), (std::vector<std::string>{kToken, download("2")}));
}

TEST_F(GarminFetch, LockedOrPoisonedLocks) {
    add_runs({"garmin:1"});
    {
        auto held = sync_lock_.try_lock();
        EXPECT_EQ(fetch().error(), "A Garmin sync is already running.");
    }
    try {
        // The guard dies while the exception unwinds, and that poisons the lock.
        auto conn = db_.lock();
        throw std::runtime_error("a task fails while holding the database");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fetch().error(), "poisoned lock: another task failed inside");
    EXPECT_TRUE(server_.requests().empty());
}

// While a download waits on Garmin, the database is free and a second fetch is refused at once.
TEST_F(GarminFetch, ADownloadHoldsTheSyncLockButNotTheDatabase) {
    add_runs({"garmin:1"});
    answers_["1"] = FakeAnswer{200, fit_bytes()};
    // The fake keeps this answer back until release(), so the download stays in progress for the
    // checks below.
    server_.hold("GET", std::string(kDownloadPath) + "1");
    auto running = std::async(std::launch::async, [this] { return fetch(); });
    // Two requests are the token and the download; from then on the background fetch is waiting on
    // Garmin.
    ASSERT_TRUE(server_.wait_for_requests(2));
    EXPECT_TRUE(db_.try_lock().has_value());
    // This call returns while the first fetch is still waiting, so the sync lock is tried and not
    // waited for.
    EXPECT_EQ(fetch().error(), "A Garmin sync is already running.");
    // Must come before get(), which would otherwise wait for an answer that is held back.
    server_.release();
    EXPECT_EQ(running.get().value().downloaded, 1u);
}

}  // namespace
}  // namespace paceloom::garmin
