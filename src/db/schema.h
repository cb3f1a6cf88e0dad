// Opening the database file and bringing it to the current schema; emptying it for "reset all data".
#pragma once

#include <string>

#include "common/result.h"
#include "db/sqlite.h"

namespace paceloom::db {

inline constexpr int kSchemaVersion = 11;

// A value that every write of user data moves to a new random one, by triggers: equal values mean an
// unchanged store, within this file and across copies of it. It fits a JSON number exactly. The activity
// metrics do not move it: they are the page's own measurements of files that came with a write that did,
// and the page keeps a first screen only once it has measured what it is missing.
Result<std::int64_t> store_generation(sqlite::Connection& conn);

// Opens (creating when missing) and migrates the database at `path`.
Result<sqlite::Connection> open(const std::string& path);

// Runs every migration above the file's `PRAGMA user_version`; a file of a newer schema is left alone.
Status migrate(sqlite::Connection& conn);

// Empties every table of user data in one transaction; plan rows stay with a commute volume of 0. Works on
// a full disk too (see schema.cpp), and gives the freed space back to the file system when it can.
Status reset_all(sqlite::Connection& conn);

}  // namespace paceloom::db
