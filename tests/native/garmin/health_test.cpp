// Daily health: merging Garmin's three answers per date, the keeping upsert, the list and its JSON.
#include "garmin/health.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_db.h"

namespace paceloom::garmin {
namespace {

using json::Json;
using testing::must_exec;

// Follows daily health from Garmin's raw entries through merge_health into one record per date,
// then through store_health and list_health, and out as text by health_json. The helper here
// builds a day with nothing but its date, so a test sets just the fields it cares about and the
// comparison proves the rest missing. Each database test opens its own migrated in-memory
// database, so no rows pass from one test to another.
DailyHealth on(const std::string& date) {
    DailyHealth d;
    d.date = date;
    return d;
}

// The parsed array needs a name because both iterators must come from the same object; two
// separate parse calls would give an invalid range. The text has to be a JSON array.
std::vector<Json> items(const char* text) {
    auto array = Json::parse(text);
    return std::vector<Json>(array.begin(), array.end());
}

// The result holds the union of the dates in the three lists, so a day known to just one of them
// still appears. Entries without a calendarDate, or with a number such as 20240303 in its place,
// create no day, which leaves five.
TEST(GarminHealth, MergePerDateAcrossLists) {
    auto days = merge_health(items(R"([
            {"calendarDate":"2024-03-02","lastNightAvg":41,"weeklyAvg":44.5,"status":"BALANCED",
             "baseline":{"balancedLow":38,"balancedUpper":50}},
            {"calendarDate":"2024-03-01","lastNightAvg":39,"status":"LOW"},
            {"calendarDate":"2024-03-01","weeklyAvg":43},
            {"lastNightAvg":1}, {"calendarDate":20240303,"lastNightAvg":2}])"),
                             items(R"([
            {"calendarDate":"2024-03-02","heartRate":{"restingValue":47},"bodyBattery":{"maxValue":90,"minValue":20},
             "stress":{"avgLevel":31}},
            {"calendarDate":"2024-03-01","heartRate":{"restingValue":"48"},"stress":{"avgLevel":-1}},
            {"calendarDate":"2024-02-28","stress":{"avgLevel":0}},
            {"calendarDate":"2024-02-27","stress":{"avgLevel":-2},"heartRate":5}])"),
                             items(R"([
            {"calendarDate":"2024-03-02","sleepTimeSeconds":27000,"sleepScores":{"overall":{"value":82}}},
            {"calendarDate":"2024-03-01","sleepTimeSeconds":0,"sleepScores":{"overall":{}}},
            {"calendarDate":"2024-02-29","sleepTimeSeconds":-5,"sleepScores":{"overall":{"value":70.5}}}])"));
    ASSERT_EQ(days.size(), 5u);
    // Days come out in ascending date order although the input starts with the newest. The text
    // "48" is not read as a number, a negative stress level is missing while 0 is a real reading,
    // and sleep times of 0 and -5 are missing. 02-27 keeps its place with no value at all, and
    // 02-29 keeps its score of 70.5 beside the dropped sleep time.
    EXPECT_EQ(
        health_json({days.begin(), days.end()}),
        R"([{"date":"2024-02-27","restingHr":null,"hrvNight":null,"hrvWeekly":null,"hrvStatus":null,"hrvLow":null,"hrvHigh":null,"sleepS":null,"sleepScore":null,"bodyBatteryMax":null,"bodyBatteryMin":null,"stressAvg":null},)"
        R"({"date":"2024-02-28","restingHr":null,"hrvNight":null,"hrvWeekly":null,"hrvStatus":null,"hrvLow":null,"hrvHigh":null,"sleepS":null,"sleepScore":null,"bodyBatteryMax":null,"bodyBatteryMin":null,"stressAvg":0.0},)"
        R"({"date":"2024-02-29","restingHr":null,"hrvNight":null,"hrvWeekly":null,"hrvStatus":null,"hrvLow":null,"hrvHigh":null,"sleepS":null,"sleepScore":70.5,"bodyBatteryMax":null,"bodyBatteryMin":null,"stressAvg":null},)"
        // The second HRV entry of 03-01 replaces the first one whole: night and status are gone.
        R"({"date":"2024-03-01","restingHr":null,"hrvNight":null,"hrvWeekly":43.0,"hrvStatus":null,"hrvLow":null,"hrvHigh":null,"sleepS":null,"sleepScore":null,"bodyBatteryMax":null,"bodyBatteryMin":null,"stressAvg":null},)"
        R"({"date":"2024-03-02","restingHr":47.0,"hrvNight":41.0,"hrvWeekly":44.5,"hrvStatus":"BALANCED","hrvLow":38.0,"hrvHigh":50.0,"sleepS":27000.0,"sleepScore":82.0,"bodyBatteryMax":90.0,"bodyBatteryMin":20.0,"stressAvg":31.0}])");
}

