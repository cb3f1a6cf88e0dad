// The activity store on a migrated database: upsert counts and kept fields, the commute guess, the
// Strava-twin merge and the all-or-nothing batch.
#include "garmin/store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "db/activities.h"
#include "support/test_db.h"

namespace paceloom::garmin {
namespace {

using json::Json;
using testing::must_exec;

// Passing nullopt leaves the distance member out altogether. The name comes from the id, so entry
// 1 is called A1 until a test renames it.
Json entry(std::int64_t id, const std::string& start, const std::string& type = "running",
           std::optional<double> distance = 5000) {
    Json e = {{"activityId", id},
              {"startTimeLocal", start},
              {"activityType", {{"typeKey", type}}},
              {"activityName", fmt::format("A{}", id)}};
    if (distance) e["distance"] = *distance;
    return e;
}

// One column of one row as text ("NULL" when absent), for compact assertions.
std::string column(sqlite::Connection& conn, const std::string& id, const std::string& name) {
    // quote() gives values of different types one text form: text in single quotes, a real with
    // its point as in 33.0, and NULL as a bare word, so a missing value cannot be confused with
    // the text 'NULL'. The column name is joined into the SQL because a parameter can bind a value
    // but not a name.
    auto st = conn.prepare("SELECT quote(" + name + ") FROM activity WHERE id = ?1");
    st.value().bind(1, std::string_view(id));
    auto row = st.value().step();
    // Tests ask for the id column to learn whether a row still exists: they get the id in quotes
    // or this text.
    if (!row.ok() || !row.value()) return "<no row>";
    return st.value().text(0).value();
}

// Writes past the store, so the row is there as if another source had left it, and no merge runs
// until the next store() call. Both extra texts start with a comma and must list equally many
// items, the values as SQL literals.
void insert_other(sqlite::Connection& conn, const std::string& id, const std::string& start,
                  const std::string& extra_columns = "", const std::string& extra_values = "") {
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source" + extra_columns +
                        ") VALUES ('" + id + "', '" + start + "', 'Run', 'other', 'strava-export'" +
                        extra_values + ")");
}

TEST(GarminStore, InsertThenUpdateKeepsOwnFields) {
    auto conn = testing::migrated_memory_db();
    // Type cycling maps to Ride, which together with the weekday and 12 km makes the commute guess
    // below come out as 1.
    Json first = entry(1, "2024-03-06 07:00:00", "cycling", 12000);
    first["averageHR"] = 140;
    auto summary = store(conn, {first});
    ASSERT_TRUE(summary.ok()) << summary.error();
    // The whole text is compared, so the order of the members counts too. The health members are
    // present with 0 and null although no health data is stored here.
    EXPECT_EQ(
        summary_json(summary.value()),
        R"({"fetched":1,"inserted":1,"updated":0,"stravaMerged":0,"totalInDb":1,"newest":"2024-03-06T07:00:00","healthDays":0,"healthError":null,"skipped":[]})");
    EXPECT_EQ(column(conn, "garmin:1", "is_commute"), "1");  // a Wednesday ride of 12 km

    // The flag is set against the guess: the same ride would be guessed as 1 again, so a 0 after
    // the second store proves that the update left it alone.
    must_exec(
        conn,
        "UPDATE activity SET is_commute = 0, tags_json = '[\"race\"]', relative_effort = 33 WHERE id = 'garmin:1'");
    // The same id with a new name and without averageHR, to tell columns that follow Garmin from
    // columns that belong to the user.
    Json again = entry(1, "2024-03-06 07:00:00", "cycling", 12000);
    again["activityName"] = "Renamed";
    summary = store(conn, {again});
    ASSERT_TRUE(summary.ok());
    EXPECT_EQ(summary.value().inserted, 0);
    EXPECT_EQ(summary.value().updated, 1);
    EXPECT_EQ(column(conn, "garmin:1", "name"), "'Renamed'");
    EXPECT_EQ(column(conn, "garmin:1", "avg_hr"), "NULL");  // no longer sent
    EXPECT_EQ(column(conn, "garmin:1", "is_commute"), "0");
    EXPECT_EQ(column(conn, "garmin:1", "tags_json"), "'[\"race\"]'");
    // Written as 33 and read as 33.0, because the column stores reals.
    EXPECT_EQ(column(conn, "garmin:1", "relative_effort"), "33.0");
    EXPECT_EQ(column(conn, "garmin:1", "source"), "'garmin'");
}

TEST(GarminStore, CommuteGuess) {
    struct Case {
        const char* name;
        const char* sport;
        const char* start;
        std::optional<double> distance;
        bool commute;
    };
    // A commute is a Ride from Monday to Friday of at most 16500 m, with the limit included. The
    // time of day plays no part, as the bare date 2024-03-08 shows, but the date must be well
    // formed. 1969-12-31 was a Wednesday; its day count from 1970 is negative, and the weekday
    // must still come out right.
    const Case cases[] = {
        {"wednesday ride at the limit", "Ride", "2024-03-06T07:00:00", 16500, true},
        {"monday ride", "Ride", "2024-03-04T07:00:00", 100, true},
        {"friday ride", "Ride", "2024-03-08", 100, true},
        {"one metre over", "Ride", "2024-03-06T07:00:00", 16501, false},
        {"saturday", "Ride", "2024-03-09T07:00:00", 10000, false},
        {"sunday", "Ride", "2024-03-10T07:00:00", 10000, false},
        {"virtual ride", "VirtualRide", "2024-03-06T07:00:00", 10000, false},
        {"mountain bike", "MountainBikeRide", "2024-03-06T07:00:00", 10000, false},
        {"no distance", "Ride", "2024-03-06T07:00:00", std::nullopt, false},
        {"invalid date", "Ride", "2024-3-06T07:00:00", 10000, false},
        {"before 1970 on a weekday", "Ride", "1969-12-31T07:00:00", 10000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(guess_commute(c.sport, c.start, c.distance), c.commute);
    }
    // Through the store, a ride on a Saturday gets a stored 0, not NULL: the guess is written down
    // even when the answer is no.
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(store(conn, {entry(1, "2024-03-09 07:00:00", "road_biking", 9000)}).ok());
    EXPECT_EQ(column(conn, "garmin:1", "is_commute"), "0");
}

TEST(GarminStore, CountsAndNewest) {
    auto conn = testing::migrated_memory_db();
    insert_other(conn, "strava:1", "2020-01-01T00:00:00");
    // The total counts the whole table, but newest speaks for the batch: it is null here although
    // a row from 2020 exists.
    auto empty = store(conn, {});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(
        summary_json(empty.value()),
        R"({"fetched":0,"inserted":0,"updated":0,"stravaMerged":0,"totalInDb":1,"newest":null,"healthDays":0,"healthError":null,"skipped":[]})");

    // A fractional id, no id and something that is not an object: unusable entries still count as
    // fetched and do not fail the batch.
    auto rejected = store(conn, {Json{{"activityId", 1.5}}, Json{{"startTimeLocal", "x"}}, Json::array()});
    ASSERT_TRUE(rejected.ok());
    EXPECT_EQ(rejected.value().fetched, 3);
    EXPECT_EQ(rejected.value().inserted + rejected.value().updated, 0);
    EXPECT_FALSE(rejected.value().newest);

    // Entries 1 and 2 differ just in the trailing Z, and as text the longer start is greater than
    // its own prefix; that is the one expected as newest. The oldest usable entry comes last, so
    // taking the last one would be noticed. Entry 4 has no start and is skipped.
    auto mixed = store(conn, {entry(1, "2024-03-01 07:00:00"), entry(2, "2024-03-01 07:00:00Z"),
                              entry(3, "2024-02-01 07:00:00"), Json{{"activityId", 4}}});
    ASSERT_TRUE(mixed.ok());
    EXPECT_EQ(mixed.value().fetched, 4);
    EXPECT_EQ(mixed.value().inserted, 3);
    EXPECT_EQ(mixed.value().newest, "2024-03-01T07:00:00Z");
    // Three new rows and the one from 2020.
    EXPECT_EQ(mixed.value().total_in_db, 4);
}

TEST(GarminStore, TwinMergeWindowAndClosest) {
    auto conn = testing::migrated_memory_db();
    // Nine minutes after garmin:1, so inside the window. It carries the three columns that a merge
    // hands over.
    insert_other(conn, "strava:near", "2024-03-06T07:09:00", ", relative_effort, is_commute, tags_json",
                 ", 55, 1, '[\"commute\"]'");
    // Eleven minutes after garmin:2, just outside the window.
    insert_other(conn, "strava:far", "2024-03-07T07:11:00");
    // Lies between two candidates: garmin:4 starts two minutes before it and garmin:3 five minutes
    // after it.
    insert_other(conn, "strava:two", "2024-03-08T07:00:00", ", relative_effort", ", 7");
    // A start that cannot be read has no distance in time to anything, so this row must survive
    // the merge.
    insert_other(conn, "file:bad", "not a date");
    auto summary = store(
        conn, {entry(1, "2024-03-06 07:00:00", "running"), entry(2, "2024-03-07 07:00:00"),
               entry(3, "2024-03-08 07:05:00"), entry(4, "2024-03-08 06:58:00"), entry(5, "not a date")});
    ASSERT_TRUE(summary.ok()) << summary.error();
    EXPECT_EQ(summary.value().strava_merged, 2);
    // Four rows from elsewhere and four usable entries make eight; the two merged twins are
    // deleted, which leaves six.
    EXPECT_EQ(summary.value().total_in_db, 6);  // "not a date" is no start: that entry is skipped
    EXPECT_EQ(column(conn, "garmin:5", "id"), "<no row>");
    EXPECT_EQ(column(conn, "strava:near", "id"), "<no row>");
    EXPECT_EQ(column(conn, "garmin:1", "relative_effort"), "55.0");
    EXPECT_EQ(column(conn, "garmin:1", "is_commute"), "1");  // the twin's flag wins over the guess
    EXPECT_EQ(column(conn, "garmin:1", "tags_json"), "'[\"commute\"]'");
    EXPECT_EQ(column(conn, "strava:far", "id"), "'strava:far'");
    EXPECT_EQ(column(conn, "strava:two", "id"), "<no row>");
    EXPECT_EQ(column(conn, "garmin:4", "relative_effort"), "7.0");  // 2 minutes away beats 5
    EXPECT_EQ(column(conn, "garmin:3", "relative_effort"), "NULL");
    EXPECT_EQ(column(conn, "file:bad", "id"), "'file:bad'");
}

TEST(GarminStore, TwinMergeClaimsEachGarminOnceInTableOrder) {
    auto conn = testing::migrated_memory_db();
    // Stored before the others exist, so no merge happens yet and the later call with an empty
    // batch has to do it.
    ASSERT_TRUE(store(conn, {entry(1, "2024-03-06 07:00:00"), entry(2, "2024-03-06 07:08:00")}).ok());
    // A value that the Garmin row already has must survive the merge, while its empty columns are
    // filled from the twin.
    must_exec(conn, "UPDATE activity SET tags_json = '[\"mine\"]' WHERE id = 'garmin:1'");
    // Inserted in this order: the later row of the table comes second even though it starts earlier.
    insert_other(conn, "strava:b", "2024-03-06T07:01:00", ", tags_json, relative_effort",
                 ", '[\"theirs\"]', 10");
    // Just 30 seconds from garmin:1, closer than strava:b at one minute. Pairing by the smallest
    // gap overall would give garmin:1 to this row; going through the table in order gives it to
    // strava:b.
    insert_other(conn, "strava:a", "2024-03-06T07:00:30", ", relative_effort", ", 20");
    insert_other(conn, "strava:c", "2024-03-06T07:02:00");
    // An empty batch still merges, and over the whole table, not just over rows it wrote itself.
    auto summary = store(conn, {});
    ASSERT_TRUE(summary.ok());
    // b takes garmin:1 (closest); a then takes garmin:2 (7.5 min away); c finds nothing unclaimed.
    EXPECT_EQ(summary.value().strava_merged, 2);
    EXPECT_EQ(column(conn, "garmin:1", "relative_effort"), "10.0");
    EXPECT_EQ(column(conn, "garmin:1", "tags_json"), "'[\"mine\"]'");
    EXPECT_EQ(column(conn, "garmin:2", "relative_effort"), "20.0");
    EXPECT_EQ(column(conn, "strava:c", "id"), "'strava:c'");

    // Equally close on both sides: the earlier Garmin activity wins.
    auto tie = testing::migrated_memory_db();
    // Both are five minutes from the twin. The later one is stored first, so choosing by insertion
    // order would pick garmin:8 and fail the test.
    ASSERT_TRUE(store(tie, {entry(8, "2024-03-06 07:05:00"), entry(7, "2024-03-06 06:55:00")}).ok());
    insert_other(tie, "strava:t", "2024-03-06T07:00:00", ", relative_effort", ", 5");
    ASSERT_TRUE(store(tie, {}).ok());
    EXPECT_EQ(column(tie, "garmin:7", "relative_effort"), "5.0");
    EXPECT_EQ(column(tie, "garmin:8", "relative_effort"), "NULL");
}

// Only records of one sport family are one activity: a walk beside a run, or a ride beside a run, is
// another activity, and both stay.
TEST(GarminStore, TwinsAreOfOneSportFamily) {
    auto conn = testing::migrated_memory_db();
    insert_other(conn, "strava:run", "2024-03-06T07:00:00", ", relative_effort", ", 37");
    // The ride is marked as a commute, so a wrong merge into the run would show up in its flag.
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source, is_commute) VALUES "
                    "('strava:ride', '2024-03-07T08:10:00', 'Ride', 'commute', 'strava-export', 1), "
                    "('strava:trail', '2024-03-08T07:00:00', 'TrailRun', 'hills', 'strava-export', 0)");
    // The gaps are five, five and one minutes, all inside the window, so the sport alone decides
    // which pairs merge.
    auto summary = store(conn, {entry(1, "2024-03-06 07:05:00", "walking"),
                                entry(2, "2024-03-07 08:15:00", "running"),
                                entry(3, "2024-03-08 07:01:00", "running")});
    ASSERT_TRUE(summary.ok()) << summary.error();
    EXPECT_EQ(summary.value().strava_merged, 1);
    EXPECT_EQ(column(conn, "strava:run", "relative_effort"), "37.0");
    EXPECT_EQ(column(conn, "garmin:1", "relative_effort"), "NULL");
    EXPECT_EQ(column(conn, "strava:ride", "id"), "'strava:ride'");
    // This 0 is the guess for a run; the ride's 1 was not carried over.
    EXPECT_EQ(column(conn, "garmin:2", "is_commute"), "0");
    EXPECT_EQ(column(conn, "strava:trail", "id"), "<no row>");  // a trail run is a run

