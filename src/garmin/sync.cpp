/*
 * Runs one sync from key to summary: activities are downloaded and stored first, then health days.
 * The downloads happen between the with_db calls, not inside them, so the database is not held
 * during network traffic. Two settings steer the next run: garmin_last_sync shortens the activity
 * window and garmin_health_since the health window.
 */
#include "garmin/sync.h"

#include "common/calendar.h"
#include "db/settings.h"
#include "garmin/client.h"
#include "garmin/health.h"
#include "garmin/key.h"

namespace paceloom::garmin {

namespace {

constexpr std::int64_t kFirstSyncDays = 731;
constexpr std::int64_t kLaterSyncDays = 14;

// Only the key's presence counts, not its value. The callback can return just a Status, so the
// answer leaves through a captured local.
Result<bool> setting_stored(const WithDb& with_db, const std::string& key) {
    bool stored = false;
    auto read = with_db([&](sqlite::Connection& conn) -> Status {
        auto settings = db::get_settings(conn);
        if (!settings.ok()) return settings.failure();
        stored = settings.value().contains(key);
        return {};
    });
    if (!read.ok()) return read.failure();
    return stored;
}

// The activity store and its settings under one lock; answers whether `garmin_health_since` is stored.
Result<bool> store_activities(const WithDb& with_db, const SyncRequest& request,
                              const std::vector<json::Json>& activities, SyncSummary& summary) {
    bool health_since_stored = false;
    auto stored = with_db([&](sqlite::Connection& conn) -> Status {
        // store commits its own transaction, so garmin_last_sync is written only once the batch is
        // in the table.
        auto result = store(conn, activities);
        if (!result.ok()) return result.failure();
        summary = std::move(result).value();
        auto last = db::set_setting(conn, "garmin_last_sync", request.today);
        if (!last.ok()) return last;
        if (request.full) {
            auto full = db::set_setting(conn, "garmin_full_sync", request.today);
            if (!full.ok()) return full;
        }
        auto settings = db::get_settings(conn);
        if (!settings.ok()) return settings.failure();
        health_since_stored = settings.value().contains("garmin_health_since");
        return {};
    });
    if (!stored.ok()) return stored.failure();
    return health_since_stored;
}

Status store_health_days(const WithDb& with_db, const std::vector<DailyHealth>& days,
                         const std::optional<std::string>& first_health_window, SyncSummary& summary) {
    return with_db([&](sqlite::Connection& conn) -> Status {
        auto written = store_health(conn, days);
        if (!written.ok()) return written.failure();
        summary.health_days = written.value();
        // Set only after the days were written; a failed write leaves the long window due again.
        if (first_health_window) return db::set_setting(conn, "garmin_health_since", *first_health_window);
        return {};
    });
}

}  // namespace

Result<SyncSummary> run_sync(const SyncRequest& request, const WithDb& with_db) {
    auto client = connect_with_saved_key(request.data_dir, request.origin);
    if (!client.ok()) return client.failure();
    // Must be read before store_activities, which sets this very key; afterwards even a first sync
    // would look like a later one.
    auto synced_before = setting_stored(with_db, "garmin_last_sync");
    if (!synced_before.ok()) return synced_before.failure();

    // Stays empty for a full sync, which asks for activities without a first day.
    std::optional<std::string> first_day;
    if (!request.full) {
        auto start =
            calendar::minus_days(request.today, synced_before.value() ? kLaterSyncDays : kFirstSyncDays);
        if (!start.ok()) return start.failure();
        first_day = std::move(start).value();
    }
    auto activities = client.value().activities(first_day, request.today);
    if (!activities.ok()) return activities.failure();

    SyncSummary summary;
    auto health_since = store_activities(with_db, request, activities.value(), summary);
    if (!health_since.ok()) return health_since.failure();

    // Until one health download has been stored, every sync asks for the long window again.
    const bool long_health = request.full || !health_since.value();
    // The two windows can differ: if the first sync stored activities but its health download
    // failed, the next one asks for 14 days of activities and 731 of health.
    auto health_first = calendar::minus_days(request.today, long_health ? kFirstSyncDays : kLaterSyncDays);
    if (!health_first.ok()) return health_first.failure();
    auto days = client.value().health(health_first.value(), request.today);
    // A failed health download does not fail the sync, since the activities are already stored;
    // the reason travels in the summary.
    if (!days.ok()) {
        summary.health_error = days.error();
        return summary;
    }
    // Filled only while the setting is absent, so a later full sync does not overwrite the
    // recorded day.
    std::optional<std::string> record_since;
    if (!health_since.value()) record_since = health_first.value();
    auto stored = store_health_days(with_db, days.value(), record_since, summary);
    if (!stored.ok()) return stored.failure();
    return summary;
}

}  // namespace paceloom::garmin
