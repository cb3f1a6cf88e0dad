// reset_all_data: the page's "start over". Empties the database, removes the saved Garmin key and the
// stored activity files, holding the sync lock and then `db` throughout so no sync or command runs in
// between.
#pragma once

#include <filesystem>

#include "common/result.h"
#include "lib/app_state.h"

namespace paceloom::lib {

// Waits for a running Garmin sync or file fetch; stops at the first failing step without undoing the
// steps before it.
Status reset_all_data(AppState& state);

// Removes the directory of stored activity files with everything in it. A symbolic link in its place is
// removed itself, never followed; anything else in its place (a plain file) is left alone and is an error.
// Nothing there is no error.
Status remove_activity_files(const std::filesystem::path& data_dir);

}  // namespace paceloom::lib