    // Sports other than runs and rides are one family: the two sources name them apart.
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES "
                    "('file:row', '2024-03-09T07:00:00', 'Workout', 'rowing', 'file')");
    // Rowing and Workout share no name, yet at two minutes apart they merge as members of the
    // remaining family.
    ASSERT_TRUE(store(conn, {entry(4, "2024-03-09 07:02:00", "indoor_rowing")}).ok());
    EXPECT_EQ(column(conn, "file:row", "id"), "<no row>");
}

TEST(GarminStore, TwinWindowEndsAtExactlyTenMinutes) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(store(conn, {entry(1, "2024-03-06 07:00:00"), entry(2, "2024-03-07 07:00:00")}).ok());
    // Exactly ten minutes after garmin:1, which still counts.
    insert_other(conn, "strava:at", "2024-03-06T07:10:00");
    // One millisecond more than ten minutes before garmin:2, so fractions of a second count too.
    // The two rows also check the window on both sides of a start.
    insert_other(conn, "strava:past", "2024-03-07T06:49:59.999");
    auto summary = store(conn, {});
    ASSERT_TRUE(summary.ok());
    EXPECT_EQ(summary.value().strava_merged, 1);
    EXPECT_EQ(column(conn, "strava:at", "id"), "<no row>");
    EXPECT_EQ(column(conn, "strava:past", "id"), "'strava:past'");
}

TEST(GarminStore, FailureRollsBackTheWholeBatch) {
    auto conn = testing::migrated_memory_db();
    insert_other(conn, "strava:1", "2024-03-06T07:01:00");
    // The trigger refuses the third entry, when the first two have already been written. strava:1
    // is one minute from garmin:1 and would have merged in a batch that succeeded.
    must_exec(conn,
              "CREATE TRIGGER refuse BEFORE INSERT ON activity WHEN NEW.id = 'garmin:3' "
              "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
    auto summary = store(conn, {entry(1, "2024-03-06 07:00:00"), entry(2, "2024-03-07 07:00:00"),
                                entry(3, "2024-03-08 07:00:00")});
    ASSERT_FALSE(summary.ok());
    // The trigger's own text reaches the caller unchanged.
    EXPECT_EQ(summary.error(), "refused by test");
    // The one row left is strava:1; garmin:1 and garmin:2 went with the failed batch.
    EXPECT_EQ(db::count_activities(conn).value(), 1);
    EXPECT_EQ(column(conn, "strava:1", "id"), "'strava:1'");
}

}  // namespace
}  // namespace paceloom::garmin
