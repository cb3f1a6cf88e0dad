// Start-up of the native core: the setup hook that the shell calls once, on the main thread, before the
// page loads and so before any command can arrive.
#pragma once

#include "common/result.h"
#include "lib/app.h"

namespace paceloom::lib {

inline constexpr const char* kDatabaseFile = "paceloom.sqlite3";

// Creates the data directory with its missing parents, opens and migrates the database in it and
// registers AppState. The first failing step ends the hook with its error; nothing is registered then.
Status setup_hook(App& app);

}  // namespace paceloom::lib
