#include "lib/garmin_commands.h"

#include "db/settings.h"
#include "garmin/health.h"
#include "garmin/key.h"
#include "garmin/origin.h"
#include "garmin/sync.h"

namespace paceloom::lib {

Result<JsonText> garmin_status(AppState& state) {
    const auto key = garmin::load_key(state.data_dir);
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    auto settings = db::get_settings(*conn.value());
    if (!settings.ok()) return settings.failure();
    return JsonText{garmin::status_json(garmin::make_status(key, settings.value()))};
}

Status garmin_set_key(AppState& state, const std::string& key) {
    return garmin::set_key(state.data_dir, key, garmin::kGarminOrigin);
}

Status garmin_clear_key(AppState& state) { return garmin::clear_key(state.data_dir); }

Result<JsonText> garmin_sync(AppState& state, bool full, const std::string& today) {
    auto summary = garmin::sync(state.sync_lock, state.db,
                                garmin::SyncRequest{state.data_dir, garmin::kGarminOrigin, full, today});
    if (!summary.ok()) return summary.failure();
    return JsonText{garmin::summary_json(summary.value())};
}

Result<JsonText> list_health(AppState& state, const std::string& from) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    auto days = garmin::list_health(*conn.value(), from);
    if (!days.ok()) return days.failure();
    return JsonText{garmin::health_json(days.value())};
}

}  // namespace paceloom::lib
