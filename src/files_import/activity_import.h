// Storing the activities the page built from an export or from single files: invalid rows are refused,
// activities already stored under another id (same start within 120 s, similar distance) are skipped as
// duplicates, the rest are upserted in one transaction, and each stored activity's file is copied into
// `activity-files` under a name made from its id before that transaction commits.
//
//   auto summary = files_import::import(conn, data_dir, export_path, items);
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "db/activities.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::files_import {

// The duplicate search: ?1 the item's id, ?2 its start, ?3 the window in seconds, ?4 a little more than
// the window in days. The first line narrows the rows through the index activity_start_day (the same
// expression and condition, made where the database is opened); the exact test of the window follows.
inline constexpr const char* kDuplicateCandidatesSql =
    "SELECT id, distance_m FROM activity\n"
    "WHERE julianday(start_local) BETWEEN julianday(?2) - ?4 AND julianday(?2) + ?4 AND start_local NOT LIKE 'n%'\n"
    "AND id <> ?1 AND julianday(start_local) IS NOT NULL\n"
    "AND abs(julianday(start_local) - julianday(?2)) * 86400.0 <= ?3";

struct ImportItem {
    db::ActivityRow row;
    // An entry of the export, or a plain path when there is no export; absent: no file.
    std::optional<std::string> file;

    // {"row": ..., "file": ...} or [row, file]; `row` is required, `file` may be null or absent.
    static Result<ImportItem> from_json(const json::Json& value);
};

struct FileImportSummary {
    std::int64_t read = 0;
    std::int64_t inserted = 0;
    std::int64_t updated = 0;
    std::int64_t duplicates = 0;
    std::int64_t files = 0;
    // One text for every item or file that failed, so that the person can find each of them.
    std::vector<std::string> errors;
    std::int64_t total_in_db = 0;

    // Keys read, inserted, updated, duplicates, files, errors, totalInDb, in that order.
    json::Json to_json() const;
};

// Each stored row's file is copied before the rows are committed, so an import cut short at any point
// leaves no row of it without the file it came with. A failed copy (an unreadable file) still leaves its
// row stored without a file and is reported; a failed database step leaves nothing of this call stored
// and copies nothing.
Result<FileImportSummary> import(sqlite::Connection& conn, const std::filesystem::path& data_dir,
                                 const std::optional<std::filesystem::path>& archive,
                                 const std::vector<ImportItem>& items);

}  // namespace paceloom::files_import
