// Databases for tests: a migrated in-memory store, or a real file in a temporary directory.
#pragma once

#include <filesystem>
#include <string>

#include "db/schema.h"
#include "db/sqlite.h"

namespace paceloom::testing {

// An in-memory database at the current schema; fails the test when it cannot be made.
sqlite::Connection migrated_memory_db();

// Runs SQL that must succeed (fixture rows, deliberate corruption).
void must_exec(sqlite::Connection& conn, const std::string& sql);

std::string read_text_file(const std::filesystem::path& path);

}  // namespace paceloom::testing
