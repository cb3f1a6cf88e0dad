#include "lib/garmin_commands.h"

#include <cstdlib>

#include "common/calendar.h"
#include "db/settings.h"
#include "garmin/file_fetch.h"
#include "garmin/health.h"
#include "garmin/key.h"
#include "garmin/origin.h"
#include "garmin/sync.h"

namespace paceloom::lib {

namespace {

// Real-window test builds may name a stand-in server in $PACELOOM_E2E_GARMIN_ORIGIN; the client speaks plain
// http to a loopback host and port only, so the variable cannot send a key elsewhere in the clear.
const char* garmin_origin() {
#ifdef PACELOOM_E2E
    const char* origin = std::getenv("PACELOOM_E2E_GARMIN_ORIGIN");
    if (origin != nullptr && *origin != '\0') return origin;
#endif
    return garmin::kGarminOrigin;
}

}  // namespace

Result<JsonText> garmin_status(AppState& state) {
    // The lookup may copy a legacy key file: it runs before the lock is taken.
    const auto key = garmin::load_key(state.data_dir);
    return with_db(state, [&](sqlite::Connection& conn) -> Result<JsonText> {
        auto settings = db::get_settings(conn);
        if (!settings.ok()) return settings.failure();
        return JsonText{garmin::status_json(garmin::make_status(key, settings.value()))};
    });
}

Status garmin_set_key(AppState& state, const std::string& key) {
    return garmin::set_key(state.data_dir, key, garmin_origin());
}

Status garmin_clear_key(AppState& state) { return garmin::clear_key(state.data_dir); }

Result<JsonText> garmin_sync(AppState& state, bool full, const std::string& today) {
    auto summary = garmin::sync(state.sync_lock, state.db,
                                garmin::SyncRequest{state.data_dir, garmin_origin(), full, today});
    if (!summary.ok()) return summary.failure();
    return JsonText{garmin::summary_json(summary.value())};
}

Result<JsonText> garmin_files_status(AppState& state, const std::string& today) {
    // A date that is no date is answered before the database lock is taken, whatever state that lock is in.
    if (auto checked = calendar::minus_days(today, 0); !checked.ok()) return checked.failure();
    return with_db(state, [&](sqlite::Connection& conn) -> Result<JsonText> {
        auto status = garmin::files_status(conn, state.data_dir, today);
        if (!status.ok()) return status.failure();
        return JsonText{garmin::files_status_json(status.value())};
    });
}

Result<JsonText> garmin_fetch_files(AppState& state, const std::string& today, std::uint64_t max) {
    garmin::FetchRequest request{state.data_dir, garmin_origin(), today, max};
    auto summary = garmin::fetch_files(state.sync_lock, state.db, request);
    if (!summary.ok()) return summary.failure();
    return JsonText{garmin::fetch_summary_json(summary.value())};
}

Result<JsonText> list_health(AppState& state, const std::string& from) {
    return with_db(state, [&](sqlite::Connection& conn) -> Result<JsonText> {
        auto days = garmin::list_health(conn, from);
        if (!days.ok()) return days.failure();
        return JsonText{garmin::health_json(days.value())};
    });
}

}  // namespace paceloom::lib
