// The Garmin commands of the page: the key (status, check and save, removal), the sync under the sync
// lock, and the daily-health list. Each reaches Garmin at this build's origin.
#pragma once

#include <string>

#include "common/result.h"
#include "lib/app_state.h"
#include "lib/command_row.h"

namespace paceloom::lib {

// The key lookup (which may import the legacy key) runs before the database lock is taken.
Result<JsonText> garmin_status(AppState& state);
Status garmin_set_key(AppState& state, const std::string& key);
// Takes no lock: it works even while a sync runs.
Status garmin_clear_key(AppState& state);
Result<JsonText> garmin_sync(AppState& state, bool full, const std::string& today);
Result<JsonText> list_health(AppState& state, const std::string& from);

}  // namespace paceloom::lib
