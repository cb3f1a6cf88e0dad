// The whole sync against a fake Garmin and a real SQLite file: the requests it makes, the rows and settings
// it stores and the exact summary it answers, for first, later and full syncs, failures and a second run.
#include "garmin/sync.h"

#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

#include <gtest/gtest.h>

#include "db/activities.h"
#include "db/schema.h"
#include "db/settings.h"
#include "fake_garmin.h"
#include "garmin/client.h"
#include "garmin/key.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::garmin {
namespace {

using json::Json;
using testing::FakeAnswer;
using testing::FakeGarmin;

// Key and token share the word SECRET, so the last test can also spot a piece of either one.
constexpr const char* kKey = "key-SECRET-4711";
constexpr const char* kToken = "tok-SECRET-0815";

// The shape of AppState's mutexes: try_lock() gives an optional guard, lock() a Result of one.
template <class T>
class TestMutex {
public:
    // The guard owns the lock and gives it up when it is destroyed. The pointer leads into the
    // mutex object, so a guard must not outlive it.
    struct Guard {
        std::unique_lock<std::mutex> held;
        T* data;
        T& operator*() const { return *data; }
    };
    explicit TestMutex(T data = T{}) : data_(std::move(data)) {}
    // Does not wait: a lock held elsewhere and a poisoned one both give nullopt, so the caller
    // cannot tell them apart.
    std::optional<Guard> try_lock() {
        std::unique_lock<std::mutex> held(mutex_, std::try_to_lock);
        if (!held.owns_lock() || poisoned) return std::nullopt;
        return Guard{std::move(held), &data_};
    }
    // Waits for the holder, and afterwards reports poisoning as an error with a text, unlike
    // try_lock().
    Result<Guard> lock() {
        std::unique_lock<std::mutex> held(mutex_);
        if (poisoned) return Error{"poisoned lock: another task failed inside"};
        return Guard{std::move(held), &data_};
    }
    // A plain bool that the tests set directly, so it may be changed just while no other thread
    // uses the mutex.
    bool poisoned = false;

private:
    std::mutex mutex_;
    T data_;
};
// The sync lock guards a running sync rather than a value, but the template needs a type to hold.
struct NoData {};

// Runs while the fixture's members are being built, where an ASSERT cannot be used, so a failure
// has to be an exception.
sqlite::Connection open_file(const std::filesystem::path& path) {
    auto conn = db::open(path.string());
    if (!conn.ok()) throw std::runtime_error(conn.error());
    return std::move(conn).value();
}

class GarminSync : public ::testing::Test {
protected:
    void SetUp() override {
        // The legacy key lookup reads $HOME: point it at an empty directory of this test.
        if (const char* home = std::getenv("HOME")) saved_home_ = home;
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
        // The sync reads the key from this directory itself; a test that needs it gone calls
        // clear_key().
        ASSERT_TRUE(save_key(data_dir_, kKey).ok());
        // Fetched 3, inserted 2, skipped 1 in the tests below comes from here: 10.5 is no usable
        // id. Entry 101 is a 12 km ride on a Wednesday and so is guessed to be a commute.
        server_.activities(Json::parse(R"([
            {"activityId": 101, "startTimeLocal": "2024-02-28 07:30:00", "activityType": {"typeKey": "road_biking"},
             "distance": 12000, "activityName": "Commute"},
            {"activityId": 102, "startTimeLocal": "2024-03-01 18:00:00", "activityType": {"typeKey": "running"},
             "distance": 10000, "activityName": "Run"},
            {"activityId": 10.5, "startTimeLocal": "2024-03-01 19:00:00"}])"));
        // The three lists name two dates: 2024-03-01 stands in each and 2024-02-29 in the second
        // alone. They join by date into two health days, whose resting heart rates add up to 96.
        server_.health(Json::parse(R"([{"calendarDate":"2024-03-01","lastNightAvg":41}])"),
                       Json::parse(R"([{"calendarDate":"2024-03-01","heartRate":{"restingValue":47}},
                                       {"calendarDate":"2024-02-29","heartRate":{"restingValue":49}}])"),
                       Json::parse(R"([{"calendarDate":"2024-03-01","sleepTimeSeconds":27000}])"));
    }
    // The environment belongs to the whole process, so later tests need HOME back, or unset again
    // if it was unset before.
    void TearDown() override {
        if (saved_home_)
            ::setenv("HOME", saved_home_->c_str(), 1);
        else
            ::unsetenv("HOME");
    }

