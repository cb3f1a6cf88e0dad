// Daily health: one record per calendar date of the recovery measures Garmin reports (resting heart rate,
// HRV, sleep, Body Battery, stress). Garmin's three health answers are merged per date, upserted into table
// `daily_health` without erasing stored values, and read back for the page.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::garmin {

struct DailyHealth {
    std::string date;
    std::optional<double> resting_hr;
    std::optional<double> hrv_night;
    std::optional<double> hrv_weekly;
    std::optional<std::string> hrv_status;
    std::optional<double> hrv_low;
    std::optional<double> hrv_high;
    std::optional<double> sleep_s;
    std::optional<double> sleep_score;
    std::optional<double> body_battery_max;
    std::optional<double> body_battery_min;
    std::optional<double> stress_avg;

    bool operator==(const DailyHealth&) const = default;
};

// What a day's measures can be; a value beyond them is a damaged one, stored as missing. The page holds
// older rows to the same bounds (ui/engine/recovery/healthBounds.ts; a test holds them equal).
inline constexpr double kMinRestingHrBpm = 20;
inline constexpr double kMaxRestingHrBpm = 250;
inline constexpr double kMinHrvMs = 1;
inline constexpr double kMaxHrvMs = 500;
inline constexpr double kMinSleepS = 1;
inline constexpr double kMaxSleepS = 86'400;
// Sleep score, Body Battery and stress level are all on Garmin's 0–100 scale.
inline constexpr double kMaxHealthScore = 100;

using HealthDays = std::map<std::string, DailyHealth>;

// The record of `date` in the map, created with only its date when missing.
DailyHealth& day(HealthDays& days, const std::string& date);

// One record per `calendarDate`, in date order: HRV entries first, then daily summaries, then sleep.
std::vector<DailyHealth> merge_health(const std::vector<json::Json>& hrv,
                                      const std::vector<json::Json>& summaries,
                                      const std::vector<json::Json>& sleep);

// Upserts every record in one transaction (a value absent now never erases a stored one); answers how many
// records were written.
Result<std::int64_t> store_health(sqlite::Connection& conn, const std::vector<DailyHealth>& days);

// The stored records with a date not before `from` (compared as text), in date order; a row that cannot
// be read is nothing in its place.
Result<std::vector<std::optional<DailyHealth>>> list_health(sqlite::Connection& conn, std::string_view from);

// The page's form: twelve camelCase keys, absent values as null; a list is a JSON array of them, with null
// for a record that could not be read.
std::string health_json(const std::vector<std::optional<DailyHealth>>& days);

}  // namespace paceloom::garmin
