// The settings map: text keys to text values in table `setting`. The page owns almost every key; the
// store gives no value a meaning.
#pragma once

#include <string>
#include <unordered_map>

#include "common/result.h"
#include "db/sqlite.h"

namespace paceloom::db {

using Settings = std::unordered_map<std::string, std::string>;

Result<Settings> get_settings(sqlite::Connection& conn);
// Inserts the key or replaces its value.
Status set_setting(sqlite::Connection& conn, const std::string& key, const std::string& value);

}  // namespace paceloom::db