    // The day is passed in as text instead of being read from a clock, which keeps the windows in
    // the expected requests fixed.
    Result<SyncSummary> run(bool full, const std::string& today) {
        return sync(sync_lock_, db_, SyncRequest{data_dir_, server_.origin(), full, today});
    }
    std::string run_json(bool full, const std::string& today) {
        auto summary = run(full, today);
        return summary.ok() ? summary_json(summary.value()) : "error: " + summary.error();
    }
    // Takes the database lock, so it must not be called while the test holds a guard on it: the
    // mutex is not recursive. The same goes for ids() and exec().
    db::Settings settings() {
        auto conn = db_.lock();
        auto read = db::get_settings(*conn.value());
        return read.value();
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        auto conn = db_.lock();
        auto rows = db::list_activities(*conn.value());
        for (const auto& row : rows.value()) out.push_back(row.id);
        return out;
    }
    // The temporary guard lives until the end of the statement, so the lock is held while the SQL
    // runs.
    void exec(const std::string& sql) { testing::must_exec(*db_.lock().value(), sql); }
    // Takes the number of requests seen earlier and returns those after it, so a second sync can
    // be checked alone.
    std::vector<std::string> traffic_since(std::size_t before) { return server_.traffic(before); }

    // Must stay above data_dir_ and db_, whose initializers use it. Members are destroyed in
    // reverse order, so the database is closed before its directory goes away.
    testing::TempDir dir_;
    std::filesystem::path data_dir_ = dir_ / "data";
    FakeGarmin server_{kToken};
    TestMutex<NoData> sync_lock_;
    TestMutex<sqlite::Connection> db_{open_file(dir_ / "paceloom.sqlite3")};
    std::optional<std::string> saved_home_;
};

const std::string kList = std::string("GET ") + testing::kActivitiesPath;
const std::string kSummaries = std::string("GET ") + testing::kSummariesPath;
const std::string kSleep = std::string("GET ") + testing::kSleepPath;