// A value no person has is a damaged one: it is left out like a missing one, and the day's other values stay.
TEST(GarminHealth, ValuesBeyondTheirBoundsAreMissing) {
    // Each call passes entries for a single date, so the first day is the only one. at() throws if
    // the merge dropped the day, which would fail the test instead of reading past the end.
    const auto merged = [](const char* hrv, const char* summary, const char* sleep) {
        return merge_health(items(hrv), items(summary), items(sleep)).at(0);
    };
    // Some values are far out and others sit one step past the limit: 101 and -1 for the body
    // battery, 0 and 501 for the HRV baseline.
    const auto beyond = merged(
        R"([{"calendarDate":"2024-03-02","lastNightAvg":5000,"weeklyAvg":-10,"baseline":{"balancedLow":0,"balancedUpper":501}}])",
        R"([{"calendarDate":"2024-03-02","heartRate":{"restingValue":500},"bodyBattery":{"maxValue":101,"minValue":-1},"stress":{"avgLevel":1e9}}])",
        R"([{"calendarDate":"2024-03-02","sleepTimeSeconds":1e9,"sleepScores":{"overall":{"value":-3}}}])");
    DailyHealth missing = on("2024-03-02");
    EXPECT_EQ(beyond, missing);
    // The limits themselves are valid: HRV from 1 to 500, body battery from 0 to 100, and sleep up
    // to 86400 seconds, which is 24 × 3600, one whole day.
    const auto edges = merged(
        R"([{"calendarDate":"2024-03-02","lastNightAvg":1,"weeklyAvg":500}])",
        R"([{"calendarDate":"2024-03-02","heartRate":{"restingValue":20},"bodyBattery":{"maxValue":100,"minValue":0},"stress":{"avgLevel":100}}])",
        R"([{"calendarDate":"2024-03-02","sleepTimeSeconds":86400,"sleepScores":{"overall":{"value":0}}}])");
    EXPECT_EQ(edges.hrv_night, 1);
    EXPECT_EQ(edges.hrv_weekly, 500);
    EXPECT_EQ(edges.resting_hr, 20);
    EXPECT_EQ(edges.body_battery_max, 100);
    EXPECT_EQ(edges.body_battery_min, 0);
    EXPECT_EQ(edges.stress_avg, 100);
    EXPECT_EQ(edges.sleep_s, 86400);
    EXPECT_EQ(edges.sleep_score, 0);
    // The bound applies to the unrounded number: 19.5 is below 20 and is dropped, though rounding
    // it first would let it pass.
    EXPECT_EQ(merged("[]", R"([{"calendarDate":"2024-03-02","heartRate":{"restingValue":19.5}}])", "[]").resting_hr, std::nullopt);
}

TEST(GarminHealth, DayCreatesOnce) {
    HealthDays days;
    // day() hands back a reference into the container, so the value written here must be seen by
    // the next call for the same date. Three calls with two dates leave two entries.
    day(days, "2024-03-01").resting_hr = 50;
    EXPECT_EQ(day(days, "2024-03-01").resting_hr, 50);
    EXPECT_EQ(day(days, "2024-03-02").date, "2024-03-02");
    EXPECT_EQ(days.size(), 2u);
}

