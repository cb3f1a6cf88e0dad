// Opening the database file and bringing it to the current schema; emptying it for "reset all data".
#pragma once

#include <string>

#include "common/result.h"
#include "db/sqlite.h"

namespace paceloom::db {

inline constexpr int kSchemaVersion = 12;

// Opens (creating when missing) and migrates the database at `path`; one SQLite could open for reading
// only is refused.
Result<sqlite::Connection> open(const std::string& path);

// Runs every migration above the file's `PRAGMA user_version`; a file of a newer schema is left alone.
Status migrate(sqlite::Connection& conn);

// Empties every table of user data in one transaction; plan rows stay with a commute volume of 0. Works on
// a full disk too (see schema.cpp), and gives the freed space back to the file system when it can.
Status reset_all(sqlite::Connection& conn);

}  // namespace paceloom::db