TEST_F(GarminSync, FirstSyncThenLaterSync) {
    // Four minutes after entry 102 and also a run, so the sync merges the two and garmin:102 takes
    // over the effort of 61.
    exec(
        "INSERT INTO activity (id, start_local, sport_type, name, source, relative_effort) "
        "VALUES ('strava:9', '2024-03-01T18:04:00', 'Run', 'Evening run', 'strava-export', 61)");
    EXPECT_EQ(
        run_json(false, "2024-03-01"),
        R"({"fetched":3,"inserted":2,"updated":0,"stravaMerged":1,"totalInDb":2,"newest":"2024-03-01T18:00:00","healthDays":2,"healthError":null,"skipped":["an activity without a usable id"]})");
    auto traffic = traffic_since(0);
    // One token and one list request, then the health window of 2022-03-01 to 2024-03-01, both
    // days included: 732 days. Cut into pieces of 360, 90 and 30 days, that takes 3, 9 and 25
    // requests.
    ASSERT_EQ(traffic.size(), 2u + 3u + 9u + 25u);
    EXPECT_EQ(traffic[0], std::string("POST ") + testing::kTokenPath);
    EXPECT_EQ(traffic[1], kList + "?start=0&limit=100&startDate=2022-03-01&endDate=2024-03-01");
    // After the token and the list, the HRV pieces stand at 2 to 4, the summaries from 5 and sleep
    // from 14. The first HRV piece covers 360 days.
    EXPECT_EQ(traffic[2], "GET /hrv-service/hrv/daily/2022-03-01/2023-02-23");
    EXPECT_EQ(traffic[5], kSummaries + "?startDate=2022-03-01&endDate=2022-05-29");
    EXPECT_EQ(traffic[14], kSleep + "?startDate=2022-03-01&endDate=2022-03-30");
    // 24 full sleep pieces cover 720 of the 732 days, so the last one is just 12 days long and
    // ends today.
    EXPECT_EQ(traffic.back(), kSleep + "?startDate=2024-02-19&endDate=2024-03-01");
    EXPECT_EQ(server_.requests()[1].header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(settings(),
              (db::Settings{{"garmin_last_sync", "2024-03-01"}, {"garmin_health_since", "2022-03-01"}}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"garmin:101", "garmin:102"}));
    auto rows = db::list_activities(*db_.lock().value()).value();
    EXPECT_EQ(rows[0].is_commute, true);
    EXPECT_EQ(rows[1].relative_effort, 61);

    const auto before = server_.requests().size();
    // The same entries come again: both usable ones are updates now, and the twin is already gone,
    // so nothing merges.
    EXPECT_EQ(
        run_json(false, "2024-03-02"),
        R"({"fetched":3,"inserted":0,"updated":2,"stravaMerged":0,"totalInDb":2,"newest":"2024-03-01T18:00:00","healthDays":2,"healthError":null,"skipped":["an activity without a usable id"]})");
    // A new sync asks for a new token. Both windows now start 14 days before today, 2024-02-17 for
    // 2024-03-02, and 15 days fit into one request of each kind.
    EXPECT_EQ(traffic_since(before),
              (std::vector<std::string>{std::string("POST ") + testing::kTokenPath,
                                        kList + "?start=0&limit=100&startDate=2024-02-17&endDate=2024-03-02",
                                        "GET /hrv-service/hrv/daily/2024-02-17/2024-03-02",
                                        kSummaries + "?startDate=2024-02-17&endDate=2024-03-02",
                                        kSleep + "?startDate=2024-02-17&endDate=2024-03-02"}));
    // The last sync moves on, but the start of the stored health data stays at the older date.
    EXPECT_EQ(settings(),
              (db::Settings{{"garmin_last_sync", "2024-03-02"}, {"garmin_health_since", "2022-03-01"}}));
    // This guard is held to the end of the test, so the helpers that lock the database cannot be
    // used after it.
    auto health = db_.lock();
    auto stmt = (*health.value()).prepare("SELECT count(*), sum(resting_hr) FROM daily_health");
    ASSERT_TRUE(stmt.value().step().value());
    // Still two rows adding up to 96: downloading the same days again replaced them and did not
    // add copies.
    EXPECT_EQ(stmt.value().integer(0).value(), 2);
    EXPECT_EQ(stmt.value().real(1).value(), 96);
}

TEST_F(GarminSync, FullSync) {
    // The stored last sync is no date at all. A full sync must not stumble over it and simply
    // overwrites it.
    exec(
        "INSERT INTO setting (key, value) VALUES ('garmin_last_sync', 'x'), ('garmin_health_since', '2020-01-01')");
    EXPECT_EQ(
        run_json(true, "2024-03-01"),
        R"({"fetched":3,"inserted":2,"updated":0,"stravaMerged":0,"totalInDb":2,"newest":"2024-03-01T18:00:00","healthDays":2,"healthError":null,"skipped":["an activity without a usable id"]})");
    auto traffic = traffic_since(0);
    // No dates in the request: a full sync asks for the whole activity list, while health keeps to
    // its window of two years.
    EXPECT_EQ(traffic[1], kList + "?start=0&limit=100");
    EXPECT_EQ(traffic[2], "GET /hrv-service/hrv/daily/2022-03-01/2023-02-23");
    EXPECT_EQ(traffic.size(), 2u + 3u + 9u + 25u);
    // Health data is known from 2020-01-01, earlier than this window begins, so the older date is
    // kept.
    EXPECT_EQ(settings(), (db::Settings{{"garmin_last_sync", "2024-03-01"},
                                        {"garmin_full_sync", "2024-03-01"},
                                        {"garmin_health_since", "2020-01-01"}}));
}

