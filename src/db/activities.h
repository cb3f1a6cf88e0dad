// ActivityRow: one completed activity as stored in table `activity` and exchanged with the page
// (snake_case keys), with the list and count queries and its JSON reader and writer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::db {

struct ActivityRow {
    std::string id;
    std::string start_local;
    std::string sport_type;
    std::string name;
    std::optional<double> distance_m;
    std::optional<double> moving_time_s;
    std::optional<double> elapsed_time_s;
    std::optional<double> elevation_gain_m;
    std::optional<double> avg_speed_mps;
    std::optional<double> max_speed_mps;
    std::optional<double> avg_cadence;
    std::optional<double> relative_effort;
    std::optional<double> calories;
    std::optional<bool> is_commute;
    std::optional<bool> is_trainer;
    std::optional<std::vector<std::string>> tags;
    std::optional<double> training_load;
    std::optional<double> avg_hr;
    std::optional<double> max_hr;
    std::optional<std::vector<double>> hr_zones_s;
    std::optional<std::string> source;

    // The record's 21 keys in field order; the array form holds the fields at these positions.
    static const std::array<std::string_view, 21> kFields;

    // Compact JSON: keys 1-16 always (absent as null), training_load..source only when present.
    void append_json(std::string& out) const;
    std::string to_json() const;
    // From one JSON text (object or 21-element array); refuses a known key given twice.
    static Result<ActivityRow> from_json_text(std::string_view text);
    static Result<ActivityRow> from_json(const json::Json& value);

    bool operator==(const ActivityRow&) const = default;
};

// The widest values one recorded activity can hold, whatever its sport. A multi-day ultra event recorded
// as one activity stays well inside them; a value beyond them (or below zero) was made by damaged bytes
// or a broken device, and would turn every load and total computed from it into nonsense.
inline constexpr double kMaxActivityDistanceM = 10'000'000;
inline constexpr double kMaxActivityTimeS = 30 * 86'400;
inline constexpr double kMaxActivityClimbM = 100'000;
inline constexpr double kMaxActivitySpeedMps = 100;
// Effort and load grow with the hours: a day of racing stays under these per-day figures on either scale,
// so an ultra of the longest time still fits, and one row can never outweigh years of training.
inline constexpr double kMaxActivityEffort = 2'000 * 30;
inline constexpr double kMaxActivityTrainingLoad = 6'000 * 30;
inline constexpr double kMaxActivityCalories = 20'000 * 30;
// No human heart beats faster; a higher reading is a strap's noise.
inline constexpr double kMaxHeartRateBpm = 250;
// Steps or pedal turns a minute, whichever its source counts: no runner or rider keeps up more.
inline constexpr double kMaxCadencePerMinute = 300;

// The first value of the row that no recorded activity holds (distance, moving and elapsed time, climb,
// average speed, also as distance over moving time, maximum speed, average cadence, relative effort,
// training load, heart rates, calories, the time in each heart-rate zone), as "moving time −447940370 s is
// outside 0 – 2592000 s"; every way a row gets into the store refuses such a row.
Status check_plausible(const ActivityRow& row);

// A JSON array of the rows, in list order: the answer of `list_activities`.
std::string activities_json(const std::vector<ActivityRow>& rows);

// Every stored activity, ordered by start_local. A row holding a value of the wrong storage type (a BLOB
// where a text belongs, a text where a number does) is left out: one damaged row never hides the others.
Result<std::vector<ActivityRow>> list_activities(sqlite::Connection& conn);
// The answer of `list_activities` written straight from the rows: the text, and the failure, of
// activities_json() of list_activities(), without the records in between, except that a row left out is
// written as null in its place, so that the page can say that some rows could not be read.
Result<std::string> list_activities_json(sqlite::Connection& conn);
Result<std::int64_t> count_activities(sqlite::Connection& conn);
// The id of every stored row, whatever its storage type (read as text).
Result<std::unordered_set<std::string>> activity_ids(sqlite::Connection& conn);

// A flag as its INTEGER column value: 1, 0 or NULL.
std::optional<std::int64_t> flag_column(const std::optional<bool>& value);

// Binds ?1..?16 to the row's columns id .. tags_json, in table order, for the writers' upserts.
void bind_leading_columns(sqlite::Statement& st, const ActivityRow& row);

// The tags_json / hr_zones_json text of a list, and back. An unreadable stored text reads as absent.
std::string tags_to_column(const std::vector<std::string>& tags);
std::string zones_to_column(const std::vector<double>& zones);
std::optional<std::vector<std::string>> tags_from_column(const std::optional<std::string>& text);
std::optional<std::vector<double>> zones_from_column(const std::optional<std::string>& text);

}  // namespace paceloom::db
