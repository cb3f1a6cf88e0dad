// reset_all_data: the page's "start over". Removes the stored activity files and the saved Garmin key and
// empties the database, holding the sync lock and then `db` throughout so no sync or command runs in
// between.
#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"
#include "lib/app_state.h"

namespace paceloom::lib {

inline constexpr std::string_view kResetDuringSync =
    "A Garmin sync or file download is running. Start over once it has finished.";

// Refuses at once while a Garmin sync or file fetch runs; otherwise removes the activity files, the key and the database's
// content in this order, each step even when one before it failed, and answers the first failure.
Status reset_all_data(AppState& state);

// Removes the directory of stored activity files with everything in it. A symbolic link in its place is
// removed itself, never followed; anything else in its place (a plain file) is left alone and is an error.
// Nothing there is no error.
Status remove_activity_files(const std::filesystem::path& data_dir);

}  // namespace paceloom::lib
