// Garmin activity-list entries as rows: ids, start times, fallbacks, sport types, trainer flags, zones.
#include "garmin/mapping.h"

#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace paceloom::garmin {
namespace {

using json::Json;

Result<db::ActivityRow> map_text(const std::string& text) { return map_activity(Json::parse(text)); }

// An entry with an id and a start, and the given members besides.
Result<db::ActivityRow> map_with(std::string_view fields) {
    // Doubled braces are how fmt writes a literal brace; the lone {} takes the fields. The
    // template puts a comma before it, so fields must hold at least one member and end without a
    // comma: "duration": 100 closes the object properly, an empty text would not.
    return map_text(fmt::format(R"({{"activityId": 1, "startTimeLocal": "2024-03-01 07:00:00", {}}})", fields));
}

// Sources that compete for one column carry different numbers, so the row shows which was read:
// 3000 and 3100.5 beside a duration of 3200, and a cadence of 170 beside 90. The whole row is
// compared at the end, which also catches a column the mapper filled without being asked to.
TEST(GarminMapping, FullEntry) {
    auto row = map_text(R"({
        "activityId": 12345678901, "startTimeLocal": "2024-03-01 07:15:00", "activityName": "Morning Run",
        "activityType": {"typeKey": "treadmill_running"}, "distance": 10000.5, "movingDuration": 3000,
        "elapsedDuration": 3100.5, "duration": 3200, "elevationGain": 12, "averageSpeed": 3.3, "maxSpeed": 4.1,
        "averageRunningCadenceInStepsPerMinute": 170, "averageBikingCadenceInRevPerMinute": 90,
        "calories": 650, "activityTrainingLoad": 88.5, "averageHR": 150, "maxHR": 175,
        "hrTimeInZone_1": 60, "hrTimeInZone_2": 600.5, "hrTimeInZone_5": 10, "extra": true})");
    ASSERT_TRUE(row.ok()) << row.error();
    // Columns not assigned below, such as relative_effort, keep their defaults, and the mapped row
    // must leave them so too.
    db::ActivityRow expected;
    expected.id = "garmin:12345678901";
    expected.start_local = "2024-03-01T07:15:00";
    expected.sport_type = "Run";
    expected.name = "Morning Run";
    expected.distance_m = 10000.5;
    expected.moving_time_s = 3000;
    expected.elapsed_time_s = 3100.5;
    expected.elevation_gain_m = 12;
    expected.avg_speed_mps = 3.3;
    expected.max_speed_mps = 4.1;
    expected.avg_cadence = 170;
    expected.calories = 650;
    // No member of the entry says trainer; the flag comes from the type key treadmill_running.
    expected.is_trainer = true;
    expected.training_load = 88.5;
    expected.avg_hr = 150;
    expected.max_hr = 175;
    // The place in the list is the zone number less one. Zones 3 and 4 were not sent and become 0,
    // so that zone 5's 10 seconds stay in the fifth place.
    expected.hr_zones_s = std::vector<double>{60, 600.5, 0, 0, 10};
    expected.source = "garmin";
    EXPECT_EQ(row.value(), expected);
}