TEST_F(GarminSync, HealthFailureOnlySetsHealthError) {
    // HRV still answers normally, but one failed health request leaves healthDays at 0 and its
    // error in the summary, while the sync as a whole succeeds.
    server_.route("GET", testing::kSummariesPath, FakeAnswer{500, ""});
    EXPECT_EQ(
        run_json(false, "2024-03-01"),
        R"({"fetched":3,"inserted":2,"updated":0,"stravaMerged":0,"totalInDb":2,"newest":"2024-03-01T18:00:00","healthDays":0,"healthError":"Garmin answered HTTP 500 Internal Server Error for /usersummary-service/v2/dailysummaries","skipped":["an activity without a usable id"]})");
    // Without garmin_health_since the next sync knows that no health download has been stored yet.
    EXPECT_EQ(settings(), (db::Settings{{"garmin_last_sync", "2024-03-01"}}));
    EXPECT_EQ(ids().size(), 2u);

    // Until a health download is stored, every sync asks for the long health window again.
    const auto before = server_.requests().size();
    EXPECT_TRUE(run(false, "2024-03-01").ok());
    auto traffic = traffic_since(before);
    // The two windows part here: activities were stored, so their list starts 14 days back, while
    // health begins two years back again.
    EXPECT_EQ(traffic[1], kList + "?start=0&limit=100&startDate=2024-02-16&endDate=2024-03-01");
    EXPECT_EQ(traffic[2], "GET /hrv-service/hrv/daily/2022-03-01/2023-02-23");
}

TEST_F(GarminSync, HealthStoreFailureFailsTheSyncAfterActivities) {
    // The health download succeeds and storing it fails. That is an error of the sync, unlike a
    // failed download, which ends up in healthError.
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON daily_health BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    EXPECT_EQ(run_json(false, "2024-03-01"), "error: disk says no");
    // Activities and the date of the last sync were stored before the health step and stay stored.
    EXPECT_EQ(settings(), (db::Settings{{"garmin_last_sync", "2024-03-01"}}));
    EXPECT_EQ(ids().size(), 2u);
}

TEST_F(GarminSync, SecondSyncWhileOneRuns) {
    // The server keeps the list request waiting, so the first sync stays in the middle of its work
    // with the sync lock held.
    server_.hold("GET", testing::kActivitiesPath);
    auto first = std::async(std::launch::async, [&] { return run_json(false, "2024-03-01"); });
    // Two requests, token and list, prove that the first sync already has the lock. Without this
    // wait the second call could get there first.
    ASSERT_TRUE(server_.wait_for_requests(2));
    EXPECT_EQ(run_json(false, "2024-03-01"), "error: A Garmin sync is already running.");
    EXPECT_EQ(run_json(true, "2024-03-01"), "error: A Garmin sync is already running.");
    // The database stays free while the sync waits for Garmin.
    EXPECT_TRUE(db_.try_lock().has_value());
    // The refused syncs sent nothing: the two requests are still those of the first.
    EXPECT_EQ(server_.requests().size(), 2u);
    // Must come before get(), which would otherwise wait for a sync that is itself waiting for
    // this answer.
    server_.release();
    EXPECT_EQ(
        first.get(),
        R"({"fetched":3,"inserted":2,"updated":0,"stravaMerged":0,"totalInDb":2,"newest":"2024-03-01T18:00:00","healthDays":2,"healthError":null,"skipped":["an activity without a usable id"]})");
    EXPECT_TRUE(run(false, "2024-03-01").ok());  // the lock is free again

    // Set once no sync is running any more. A poisoned lock gives the same message as a busy one,
    // because try_lock() returns nullopt for both.
    sync_lock_.poisoned = true;
    EXPECT_EQ(run_json(false, "2024-03-01"), "error: A Garmin sync is already running.");
}

TEST_F(GarminSync, DatabaseFreeDuringHealthDownload) {
    server_.hold("GET", testing::kSleepPath);
    auto running = std::async(std::launch::async, [&] { return run(false, "2024-03-01"); });
    // Token and list, three HRV pieces, nine summaries and the first sleep request, which is the
    // one held back. By then the activities are stored and the health download is under way.
    ASSERT_TRUE(server_.wait_for_requests(2 + 3 + 9 + 1));
    EXPECT_TRUE(db_.try_lock().has_value());
    server_.release();
    EXPECT_TRUE(running.get().ok());
}

