// The six commands of the activity import as rows of the command table call them: AppState's database
// lock taken where the work needs the database, answers in their JSON or raw-byte form. The work itself
// lives in the files_import modules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "files_import/activity_import.h"
#include "json/record.h"
#include "lib/app_state.h"
#include "lib/command_row.h"

namespace paceloom::lib {

// Every path and file name is refused when it holds a control character, before anything else is looked at.

// Asynchronous; no lock.
Result<json::Json> read_strava_export(const std::string& path);
Result<Bytes> read_import_file(const std::optional<std::string>& archive, const std::string& entry);

// Asynchronous; holds the database lock for the whole import, file copies included.
Result<json::Json> import_activity_items(AppState& state, const std::optional<std::string>& archive,
                                         const std::vector<files_import::ImportItem>& items);

// Asynchronous; no lock, only the data directory.
Result<Bytes> read_activity_file(AppState& state, const std::string& id);
// Asynchronous; reads the row ids under `db`, then lists the files of those rows.
Result<std::vector<std::string>> list_activity_file_ids(AppState& state);

// Asynchronous; reads and parses the file first, then holds the database lock while the rows are
// stored.
Result<json::Json> import_strava_snapshot(AppState& state, const std::string& path);

}  // namespace paceloom::lib
