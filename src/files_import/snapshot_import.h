// Importing a JSON Lines snapshot of activity rows: every line that reads as an ActivityRow is upserted
// by id under the caller's source label, in one transaction, with no duplicate search and no files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "db/activities.h"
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

// The lines of a snapshot read as rows, before anything is stored: reading grows with the file, so it
// happens without the database lock.
struct SnapshotRows {
    std::int64_t read = 0;
    std::int64_t invalid = 0;
    std::vector<std::string> errors;  // as in ImportSummary
    std::vector<ActivityRow> rows;    // in line order
};

// Blank lines are skipped but still numbered.
SnapshotRows read_jsonl(std::string_view text);

// Upserts the rows under `source` in one transaction; a database error rolls the whole import back.
Result<ImportSummary> store_jsonl(sqlite::Connection& conn, const SnapshotRows& lines, std::string_view source);

// read_jsonl, then store_jsonl.
Result<ImportSummary> import_jsonl(sqlite::Connection& conn, std::string_view text, std::string_view source);

}  // namespace paceloom::db

namespace paceloom::files_import {

inline constexpr std::string_view kSnapshotSource = "strava_mcp_snapshot";

// The largest snapshot read: far beyond the rows of a lifetime of training, and still a size that memory
// holds.
inline constexpr std::size_t kSnapshotLimit = 512u << 20;

// The whole snapshot file as UTF-8 text, of at most kSnapshotLimit bytes; "Cannot read {path}: {error}".
Result<std::string> read_snapshot(const std::string& path);

}  // namespace paceloom::files_import
