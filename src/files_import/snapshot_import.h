// Importing a JSON Lines snapshot of activity rows: every line that reads as an ActivityRow is upserted
// by id under the caller's source label, in one transaction, with no duplicate search and no files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::db {

struct ImportSummary {
    std::int64_t read = 0;
    std::int64_t inserted = 0;
    std::int64_t updated = 0;
    std::int64_t invalid = 0;
    // "line {n}: {reason}" of the first ten lines that did not read.
    std::vector<std::string> errors;
    std::int64_t total_in_db = 0;

    // Keys read, inserted, updated, invalid, errors, total_in_db (snake_case, unlike the file import).
    json::Json to_json() const;
};

// Blank lines are skipped but still numbered. A database error rolls the whole import back.
Result<ImportSummary> import_jsonl(sqlite::Connection& conn, std::string_view text, std::string_view source);

}  // namespace paceloom::db

namespace paceloom::files_import {

inline constexpr std::string_view kSnapshotSource = "strava_mcp_snapshot";

// The whole snapshot file as UTF-8 text, without a size limit; "Cannot read {path}: {error}".
Result<std::string> read_snapshot(const std::string& path);

}  // namespace paceloom::files_import
