// The settings map: text keys to text values in table `setting`. The page owns almost every key; the
// store gives no value a meaning.
//
//   const SettingEntry reference[] = {{"ref_distance", "10K"}, {"ref_time_s", "2520"}};
//   set_settings(conn, reference);   // both stored, or neither
#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::db {

using Settings = std::unordered_map<std::string, std::string>;

// One key and the value it is to hold, as the page sends it: {"key": text, "value": text}.
struct SettingEntry {
    std::string key;
    std::string value;

    static Result<SettingEntry> from_json(const json::Json& value);

    bool operator==(const SettingEntry&) const = default;
};

Result<Settings> get_settings(sqlite::Connection& conn);
// Inserts the key or replaces its value.
Status set_setting(sqlite::Connection& conn, const std::string& key, const std::string& value);
// Keys that only mean something together (a reference result's distance, time and date) are written in
// one transaction: the first write the database refuses rolls back those before it and answers its error.
Status set_settings(sqlite::Connection& conn, std::span<const SettingEntry> entries);

}  // namespace paceloom::db
