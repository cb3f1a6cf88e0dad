// Storing one downloaded batch of Garmin activities: every entry mapped and upserted (keeping the commute
// flag, tags and relative effort a row already has), a commute guess for rows new to the store, and the
// merge of other-source twins into the Garmin activity they record, all in one transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::garmin {

// The answer of a sync; the activity store fills all but the two health members.
struct SyncSummary {
    std::int64_t fetched = 0;
    std::int64_t inserted = 0;
    std::int64_t updated = 0;
    std::int64_t strava_merged = 0;
    std::int64_t total_in_db = 0;
    std::optional<std::string> newest;
    std::int64_t health_days = 0;
    std::optional<std::string> health_error;
    // Why each entry of the list that could not be stored was left out, in the list's order.
    std::vector<std::string> skipped;

    bool operator==(const SyncSummary&) const = default;
};

// {"fetched",…,"healthError","skipped"}: all nine keys always, in this order.
std::string summary_json(const SyncSummary& summary);

// Writes the batch; a failing database step rolls the whole batch back and answers SQLite's message.
Result<SyncSummary> store(sqlite::Connection& conn, const std::vector<json::Json>& entries);

// Folds each activity of another source into the closest unclaimed Garmin activity starting within 600 s
// and deletes it; answers the number of twins merged. Runs inside the caller's transaction.
Result<std::int64_t> merge_strava(sqlite::Connection& conn);

// A new plain "Ride" of at most 16.5 km on a weekday is taken for a commute.
bool guess_commute(const std::string& sport_type, const std::string& start_local,
                   const std::optional<double>& distance_m);

}  // namespace paceloom::garmin
