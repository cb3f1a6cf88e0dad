/*
 * Turns one entry of Garmin's activity list into a row for the activity table, or into the reason
 * it cannot be one. The id is settled first because later refusals name the entry by it, then the
 * start time, then the remaining fields, and db::check_plausible judges the filled row last. Type
 * keys go through a fixed table on the way in, while sport_family groups sport types already
 * stored, so that rows of different sources can be compared.
 */
#include "garmin/mapping.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "common/calendar.h"
#include "garmin/json_fields.h"

namespace paceloom::garmin {

namespace {

struct TypeName {
    std::string_view key;
    std::string_view sport;
};

// Searched from the top for an exact, case-sensitive match. The choice of sport has effects beyond
// the label: "gravel_cycling" becomes "Ride" and so can be guessed a commute, while
// "indoor_cycling" becomes "VirtualRide" and cannot.
constexpr TypeName kSportTypes[] = {
    {"running", "Run"},
    {"track_running", "Run"},
    {"street_running", "Run"},
    {"indoor_running", "Run"},
    {"treadmill_running", "Run"},
    {"trail_running", "TrailRun"},
    {"virtual_run", "VirtualRun"},
    {"cycling", "Ride"},
    {"road_biking", "Ride"},
    {"gravel_cycling", "Ride"},
    {"e_bike_fitness", "Ride"},
    {"cyclocross", "Ride"},
    {"recumbent_cycling", "Ride"},
    {"bmx", "Ride"},
    {"mountain_biking", "MountainBikeRide"},
    {"e_bike_mountain", "MountainBikeRide"},
    {"downhill_biking", "MountainBikeRide"},
    {"virtual_ride", "VirtualRide"},
    {"indoor_cycling", "VirtualRide"},
    {"lap_swimming", "Swim"},
    {"open_water_swimming", "Swim"},
    {"walking", "Walk"},
    {"casual_walking", "Walk"},
    {"speed_walking", "Walk"},
    {"hiking", "Hike"},
    {"rowing", "Rowing"},
    {"rowing_v2", "Rowing"},
    {"indoor_rowing", "Rowing"},
    {"kayaking", "Kayaking"},
    {"kayaking_v2", "Kayaking"},
    {"boating", "Sail"},
    {"boating_v2", "Sail"},
    {"yoga", "Yoga"},
    {"hiit", "HighIntensityIntervalTraining"},
    {"strength_training", "WeightTraining"},
};

// Decided on Garmin's own key: indoor rowing maps to Rowing but is not a trainer session.
constexpr std::array<std::string_view, 5> kTrainerKeys = {"virtual_run", "virtual_ride", "indoor_cycling",
                                                          "indoor_running", "treadmill_running"};

// A JSON integer that fits a signed 64-bit value, or a text; a number written with a point or an exponent
// is no id even when whole.
std::optional<std::string> activity_id(const json::Json& entry) {
    const json::Json* id = value_at(entry, {"activityId"});
    if (id == nullptr) return std::nullopt;
    if (id->is_string()) return id->get<std::string>();
    // Tested before the signed case because is_number_integer also holds for unsigned numbers:
    // 9223372036854775808, one above the signed maximum, would otherwise be read as a negative id.
    if (id->is_number_unsigned()) {
        const auto value = id->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return std::to_string(value);
    }
    if (id->is_number_integer()) return std::to_string(id->get<std::int64_t>());
    return std::nullopt;
}

// The first of the keys that holds a number.
std::optional<double> first_number(const json::Json& entry, std::string_view first, std::string_view second) {
    // The test is for presence, not for a non-zero value: a "movingDuration" of 0 is kept and does
    // not fall back to "duration".
    if (auto value = number_at(entry, {first})) return value;
    return number_at(entry, {second});
}

// Seconds per zone, in zone order and five long whenever there is a result. One zone present is
// enough, and the others then count as 0: only "hrTimeInZone_2" at 300 gives 0, 300, 0, 0, 0. With
// no zone at all the answer is empty, which keeps "not measured" apart from five zeros.
std::optional<std::vector<double>> hr_zones(const json::Json& entry) {
    constexpr std::array<std::string_view, 5> kZoneKeys = {
        "hrTimeInZone_1", "hrTimeInZone_2", "hrTimeInZone_3", "hrTimeInZone_4", "hrTimeInZone_5"};
    std::vector<double> zones;
    bool any = false;
    for (auto key : kZoneKeys) {
        auto seconds = number_at(entry, {key});
        any = any || seconds.has_value();
        zones.push_back(seconds.value_or(0.0));
    }
    if (!any) return std::nullopt;
    return zones;
}

// A strap that sent nothing gives a heart rate of 0 (or less), which no heart beats: it is no reading.
std::optional<double> heart_rate(const json::Json& entry, std::string_view key) {
    auto bpm = number_at(entry, {key});
    if (bpm && *bpm <= 0) return std::nullopt;
    return bpm;
}

}  // namespace

// Expects stored sport types, not Garmin's keys: "road_biking" would come out as "other". The
// lists hold names the table above does not produce, such as "GravelRide", because merge_strava
// also passes in rows of other sources.
std::string_view sport_family(std::string_view sport_type) {
    constexpr std::string_view kRuns[] = {"Run", "TrailRun", "VirtualRun"};
    constexpr std::string_view kRides[] = {"Ride",       "VirtualRide", "MountainBikeRide", "GravelRide",
                                           "Velomobile", "EBikeRide",   "EMountainBikeRide"};
    if (std::find(std::begin(kRuns), std::end(kRuns), sport_type) != std::end(kRuns)) return "run";
    if (std::find(std::begin(kRides), std::end(kRides), sport_type) != std::end(kRides)) return "ride";
    return "other";
}

std::string sport_type(std::string_view type_key) {
    for (const auto& [key, sport] : kSportTypes) {
        if (key == type_key) return std::string(sport);
    }
    return std::string(type_key);
}

Result<db::ActivityRow> map_activity(const json::Json& entry) {
    auto id = activity_id(entry);
    if (!id) return Error{"an activity without a usable id"};
    auto start = text_at(entry, {"startTimeLocal"});
    // Anything else would be stored as a start that no date reading understands, or one the page cannot
    // place in its calendar.
    if (start) std::replace(start->begin(), start->end(), ' ', 'T');
    // The check on start comes first, as it guards the dereference. "2024-05-01 07:30:00" arrives
    // here as "2024-05-01T07:30:00".
    if (!start || !calendar::is_stored_date_time(*start)) {
        return Error{fmt::format("activity {}: no start date and time from 1900 to 2099", *id)};
    }
    const auto type_key = text_at(entry, {"activityType", "typeKey"});

    db::ActivityRow row;
    // The prefix keeps Garmin ids apart from those of other sources. The result must stay the same
    // from sync to sync, since the upsert recognises a stored activity by it: 123 is "garmin:123"
    // each time.
    row.id = "garmin:" + *id;
    row.start_local = std::move(*start);
    // An entry without a type key is stored as "other", which the table does not hold and so
    // passes through unchanged.
    row.sport_type = sport_type(type_key.value_or("other"));
    row.name = text_at(entry, {"activityName"}).value_or("Activity");
    row.distance_m = number_at(entry, {"distance"});
    row.moving_time_s = first_number(entry, "movingDuration", "duration");
    row.elapsed_time_s = first_number(entry, "elapsedDuration", "duration");
    row.elevation_gain_m = number_at(entry, {"elevationGain"});
    row.avg_speed_mps = number_at(entry, {"averageSpeed"});
    row.max_speed_mps = number_at(entry, {"maxSpeed"});
    // One column carries two units: steps per minute when the running value is present, otherwise
    // revolutions per minute.
    row.avg_cadence =
        first_number(entry, "averageRunningCadenceInStepsPerMinute", "averageBikingCadenceInRevPerMinute");
    row.calories = number_at(entry, {"calories"});
    // A missing type key gives false here, not an unknown value.
    row.is_trainer =
        type_key && std::find(kTrainerKeys.begin(), kTrainerKeys.end(), *type_key) != kTrainerKeys.end();
    row.training_load = number_at(entry, {"activityTrainingLoad"});
    row.avg_hr = heart_rate(entry, "averageHR");
    row.max_hr = heart_rate(entry, "maxHR");
    row.hr_zones_s = hr_zones(entry);
    // The upsert in store.cpp writes its own literal 'garmin' and does not bind this field, so a
    // change here alone would not reach the table.
    row.source = "garmin";
    // A summary no activity holds would turn every load computed from it into nonsense.
    if (auto plausible = db::check_plausible(row); !plausible.ok()) {
        return Error{fmt::format("activity {}: {}", *id, plausible.error())};
    }
    return row;
}

}  // namespace paceloom::garmin
