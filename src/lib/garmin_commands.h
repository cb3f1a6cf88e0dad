// The Garmin commands of the page: the key (status, check and save, removal), the sync and the
// activity-file download under the sync lock, the files status, and the daily-health list. Each reaches
// Garmin at this build's origin.
#pragma once

#include <cstdint>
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
// Counts under the database lock only; it does not wait for a running fetch.
Result<JsonText> garmin_files_status(AppState& state, const std::string& today);
// Under the sync lock, like the sync; the database lock only while the missing files are listed.
Result<JsonText> garmin_fetch_files(AppState& state, const std::string& today, std::uint64_t max);
Result<JsonText> list_health(AppState& state, const std::string& from);

}  // namespace paceloom::lib
