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

Status set_settings(AppState& state, const std::vector<db::SettingEntry>& settings) {
    return with_db(state, [&](sqlite::Connection& conn) { return db::set_settings(conn, settings); });
}

namespace {

Result<StoreVersion> store_version(sqlite::Connection& conn) {
    auto others = conn.data_version();
    if (!others.ok()) return others.failure();
    return StoreVersion{conn.total_changes(), others.value()};
}

// The list from the kept text while the store has not changed since it was written; otherwise read anew,
// written in ASCII and kept, so that neither the rows nor that pass are written again for an unchanged store.
Result<json::AsciiJson> current_list(AppState& state, sqlite::Connection& conn) {
    auto version = store_version(conn);
    if (!version.ok()) return version.failure();
    if (auto kept = state.kept_list.text_at(version.value())) return std::move(*kept);
    auto text = db::list_activities_json(conn);
    if (!text.ok()) return text.failure();
    json::AsciiJson list(std::move(text).value());
    state.kept_list.keep(list, version.value());
    return list;
}

}  // namespace

Result<json::AsciiJson> list_activities(AppState& state) {
    return with_db(state, [&state](sqlite::Connection& conn) { return current_list(state, conn); });
}

void read_activities_ahead(AppState& state) {
    (void)with_db(state, [&state](sqlite::Connection& conn) { return current_list(state, conn); });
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
