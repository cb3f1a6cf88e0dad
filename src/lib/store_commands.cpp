#include "lib/store_commands.h"

#include "db/activities.h"
#include "db/activity_metrics.h"
#include "db/settings.h"

namespace paceloom::lib {

Result<json::Json> get_settings(AppState& state) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    auto settings = db::get_settings(*conn.value());
    if (!settings.ok()) return settings.failure();
    json::Json object = json::Json::object();
    for (const auto& [key, value] : settings.value()) object[key] = value;
    return object;
}

Status set_setting(AppState& state, const std::string& key, const std::string& value) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    return db::set_setting(*conn.value(), key, value);
}

Result<JsonText> list_activities(AppState& state) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    auto rows = db::list_activities(*conn.value());
    if (!rows.ok()) return rows.failure();
    return JsonText{db::activities_json(rows.value())};
}

Result<JsonText> list_activity_metrics(AppState& state) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    auto rows = db::list_activity_metrics(*conn.value());
    if (!rows.ok()) return rows.failure();
    return JsonText{db::metrics_json(rows.value())};
}

Status save_activity_metrics(AppState& state, const std::string& activity_id, std::int64_t version,
                             const std::string& json) {
    auto checked = db::check_metrics_json(json);
    if (!checked.ok()) return checked;
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    return db::save_activity_metrics(*conn.value(), activity_id, version, json);
}

}  // namespace paceloom::lib