TEST_F(GarminSync, NoKey) {
    // SetUp saved a key, so it has to go first; HOME points into the test's own directory, so no
    // key of the real user is found instead.
    ASSERT_TRUE(clear_key(data_dir_).ok());
    EXPECT_EQ(run_json(false, "2024-03-01"), "error: No Garmin key yet: add it in Settings.");
    // The missing key is noticed before the first request, so not even a token is asked for.
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(settings().empty());
}

TEST_F(GarminSync, InvalidToday) {
    EXPECT_EQ(run_json(false, "2024-3-1"), "error: invalid date '2024-3-1'");
    // The token is fetched before the start of the window is worked out, so it is the one request
    // made before the date fails.
    EXPECT_EQ(traffic_since(0), (std::vector<std::string>{std::string("POST ") + testing::kTokenPath}));
    EXPECT_TRUE(settings().empty());
    EXPECT_TRUE(ids().empty());

    // A full sync needs no start date: the activities are stored before the health window fails.
    EXPECT_EQ(run_json(true, "2024-3-1"), "error: invalid date '2024-3-1'");
    // Skips the token request of the first run. The list is the last request, so the health window
    // failed before it asked for anything.
    EXPECT_EQ(traffic_since(1).back(), kList + "?start=0&limit=100");
    // The date is stored just as it was passed in, without a check.
    EXPECT_EQ(settings(), (db::Settings{{"garmin_last_sync", "2024-3-1"}, {"garmin_full_sync", "2024-3-1"}}));
    EXPECT_EQ(ids().size(), 2u);
}

TEST_F(GarminSync, ClientFailuresEndTheSync) {
    // Status 200 and valid JSON, but an object where a list is needed. The sync ends there and
    // leaves the date of the last sync unset, so the next one starts from the same place.
    server_.route("GET", testing::kActivitiesPath, FakeAnswer{200, R"({"not":"a list"})"});
    EXPECT_EQ(run_json(false, "2024-03-01"), "error: Unexpected activity list from Garmin");
    EXPECT_TRUE(settings().empty());
    server_.route("POST", testing::kTokenPath, FakeAnswer{403, ""});
    EXPECT_TRUE(run_json(false, "2024-03-01").starts_with("error: Garmin refused the key"));
}

TEST_F(GarminSync, PoisonedDatabase) {
    // The sync lock is fine here; the error comes from lock() on the database and is passed on
    // unchanged.
    db_.poisoned = true;
    EXPECT_EQ(run_json(false, "2024-03-01"), "error: poisoned lock: another task failed inside");
}

