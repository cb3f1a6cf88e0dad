// Per-activity metrics that the page computed, kept as opaque JSON text with the page's format version so
// they need not be computed again on the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"

namespace paceloom::db {

struct StoredMetrics {
    std::string activity_id;
    std::int64_t version = 0;
    std::string json;  // exactly the text the page saved

    // {"activityId":…,"version":…,"json":"<the text as a JSON string>"}
    void append_json(std::string& out) const;
};

std::string metrics_json(const std::vector<StoredMetrics>& rows);

Result<std::vector<StoredMetrics>> list_activity_metrics(sqlite::Connection& conn);
// Inserts or replaces the activity's row; the text is stored as received.
Status save_activity_metrics(sqlite::Connection& conn, const std::string& activity_id,
                             std::int64_t version, const std::string& json);

// The page must hand over one JSON value; refused as "metrics are not JSON: <reader's message>".
Status check_metrics_json(const std::string& json);

}  // namespace paceloom::db
