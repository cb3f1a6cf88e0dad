// The commands that read or change the local store with one operation each: take `db`, run the
// operation, answer its value or error text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "db/settings.h"
#include "json/ascii_json.h"
#include "json/record.h"
#include "lib/app_state.h"
#include "lib/command_row.h"

namespace paceloom::lib {

Result<json::Json> get_settings(AppState& state);
Status set_setting(AppState& state, const std::string& key, const std::string& value);
// Every entry stored, in order, in one transaction, or none of them.
Status set_settings(AppState& state, const std::vector<db::SettingEntry>& settings);
// The answer shares the kept list (see KeptList).
Result<json::AsciiJson> list_activities(AppState& state);
// Reads the activity list for the first list_activities to answer from (see KeptList); a failed read keeps
// nothing, and that request reads, and reports, for itself.
void read_activities_ahead(AppState& state);
Result<JsonText> list_activity_metrics(AppState& state);
// The text must be one JSON value; it is checked before the lock is taken and stored as received.
Status save_activity_metrics(AppState& state, const std::string& activity_id, std::int64_t version,
                             const std::string& json);

}  // namespace paceloom::lib
