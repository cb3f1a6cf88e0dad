#include "lib/store_commands.h"

#include "db/activities.h"
#include "db/activity_metrics.h"
#include "db/settings.h"

namespace paceloom::lib {

Result<json::Json> get_settings(AppState& state) {
    return with_db(state, [](sqlite::Connection& conn) -> Result<json::Json> {
        auto settings = db::get_settings(conn);
        if (!settings.ok()) return settings.failure();
        json::Json object = json::Json::object();
        for (const auto& [key, value] : settings.value()) object[key] = value;
        return object;
    });
}

Status set_setting(AppState& state, const std::string& key, const std::string& value) {
    return with_db(state, [&](sqlite::Connection& conn) { return db::set_setting(conn, key, value); });
}

Result<JsonText> list_activities(AppState& state) {
    return with_db(state, [&state](sqlite::Connection& conn) -> Result<JsonText> {
        if (auto early = state.early_list.take(conn.total_changes())) return JsonText{std::move(*early)};
        auto text = db::list_activities_json(conn);
        if (!text.ok()) return text.failure();
        return JsonText{std::move(text).value()};
    });
}

void read_activities_ahead(AppState& state) {
    (void)with_db(state, [&state](sqlite::Connection& conn) -> Status {
        auto text = db::list_activities_json(conn);
        if (text.ok()) state.early_list.keep(std::move(text).value(), conn.total_changes());
        return {};
    });
}

Result<JsonText> list_activity_metrics(AppState& state) {
    return with_db(state, [](sqlite::Connection& conn) -> Result<JsonText> {
        auto rows = db::list_activity_metrics(conn);
        if (!rows.ok()) return rows.failure();
        return JsonText{db::metrics_json(rows.value())};
    });
}

Status save_activity_metrics(AppState& state, const std::string& activity_id, std::int64_t version,
                             const std::string& json) {
    // The text is checked before the lock is taken: a refused save never waits for the database.
    auto checked = db::check_metrics_json(json);
    if (!checked.ok()) return checked;
    return with_db(state, [&](sqlite::Connection& conn) {
        return db::save_activity_metrics(conn, activity_id, version, json);
    });
}

}  // namespace paceloom::lib
