// The Garmin commands through the real command handler, as the page receives their answers. Paths that
// reach Garmin are covered against a fake server by the sync and key tests; these stop before the network.
#include <gtest/gtest.h>

#include "garmin/key.h"
#include "lib/harness.h"

namespace paceloom::lib {
namespace {

// Runs the Garmin commands by name with JSON argument text and compares whole answers, so error
// wording and JSON field order are checked too. HOME points into a temporary directory, which
// keeps a key in the developer's real home out of the lookup. The directory is declared before the
// variable that uses its path and so outlives it. Tests reach behind the commands through
// app.state() to plant a key, hold the sync lock or insert rows.
class GarminCommands : public testing::StartedApp {
protected:
    std::filesystem::path data_dir() { return app.state()->data_dir; }

    testing::TempDir user_home;
    testing::ScopedEnv home{"HOME", user_home.path().c_str()};
};

TEST_F(GarminCommands, KeyStatusAndRemoval) {
    EXPECT_EQ(run("garmin_status"),
              Answer::json(R"({"hasKey":false,"keySource":null,"lastSync":null,"syncOnStart":true})"));
    ASSERT_TRUE(garmin::save_key(data_dir(), "saved-key").ok());
    EXPECT_EQ(run("set_setting", R"({"key":"garmin_sync_on_start","value":"0"})"), Answer::json("null"));
    EXPECT_EQ(run("set_setting", R"({"key":"garmin_last_sync","value":"2024-03-01"})"), Answer::json("null"));
    EXPECT_EQ(run("garmin_status"),
              Answer::json(R"({"hasKey":true,"keySource":"settings","lastSync":"2024-03-01","syncOnStart":false})"));
    EXPECT_EQ(run("garmin_set_key", R"({"key":" \n "})"),
              Answer::error("Paste your Garmin personal API key first."));

    // Removing the key needs no lock, so it works while a sync holds the sync lock.
    auto held = app.state()->sync_lock.try_lock();
    // The lock stays held until the test ends, so both removals run against it; the second one
    // finds no key and still answers null.
    ASSERT_TRUE(held);
    EXPECT_EQ(run("garmin_clear_key"), Answer::json("null"));
    EXPECT_EQ(run("garmin_clear_key"), Answer::json("null"));
    EXPECT_FALSE(garmin::load_key(data_dir()));
}

TEST_F(GarminCommands, SyncRefusals) {
    EXPECT_EQ(run("garmin_sync", R"({"full":false,"today":"2024-03-01"})"),
              Answer::error("No Garmin key yet: add it in Settings."));
    // The string "no" is not taken as a boolean. Only the kind of answer is compared, so the
    // error's wording may change.
    EXPECT_EQ(run("garmin_sync", R"({"full":"no","today":"2024-03-01"})").kind, Answer::Kind::Error);
    {
        auto held = app.state()->sync_lock.try_lock();
        // Getting the lock here also shows that the refused sync above did not keep it.
        ASSERT_TRUE(held);
        // There is still no key, yet the answer names the running sync: the lock is tried before
        // the key is looked up.
        EXPECT_EQ(run("garmin_sync", R"({"full":true,"today":"2024-03-01"})"),
                  Answer::error("A Garmin sync is already running."));
    }
    EXPECT_EQ(run("garmin_sync", R"({"full":true,"today":"2024-03-01"})"),
              Answer::error("No Garmin key yet: add it in Settings."));
}

TEST_F(GarminCommands, ListHealth) {
    EXPECT_EQ(run("list_health", R"({"from":""})"), Answer::json("[]"));
    {
        // The block gives the connection back before the next command reads the same database.
        auto conn = app.state()->db.lock();
        ASSERT_TRUE(conn.ok());
        ASSERT_TRUE((*conn.value())
                        .exec("INSERT INTO daily_health (date, resting_hr, hrv_status) VALUES "
                              "('2024-03-01', 48, 'LOW'), ('2024-02-01', 50, NULL)")
                        .ok());
    }
    // The February row lies before "from" and is left out. The integer 48 comes back as 48.0, and
    // columns the insert did not name come back as null.
    EXPECT_EQ(run("list_health", R"({"from":"2024-02-15"})"),
              Answer::json(R"([{"date":"2024-03-01","restingHr":48.0,"hrvNight":null,"hrvWeekly":null,)"
                           R"("hrvStatus":"LOW","hrvLow":null,"hrvHigh":null,"sleepS":null,"sleepScore":null,)"
                           R"("bodyBatteryMax":null,"bodyBatteryMin":null,"stressAvg":null}])"));
    // An empty "from" lists from the beginning, but a missing one is an error.
    EXPECT_EQ(run("list_health", "{}").kind, Answer::Kind::Error);
}

}  // namespace
}  // namespace paceloom::lib
