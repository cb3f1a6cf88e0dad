// Ignored findings: the ids of the check results the user chose to ignore, per plan (table
// ignored_finding).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"

namespace paceloom::training_db {

// The plan's ignored finding ids in ascending byte order; a row that cannot be read is nothing in its place.
Result<std::vector<std::optional<std::string>>> list_ignored(sqlite::Connection& conn, std::int64_t plan_id);
// Marks or unmarks the id; marking twice keeps the first marking, unmarking an unmarked id is no error.
Status set_ignored(sqlite::Connection& conn, std::int64_t plan_id, std::string_view finding_id,
                   bool ignored);

}  // namespace paceloom::training_db