TEST(GarminHealth, StoreKeepsValuesAbsentNow) {
    auto conn = testing::migrated_memory_db();
    DailyHealth first = on("2024-03-01");
    first.resting_hr = 48;
    first.hrv_status = "LOW";
    first.sleep_s = 25000;
    // The result counts the days handed in, not new rows: the second store below answers 2
    // although one of its dates already exists.
    ASSERT_EQ(store_health(conn, {first}).value(), 1);
    // Moving the stamp far into the past lets the check at the end see that the upsert renewed it,
    // without waiting for the clock to advance.
    must_exec(conn, "UPDATE daily_health SET updated_at = '2000-01-01 00:00:00'");
    DailyHealth second = on("2024-03-01");
    second.hrv_night = 40;
    // This value is present in both stores, so the newer 26000 replaces 25000. The resting heart
    // rate and status are absent from the second record, and the stored 48 and LOW must survive.
    second.sleep_s = 26000;
    DailyHealth other = on("2024-02-01");
    other.stress_avg = 20;
    ASSERT_EQ(store_health(conn, {second, other}).value(), 2);

    auto listed = list_health(conn, "");
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value().size(), 2u);
    // The February day was stored last but is listed first, since the list is ordered by date.
    EXPECT_EQ(listed.value()[0], other);
    DailyHealth merged = second;
    merged.resting_hr = 48;
    merged.hrv_status = "LOW";
    EXPECT_EQ(listed.value()[1], merged);
    auto stamp =
        conn.prepare("SELECT updated_at > '2000-01-01 00:00:00' FROM daily_health WHERE date = '2024-03-01'");
    // The statement has to step onto a row before its column can be read.
    ASSERT_TRUE(stamp.value().step().value());
    EXPECT_EQ(stamp.value().integer(0).value(), 1);
}

TEST(GarminHealth, StoreRollsBackOnFailure) {
    auto conn = testing::migrated_memory_db();
    // The trigger lets the first day in and aborts on the second, so a failure arrives after one
    // insert has succeeded. The empty list at the end then proves that the batch is stored whole
    // or not at all.
    must_exec(conn,
              "CREATE TRIGGER refuse BEFORE INSERT ON daily_health WHEN NEW.date = 'bad' "
              "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    auto stored = store_health(conn, {on("2024-03-01"), on("bad")});
    ASSERT_FALSE(stored.ok());
    // The database's own message reaches the caller unchanged.
    EXPECT_EQ(stored.error(), "refused by test");
    EXPECT_TRUE(list_health(conn, "").value().empty());
}

TEST(GarminHealth, ListFromAndTypes) {
    auto conn = testing::migrated_memory_db();
    must_exec(conn,
              "INSERT INTO daily_health (date, resting_hr, sleep_score) VALUES "
              "('2024-03-02', 50, NULL), ('2024-02-28', NULL, 80), ('2024-03-01', 49, NULL)");
    // A start after the newest stored date gives an empty list, not an error.
    EXPECT_EQ(list_health(conn, "2024-03-03").value().size(), 0u);
    // The start date is included: 03-01 and 03-02 match, sorted by date although they were
    // inserted the other way round.
    auto from = list_health(conn, "2024-03-01").value();
    ASSERT_EQ(from.size(), 2u);
    EXPECT_EQ(from[0]->date, "2024-03-01");
    EXPECT_EQ(from[0]->resting_hr, 49);  // stored as an integer, read as a number
    EXPECT_EQ(
        health_json({list_health(conn, "").value()[0]}),
        R"([{"date":"2024-02-28","restingHr":null,"hrvNight":null,"hrvWeekly":null,"hrvStatus":null,"hrvLow":null,"hrvHigh":null,"sleepS":null,"sleepScore":80.0,"bodyBatteryMax":null,"bodyBatteryMin":null,"stressAvg":null}])");
    // A day that cannot be read is null in its place; the others are read.
    must_exec(conn, "INSERT INTO daily_health (date, resting_hr) VALUES ('2024-03-05', 'fifty'), (x'00', 50)");
    // One added row has text where a number belongs, the other a blob as its date. SQLite sorts
    // blobs after text, so the blob row also passes the filter and comes last, leaving 02-28 at
    // index 0.
    const auto listed = list_health(conn, "").value();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), std::nullopt), 2);
    // The first 27 characters cover the null, the comma and the date field of the next day, so a
    // null entry must not disturb the one after it.
    EXPECT_EQ(health_json({std::nullopt, listed[0]}).substr(0, 27), R"([null,{"date":"2024-02-28",)");
}

}  // namespace
}  // namespace paceloom::garmin