// Every scripted answer, including ones where Garmin repeats the secrets in its bodies, and every text the
// sync, the key check and the file download give back: none may carry the key or the token.
TEST_F(GarminSync, NoAnswerOrErrorCarriesTheKeyOrToken) {
    const std::string key = kKey;
    const std::string token = kToken;
    using Script = std::function<void(FakeGarmin&)>;
    // Each script changes one route after the normal answers are set up, so one step fails at a
    // time. The lambdas hold key and token by reference, so both must outlive this list.
    const std::vector<std::pair<const char*, Script>> scripts = {
        {"normal", [](FakeGarmin&) {}},
        {"key refused, echoed",
         [&](FakeGarmin& s) {
             s.route("POST", testing::kTokenPath, FakeAnswer{401, key});
         }},
        {"token service down, echoed",
         [&](FakeGarmin& s) {
             s.route("POST", testing::kTokenPath, FakeAnswer{500, key});
         }},
        {"unreadable token",
         [&](FakeGarmin& s) {
             s.route("POST", testing::kTokenPath, FakeAnswer{200, "{" + key});
         }},
        {"token with a line break",
         [&](FakeGarmin& s) {
             // Sent on as it is, the line break would end the Authorization header in the middle
             // of the token.
             s.route("POST", testing::kTokenPath,
                     FakeAnswer{200, Json{{"token", token + "\r\nX: y"}}.dump()});
         }},
        {"token answer cut",
         [&](FakeGarmin& s) {
             s.route("POST", testing::kTokenPath, FakeAnswer{200, Json{{"token", token}}.dump(), {}, true});
         }},
        {"list fails, echoed",
         [&](FakeGarmin& s) {
             s.route("GET", testing::kActivitiesPath, FakeAnswer{500, token});
         }},
        {"list garbage with token",
         [&](FakeGarmin& s) {
             s.route("GET", testing::kActivitiesPath, FakeAnswer{200, token + " " + key});
         }},
        {"list string with a bad escape",
         [&](FakeGarmin& s) {
             // \x is no JSON escape, so parsing stops inside the very string that holds the token,
             // where an error text might quote what it had read.
             s.route("GET", testing::kActivitiesPath, FakeAnswer{200, "[\"" + token + "\\x\"]"});
         }},
        {"list array garbage",
         [&](FakeGarmin& s) {
             s.route("GET", testing::kActivitiesPath, FakeAnswer{200, "[" + token});
         }},
        {"list cut",
         [&](FakeGarmin& s) {
             s.route("GET", testing::kActivitiesPath, FakeAnswer{200, "[{}]", {}, true});
         }},
        {"health garbage with token",
         [&](FakeGarmin& s) {
             s.route("GET", testing::kSummariesPath, FakeAnswer{200, "{\"data\": " + token});
         }},
        {"sleep refused",
         [&](FakeGarmin& s) {
             s.route("GET", testing::kSleepPath, FakeAnswer{401, token});
         }},
        {"hrv cut",
         [&](FakeGarmin& s) {
             s.route("GET", std::string(testing::kHrvPrefix) + "*", FakeAnswer{200, "{\"a\":1}", {}, true});
         }},
    };
    std::vector<std::string> texts;
    for (const auto& [name, script] : scripts) {
        // A new server for each script, so no changed route carries over to the next. The database
        // and its settings are shared by the scripts.
        FakeGarmin server(token);
        server.activities(Json::parse(R"([{"activityId": 1, "startTimeLocal": "2024-03-01 07:00:00"}])"));
        server.health(Json::array(), Json::array(), Json::array());
        // The file download fails in every script and repeats the token in its body, which makes
        // its error text worth checking.
        server.route("GET", "/download-service/files/activity/*", FakeAnswer{503, token});
        script(server);
        for (bool full : {false, true}) {
            auto summary = sync(sync_lock_, db_, SyncRequest{data_dir_, server.origin(), full, "2024-03-01"});
            texts.push_back(std::string(name) + ": " +
                            (summary.ok() ? summary_json(summary.value()) : summary.error()));
        }
        // Uses a directory of its own, so the key check leaves the key in data_dir_ alone.
        auto checked = set_key(dir_ / "other", key, server.origin());
        texts.push_back(std::string(name) + ": " + (checked.ok() ? "null" : checked.error()));
        auto client = Client::connect(server.origin(), key);
        // Scripts that spoil the token answer may leave no client, and then there is no download
        // to try.
        if (client.ok()) {
            auto file = client.value().activity_file("1");
            if (auto* failed = std::get_if<ActivityFileError>(&file))
                texts.push_back(std::string(name) + ": " + failed->text);
        }
    }
    std::string unreachable_origin;
    {
        // The server is gone at the closing brace, which leaves an origin where nothing listens
        // any more.
        FakeGarmin gone;
        unreachable_origin = gone.origin();
    }
    texts.push_back(run_json(false, "2024-03-01"));
    texts.push_back(set_key(data_dir_, key, unreachable_origin).error());
    texts.push_back(status_json(make_status(load_key(data_dir_), settings())));

    // Makes sure the loop below has something to check: 14 scripts give at least three texts each,
    // which is 42, and the three added after them make 45 before any download error.
    ASSERT_GT(texts.size(), 40u);
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find(key), std::string::npos);
        EXPECT_EQ(text.find(token), std::string::npos);
        // Finds a shortened key or token too, which the two searches for the full text would miss.
        EXPECT_EQ(text.find("SECRET"), std::string::npos);
    }
}

}  // namespace
}  // namespace paceloom::garmin