TEST(GarminMapping, Ids) {
    // An id of nullopt means that the entry must be refused.
    struct Case {
        const char* entry;
        std::optional<std::string> id;
    };
    // An integer id must fit a signed 64-bit number: 9223372036854775807 passes and one more does
    // not. 42.0 and 4e2 have whole values but are written as floating-point numbers, so they are
    // refused rather than rounded into an id. A text id is taken as it stands, space included.
    const Case cases[] = {
        {R"({"activityId": 42})", "garmin:42"},
        {R"({"activityId": -7})", "garmin:-7"},
        {R"({"activityId": 9223372036854775807})", "garmin:9223372036854775807"},
        {R"({"activityId": 9223372036854775808})", std::nullopt},
        {R"({"activityId": 42.0})", std::nullopt},
        {R"({"activityId": 4e2})", std::nullopt},
        {R"({"activityId": "abc 1"})", "garmin:abc 1"},
        {R"({"activityId": null})", std::nullopt},
        {R"({"activityId": true})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        auto entry = Json::parse(c.entry);
        // A good start is added to each case, which leaves the id as the one thing that can make
        // the mapping fail.
        entry["startTimeLocal"] = "2024-03-01 07:00:00";
        auto row = map_activity(entry);
        // This must be an ASSERT: the branches below read the value or the error, and then rely on
        // the row being the kind the case expects.
        ASSERT_EQ(row.ok(), c.id.has_value());
        if (row.ok()) {
            EXPECT_EQ(row.value().id, *c.id);
        } else {
            // With no id there is nothing to name the entry by, so this reason is general, unlike
            // the "activity 1: ..." reasons of the later tests.
            EXPECT_EQ(row.error(), "an activity without a usable id");
        }
    }
}

// The start must read as a date and time once its spaces are "T"s; anything else skips the entry.
TEST(GarminMapping, StartTimeMustBeADateAndTime) {
    struct Case {
        // A text value carries its own quotes here, which lets the table also hold a bare number
        // such as 20240301.
        const char* start;  // JSON text of startTimeLocal, or nullptr for a missing key
        std::optional<std::string> stored;
    };
    // Accepted starts keep their fraction, zone suffix or missing seconds, and just the space
    // changes. Refusals include dates that have the right shape but do not exist: 2024-02-29
    // passes as a leap day while 2023-02-29 fails, as do month 13, hour 24 and minute 60. A point
    // without digits, a sign in the year and a leading space fail on shape.
    const Case cases[] = {
        {R"("2024-03-01 07:00:00")", "2024-03-01T07:00:00"},
        {R"("2024-03-01 07:00:00.5")", "2024-03-01T07:00:00.5"},
        {R"("2024-03-01T07:00:00Z")", "2024-03-01T07:00:00Z"},
        {R"("2024-03-01 07:00:00+01:00")", "2024-03-01T07:00:00+01:00"},
        {R"("2024-02-29 23:59")", "2024-02-29T23:59"},
        {nullptr, std::nullopt},
        {"20240301", std::nullopt},
        {R"("not a date")", std::nullopt},
        {R"("2024-03-01 07:00 x")", std::nullopt},
        {R"("2024-03-01")", std::nullopt},
        {R"("2023-02-29 07:00:00")", std::nullopt},
        {R"("2024-13-01 07:00:00")", std::nullopt},
        {R"("2024-03-01 24:00:00")", std::nullopt},
        {R"("2024-03-01 07:60:00")", std::nullopt},
        {R"("2024-03-01 07:00:00.")", std::nullopt},
        {R"("+024-03-01 07:00:00")", std::nullopt},
        {R"(" 2024-03-01 07:00:00")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start ? c.start : "missing");
        // The comma belongs to the inserted member, so a case without a start leaves
        // {"activityId": 1}, which is still valid JSON.
        const std::string start = c.start ? std::string(R"(, "startTimeLocal": )") + c.start : "";
        const auto row = map_text(R"({"activityId": 1)" + start + "}");
        ASSERT_EQ(row.ok(), c.stored.has_value());
        if (row.ok()) {
            EXPECT_EQ(row.value().start_local, *c.stored);
        } else {
            // A missing key, a number and an impossible date all end in the same reason.
            EXPECT_EQ(row.error(), "activity 1: no start date and time from 1900 to 2099");
        }
    }
}

// The shared text ends in a comma inside an open object, and each set of fields brings the closing
// brace. One impossible value refuses the whole entry; the column is not just left empty.
TEST(GarminMapping, AnEntryWithAValueNoActivityHoldsIsNoRow) {
    const std::string start = R"({"activityId": 1, "startTimeLocal": "2024-03-01 07:00:00", )";
    EXPECT_TRUE(map_text(start + R"("distance": 10000, "duration": 3000, "elevationGain": 100000})").ok());
    // A 30-day ultra's load and heart rates are an athlete's.
    EXPECT_TRUE(map_text(start + R"("duration": 2592000, "activityTrainingLoad": 150000, "averageHR": 110, )"
                                 R"("maxHR": 190, "calories": 400000})")
                    .ok());
    // Most cases break the limit of a single value, such as 301 just above the cadence limit of
    // 300. The pair of 7851000 m in 1800 s stands for a speed worked out from two values: about
    // 4362 m/s.
    for (const char* fields : {R"("distance": -1})", R"("movingDuration": -447940370})",
                               R"("elapsedDuration": 1.1e9})", R"("elevationGain": 2605000})",
                               R"("averageSpeed": 139000})", R"("distance": 7851000, "duration": 1800})",
                               R"("activityTrainingLoad": 1e9})", R"("averageHR": 900})", R"("maxHR": 900})",
                               R"("calories": -5})", R"("maxSpeed": 4755})", R"("hrTimeInZone_1": 1e9})",
                               R"("hrTimeInZone_4": -1})", R"("averageRunningCadenceInStepsPerMinute": 1e9})",
                               R"("averageBikingCadenceInRevPerMinute": 301})"}) {
        SCOPED_TRACE(fields);
        EXPECT_FALSE(map_text(start + fields).ok());
    }
    // The reason names the entry and the value, for the sync to say what it left out.
    EXPECT_EQ(map_text(start + R"("averageHR": 900})").error(),
              "activity 1: average heart rate 900 bpm is outside 0 \u2013 250 bpm");
    // The reason speaks of average cadence, whether the running or the biking member supplied it,
    // and prints 1e9 in full digits.
    EXPECT_EQ(map_text(start + R"("averageRunningCadenceInStepsPerMinute": 1e9})").error(),
              "activity 1: average cadence 1000000000 per minute is outside 0 \u2013 300 per minute");
}

TEST(GarminMapping, Fallbacks) {
    struct Case {
        const char* name;
        const char* fields;
        std::optional<double> moving, elapsed, cadence;
    };
    // Moving and elapsed time fall back to duration independently: an elapsed 120 beside a
    // duration of 100 gives moving 100 and elapsed 120. A 0 is a value and blocks the fallback,
    // for times and cadence alike, while the text "90" counts as not sent.
    const Case cases[] = {
        {"duration only", R"("duration": 100)", 100, 100, std::nullopt},
        {"moving 0 wins", R"("movingDuration": 0, "duration": 100)", 0, 100, std::nullopt},
        {"elapsed wins", R"("elapsedDuration": 120, "duration": 100)", 100, 120, std::nullopt},
        {"text counts absent", R"("movingDuration": "90", "duration": 100)", 100, 100, std::nullopt},
        {"biking cadence", R"("averageBikingCadenceInRevPerMinute": 85)", std::nullopt, std::nullopt, 85},
        {"running cadence wins",
         R"("averageRunningCadenceInStepsPerMinute": 0, "averageBikingCadenceInRevPerMinute": 85)",
         std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = map_with(c.fields);
        ASSERT_TRUE(row.ok()) << row.error();
        // Comparing optionals checks presence as well as the number, so a 0 where nothing is
        // expected would fail.
        EXPECT_EQ(row.value().moving_time_s, c.moving);
        EXPECT_EQ(row.value().elapsed_time_s, c.elapsed);
        EXPECT_EQ(row.value().avg_cadence, c.cadence);
    }
}

// A strap that sent nothing reads 0 on Garmin's side; the row has no heart rate then, as a file's has none.
TEST(GarminMapping, AHeartRateOfZeroOrLessIsNone) {
    struct Case {
        const char* fields;
        std::optional<double> avg, max;
    };
    // Average and maximum are judged apart: -3 drops the average while 171 stays. A heart rate
    // below zero therefore does not refuse the entry, as a negative distance does. 0.5 is kept
    // because it is above zero, and 250 because the upper limit is included.
    const Case cases[] = {
        {R"("averageHR": 0, "maxHR": 0)", std::nullopt, std::nullopt},
        {R"("averageHR": -3, "maxHR": 171)", std::nullopt, 171},
        {R"("averageHR": 148, "maxHR": 0.0)", 148, std::nullopt},
        {R"("averageHR": 0.5, "maxHR": 250)", 0.5, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        auto row = map_with(c.fields);
        ASSERT_TRUE(row.ok()) << row.error();
        EXPECT_EQ(row.value().avg_hr, c.avg);
        EXPECT_EQ(row.value().max_hr, c.max);
    }
}

TEST(GarminMapping, SportTypesAndTrainer) {
    struct Case {
        const char* type;  // the activityType value as JSON
        const char* sport;
        bool trainer;
    };
    // The trainer flag follows the type key and not the sport, since Run appears with both values,
    // and indoor_rowing shows that "indoor" in the key is not enough. Keys are matched with their
    // case, so "Running" is unknown and, like pickleball and the empty key, passes through
    // unchanged. A key that is not text, or a type that is not an object, becomes "other".
    const Case cases[] = {
        {R"({"typeKey":"running"})", "Run", false},
        {R"({"typeKey":"indoor_running"})", "Run", true},
        {R"({"typeKey":"treadmill_running"})", "Run", true},
        {R"({"typeKey":"trail_running"})", "TrailRun", false},
        {R"({"typeKey":"virtual_run"})", "VirtualRun", true},
        {R"({"typeKey":"gravel_cycling"})", "Ride", false},
        {R"({"typeKey":"downhill_biking"})", "MountainBikeRide", false},
        {R"({"typeKey":"indoor_cycling"})", "VirtualRide", true},
        {R"({"typeKey":"virtual_ride"})", "VirtualRide", true},
        {R"({"typeKey":"open_water_swimming"})", "Swim", false},
        {R"({"typeKey":"speed_walking"})", "Walk", false},
        {R"({"typeKey":"hiking"})", "Hike", false},
        {R"({"typeKey":"indoor_rowing"})", "Rowing", false},
        {R"({"typeKey":"kayaking_v2"})", "Kayaking", false},
        {R"({"typeKey":"boating"})", "Sail", false},
        {R"({"typeKey":"yoga"})", "Yoga", false},
        {R"({"typeKey":"hiit"})", "HighIntensityIntervalTraining", false},
        {R"({"typeKey":"strength_training"})", "WeightTraining", false},
        {R"({"typeKey":"Running"})", "Running", false},
        {R"({"typeKey":"pickleball"})", "pickleball", false},
        {R"({"typeKey":""})", "", false},
        {R"({"typeKey":5})", "other", false},
        {R"("running")", "other", false},
        {"null", "other", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The type is pasted in as raw JSON, so it can be an object, a plain text or null.
        auto row = map_text(
            std::string(R"({"activityId": 1, "startTimeLocal": "2024-03-01 07:00:00", "activityType": )") +
            c.type + "}");
        ASSERT_TRUE(row.ok()) << row.error();
        EXPECT_EQ(row.value().sport_type, c.sport);
        EXPECT_EQ(row.value().is_trainer, c.trainer);
    }
}

TEST(GarminMapping, NameZonesAndNeverSetFields) {
    // The fields bring their own leading comma, so an empty text gives the smallest entry that
    // still maps.
    auto base = [](const std::string& fields) {
        return map_text(R"({"activityId": 1, "startTimeLocal": "2024-03-01 07:00:00")" + fields + "}");
    };
    // The default name replaces a missing, null or numeric one. An empty text is still a name and
    // stays empty.
    EXPECT_EQ(base("").value().name, "Activity");
    EXPECT_EQ(base(R"(, "activityName": null)").value().name, "Activity");
    EXPECT_EQ(base(R"(, "activityName": 7)").value().name, "Activity");
    EXPECT_EQ(base(R"(, "activityName": "")").value().name, "");
    // One usable zone is enough for a list of five with zeros around it. Text and null count as
    // not sent, and with no usable zone there is no list at all, which keeps "no data" apart from
    // five zeros.
    EXPECT_EQ(base(R"(, "hrTimeInZone_3": 42.5)").value().hr_zones_s, (std::vector<double>{0, 0, 42.5, 0, 0}));
    EXPECT_FALSE(base(R"(, "hrTimeInZone_1": "5", "hrTimeInZone_2": null)").value().hr_zones_s);
    EXPECT_FALSE(base("").value().hr_zones_s);
    // These members resemble columns of the row but must not reach it: effort, commute and tags
    // stay unset, and the source remains garmin whatever the entry claims.
    auto row = base(R"(, "relativeEffort": 5, "isCommute": true, "tags": ["x"], "source": "strava")");
    EXPECT_FALSE(row.value().relative_effort);
    EXPECT_FALSE(row.value().is_commute);
    EXPECT_FALSE(row.value().tags);
    EXPECT_EQ(row.value().source, "garmin");
    EXPECT_EQ(row.value().is_trainer, false);
}

}  // namespace
}  // namespace paceloom::garmin
