/*
 * Turns Garmin's three lists of JSON entries into one record per calendar date, stores the records
 * in SQLite and writes stored ones back out as JSON. merge_health passes each list through
 * merge_list, which finds or creates the record of a date and lets the list's own take function
 * fill its fields. store_health then upserts the records through one prepared statement inside a
 * transaction; list_health and health_json are the way back. The upsert and the SELECT name their
 * columns in one order, which upsert_day and read_day follow by number, so a new measure needs the
 * same position in all four.
 */
#include "garmin/health.h"

#include "common/calendar.h"
#include "garmin/json_fields.h"
#include "json/writer.h"

namespace paceloom::garmin {

namespace {

// The value when it lies within [low, high]; beyond, it is a damaged value, taken as missing.
std::optional<double> within(std::optional<double> value, double low, double high) {
    // Both bounds are inclusive: for 20 to 250, 20 stays and 19.9 becomes missing. A NaN fails the
    // comparisons and becomes missing too.
    return value && *value >= low && *value <= high ? value : std::nullopt;
}

std::optional<double> hrv_at(const json::Json& entry, std::initializer_list<std::string_view> path) {
    return within(number_at(entry, path), kMinHrvMs, kMaxHrvMs);
}

// Zero is a valid score, unlike in the HRV range, which starts at 1.
std::optional<double> score_at(const json::Json& entry, std::initializer_list<std::string_view> path) {
    return within(number_at(entry, path), 0, kMaxHealthScore);
}

// Assigns all five HRV fields even when the entry lacks them, so the last HRV entry of a date
// replaces an earlier one as a whole. The status is taken as any text, with no list of known
// values.
void take_hrv(DailyHealth& day, const json::Json& entry) {
    day.hrv_night = hrv_at(entry, {"lastNightAvg"});
    day.hrv_weekly = hrv_at(entry, {"weeklyAvg"});
    day.hrv_status = text_at(entry, {"status"});
    day.hrv_low = hrv_at(entry, {"baseline", "balancedLow"});
    day.hrv_high = hrv_at(entry, {"baseline", "balancedUpper"});
}

// Fills only fields that the other two take functions leave alone, so the three lists cannot
// overwrite each other.
void take_summary(DailyHealth& day, const json::Json& entry) {
    day.resting_hr =
        within(number_at(entry, {"heartRate", "restingValue"}), kMinRestingHrBpm, kMaxRestingHrBpm);
    day.body_battery_max = score_at(entry, {"bodyBattery", "maxValue"});
    day.body_battery_min = score_at(entry, {"bodyBattery", "minValue"});
    // Garmin marks a day without a stress measure with a negative level.
    day.stress_avg = score_at(entry, {"stress", "avgLevel"});
}

void take_sleep(DailyHealth& day, const json::Json& entry) {
    // A night of no sleep at all is no measure either.
    day.sleep_s = within(number_at(entry, {"sleepTimeSeconds"}), kMinSleepS, kMaxSleepS);
    day.sleep_score = score_at(entry, {"sleepScores", "overall", "value"});
}

template <class Take>
void merge_list(HealthDays& days, const std::vector<json::Json>& entries, Take take) {
    for (const auto& entry : entries) {
        // A day the page cannot place in its calendar is never stored.
        auto date = text_at(entry, {"calendarDate"});
        // The date is checked first because day() creates the record as a side effect. An entry
        // with a good date but no usable measure still leaves a record holding only its date.
        if (date && calendar::is_stored_date(*date)) take(day(days, *date), entry);
    }
}

// The key is written without escaping, so it must be a plain literal with no quotes or
// backslashes.
void append_key(std::string& out, std::string_view key) {
    out.push_back('"');
    out.append(key);
    out += "\":";
}

// The comma comes first, so this cannot write the first member of an object.
void append_optional(std::string& out, std::string_view key, const std::optional<double>& value) {
    out.push_back(',');
    append_key(out, key);
    if (value)
        json::append_number(out, *value);
    else
        out += "null";
}

// The date leads, without a comma, and opens the object for the members that follow. Missing
// measures are written as null, so the set of keys is the same for each day.
void append_day(std::string& out, const DailyHealth& d) {
    out.push_back('{');
    append_key(out, "date");
    json::append_string(out, d.date);
    append_optional(out, "restingHr", d.resting_hr);
    append_optional(out, "hrvNight", d.hrv_night);
    append_optional(out, "hrvWeekly", d.hrv_weekly);
    out.push_back(',');
    append_key(out, "hrvStatus");
    if (d.hrv_status)
        json::append_string(out, *d.hrv_status);
    else
        out += "null";
    append_optional(out, "hrvLow", d.hrv_low);
    append_optional(out, "hrvHigh", d.hrv_high);
    append_optional(out, "sleepS", d.sleep_s);
    append_optional(out, "sleepScore", d.sleep_score);
    append_optional(out, "bodyBatteryMax", d.body_battery_max);
    append_optional(out, "bodyBatteryMin", d.body_battery_min);
    append_optional(out, "stressAvg", d.stress_avg);
    out.push_back('}');
}

// `excluded` is the incoming row: with 52 stored for resting_hr, an incoming NULL keeps 52 and an
// incoming 50 replaces it. An upsert therefore cannot clear a measure. The conflict clause needs a
// unique constraint on date, and updated_at is set here only when a row already exists.
constexpr std::string_view kUpsert =
    "INSERT INTO daily_health (date, resting_hr, hrv_night, hrv_weekly, hrv_status, hrv_low, hrv_high, "
    "sleep_s, sleep_score, body_battery_max, body_battery_min, stress_avg) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
    "ON CONFLICT(date) DO UPDATE SET "
    "resting_hr = COALESCE(excluded.resting_hr, resting_hr), "
    "hrv_night = COALESCE(excluded.hrv_night, hrv_night), "
    "hrv_weekly = COALESCE(excluded.hrv_weekly, hrv_weekly), "
    "hrv_status = COALESCE(excluded.hrv_status, hrv_status), "
    "hrv_low = COALESCE(excluded.hrv_low, hrv_low), "
    "hrv_high = COALESCE(excluded.hrv_high, hrv_high), "
    "sleep_s = COALESCE(excluded.sleep_s, sleep_s), "
    "sleep_score = COALESCE(excluded.sleep_score, sleep_score), "
    "body_battery_max = COALESCE(excluded.body_battery_max, body_battery_max), "
    "body_battery_min = COALESCE(excluded.body_battery_min, body_battery_min), "
    "stress_avg = COALESCE(excluded.stress_avg, stress_avg), "
    "updated_at = datetime('now')";

// The statement is reused for day after day, so it is reset before new values are bound. All
// twelve parameters are bound each time, absent ones included, so nothing of the previous day
// carries over.
Status upsert_day(sqlite::Statement& st, const DailyHealth& d) {
    auto reset = st.reset();
    if (!reset.ok()) return reset;
    st.bind(1, std::string_view(d.date))
        .bind(2, d.resting_hr)
        .bind(3, d.hrv_night)
        .bind(4, d.hrv_weekly)
        .bind(5, d.hrv_status)
        .bind(6, d.hrv_low)
        .bind(7, d.hrv_high)
        .bind(8, d.sleep_s)
        .bind(9, d.sleep_score)
        .bind(10, d.body_battery_max)
        .bind(11, d.body_battery_min)
        .bind(12, d.stress_avg);
    return st.run();
}

// Columns count from 0 but bound parameters from 1: resting_hr is column 1 here and parameter 2 in
// upsert_day. Errors are checked once, after the last column.
Result<DailyHealth> read_day(const sqlite::Statement& st) {
    DailyHealth d;
    FirstError first;
    first.take(st.text(0), d.date);
    first.take(st.optional_real(1), d.resting_hr);
    first.take(st.optional_real(2), d.hrv_night);
    first.take(st.optional_real(3), d.hrv_weekly);
    first.take(st.optional_text(4), d.hrv_status);
    first.take(st.optional_real(5), d.hrv_low);
    first.take(st.optional_real(6), d.hrv_high);
    first.take(st.optional_real(7), d.sleep_s);
    first.take(st.optional_real(8), d.sleep_score);
    first.take(st.optional_real(9), d.body_battery_max);
    first.take(st.optional_real(10), d.body_battery_min);
    first.take(st.optional_real(11), d.stress_avg);
    if (first.failed()) return first.error();
    return d;
}

}  // namespace

// An existing record is returned untouched. The reference stays valid while other dates are added,
// since std::map does not move its elements.
DailyHealth& day(HealthDays& days, const std::string& date) {
    auto [it, inserted] = days.try_emplace(date);
    if (inserted) it->second.date = date;
    return it->second;
}

std::vector<DailyHealth> merge_health(const std::vector<json::Json>& hrv,
                                      const std::vector<json::Json>& summaries,
                                      const std::vector<json::Json>& sleep) {
    HealthDays days;
    merge_list(days, hrv, take_hrv);
    merge_list(days, summaries, take_summary);
    merge_list(days, sleep, take_sleep);
    std::vector<DailyHealth> out;
    out.reserve(days.size());
    // The map iterates in key order, which gives the date order of the result. Its records are
    // moved out, so it must not be read afterwards.
    for (auto& [date, record] : days) out.push_back(std::move(record));
    return out;
}

// Any failure returns before the commit. An empty list still begins and commits a transaction and
// answers 0.
Result<std::int64_t> store_health(sqlite::Connection& conn, const std::vector<DailyHealth>& days) {
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    auto stmt = conn.prepare(kUpsert);
    if (!stmt.ok()) return stmt.failure();
    for (const auto& d : days) {
        auto written = upsert_day(stmt.value(), d);
        if (!written.ok()) return written.failure();
    }
    auto committed = tx.value().commit();
    if (!committed.ok()) return committed.failure();
    return static_cast<std::int64_t>(days.size());
}

Result<std::vector<std::optional<DailyHealth>>> list_health(sqlite::Connection& conn, std::string_view from) {
    auto stmt = conn.prepare(
        "SELECT date, resting_hr, hrv_night, hrv_weekly, hrv_status, hrv_low, hrv_high, sleep_s, "
        "sleep_score, body_battery_max, body_battery_min, stress_avg "
        "FROM daily_health WHERE date >= ?1 ORDER BY date");
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    st.bind(1, from);
    return st.collect_readable(read_day);
}

// An empty list gives "[]"; a readable record followed by an unreadable one gives "[{...},null]".
std::string health_json(const std::vector<std::optional<DailyHealth>>& days) {
    std::string out = "[";
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i > 0) out.push_back(',');
        if (days[i]) append_day(out, *days[i]);
        else out += "null";
    }
    out.push_back(']');
    return out;
}

}  // namespace paceloom::garmin
