/*
 * Keeps one metrics text per activity in table activity_metrics and writes the rows out as a JSON
 * array. The text stays opaque: check_metrics_json only tests that it parses, and
 * save_activity_metrics does not call it, so callers must check first.
 */
#include "db/activity_metrics.h"

#include <fmt/format.h>

#include "json/record.h"
#include "json/writer.h"

namespace paceloom::db {

void StoredMetrics::append_json(std::string& out) const {
    out += "{\"activityId\":";
    json::append_string(out, activity_id);
    out += fmt::format(",\"version\":{},\"json\":", version);
    // Written as an escaped string, not nested JSON: {"a":1} goes out as "{\"a\":1}", so the
    // reader parses it a second time.
    json::append_string(out, json);
    out.push_back('}');
}

std::string metrics_json(const std::vector<StoredMetrics>& rows) {
    std::string out = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out.push_back(',');
        rows[i].append_json(out);
    }
    out.push_back(']');
    return out;
}

Result<std::vector<StoredMetrics>> list_activity_metrics(sqlite::Connection& conn) {
    // Without ORDER BY the row order is unspecified; the column reads below count from 0 in this
    // SELECT's order.
    auto stmt = conn.prepare("SELECT activity_id, version, json FROM activity_metrics");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().collect([](const sqlite::Statement& st) -> Result<StoredMetrics> {
        StoredMetrics row;
        FirstError first;
        first.take(st.text(0), row.activity_id);
        first.take(st.integer(1), row.version);
        first.take(st.text(2), row.json);
        if (first.failed()) return first.error();
        return row;
    });
}

Status save_activity_metrics(sqlite::Connection& conn, const std::string& activity_id,
                             std::int64_t version, const std::string& json) {
    // The column default fills computed_at only on insert, so the conflict branch must set it to
    // keep the time current.
    auto stmt = conn.prepare(
        "INSERT INTO activity_metrics (activity_id, version, json) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(activity_id) DO UPDATE SET version = excluded.version, json = excluded.json, "
        "computed_at = datetime('now')");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value()
        .bind(1, std::string_view(activity_id))
        .bind(2, version)
        .bind(3, std::string_view(json))
        .run();
}

Status check_metrics_json(const std::string& json) {
    auto parsed = json::parse(json);
    if (!parsed.ok()) return Error{fmt::format("metrics are not JSON: {}", parsed.error())};
    return {};
}

}  // namespace paceloom::db
