// The `activity-files` directory of the data directory: one stored file per activity that has one, named
// from the activity id (see file_names.h), beside Garmin's ".unavailable" markers and transient ".part"
// files. Stored files are never compressed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/result.h"
#include "files_import/file_names.h"

namespace paceloom::files_import {

std::filesystem::path activity_files_dir(const std::filesystem::path& data_dir);

// The first of {stem}.fit, {stem}.gpx, {stem}.tcx that exists.
std::optional<std::filesystem::path> find_file(const std::filesystem::path& data_dir, std::string_view id);

// The whole stored file of the activity, without a size limit; "No file for {id} yet" when there is none
// or it cannot be read.
Result<std::string> read_activity_file(const std::filesystem::path& data_dir, const std::string& id);

// The ids of the stored files in directory order, repetitions kept; a missing directory lists nothing. It
// reads no database, so it answers while another process holds the lock: files an interrupted import left
// without rows are removed at start-up instead (remove_files_without_rows).
std::vector<std::string> list_activity_file_ids(const std::filesystem::path& data_dir);

// Removes the ".part" files that a write cut short by the end of the process left behind; run at start-up,
// before any write can be under way. Nothing there, or an entry that cannot be removed, is no error.
void remove_part_files(const std::filesystem::path& data_dir);

// Removes the stored activity files that belong to no row: an import ended before its rows were committed
// leaves the files it had copied. A file stays when the stem of any row's id is its stem, so no row ever
// loses its file; markers and names that are no activity file are left alone. Run at start-up, with the
// rows read while no import can store files. Nothing there, or an entry that cannot be removed, is no error.
void remove_files_without_rows(const std::filesystem::path& data_dir,
                               const std::unordered_set<std::string>& row_ids);

// For the tests that end the process at a chosen point of an import: called, when set, at each named
// point ("row stored", "part written", "file stored", "before commit", "committed"). Never set by the
// program.
inline void (*test_checkpoint)(std::string_view point) = nullptr;

inline void checkpoint(std::string_view point) {
    if (test_checkpoint != nullptr) test_checkpoint(point);
}

// Writes {stem}.part in `dir`, then renames it to {stem}.{format}, so readers never see half a file.
// Fails with the operating system's text; a failed rename leaves the ".part" file behind.
Status store_activity_file(const std::filesystem::path& dir, std::string_view id, Format format,
                           std::string_view bytes);

}  // namespace paceloom::files_import
