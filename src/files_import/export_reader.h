// Raw material for the page's import: the text of a Strava export's activities.csv with the names of its
// activity files, and the bytes of one activity file (gzip undone), read from a zip export, an unzipped
// export folder or a plain path. The page parses everything itself; nothing here looks inside a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "json/record.h"

namespace paceloom::files_import {

// The most bytes of one activity file: a larger plain file is refused, a zip entry or gzip output is cut
// here without an error.
inline constexpr std::size_t kReadLimit = 64u << 20;

// The largest activities.csv read: ten years of daily training make a few megabytes of it. A larger one,
// or a small zip entry that would unpack to gigabytes, is refused before it fills memory.
inline constexpr std::size_t kCsvLimit = 512u << 20;

struct ExportIndex {
    std::string csv;
    // Names exactly as read_file() takes them back for the same export: zip entry names with their
    // folders, or "activities/{name}" for a folder.
    std::vector<std::string> files;

    // {"csv": ..., "files": [...]}, in that order.
    json::Json to_json() const;
};

// A plain file of at most kReadLimit bytes.
Result<std::string> read_limited(const std::filesystem::path& path);

// The export at `path`: a file with the extension "zip" (any letter case) or an unzipped folder. A zip that
// names two entries alike is refused, and so is a folder whose activities.csv leads outside it.
Result<ExportIndex> read_export(const std::filesystem::path& path);

// Opens a zip export as read_file() does, so that a batch whose files come from one that cannot be read (or
// names two entries alike) is refused before anything is stored. A folder or no archive passes.
Status check_zip_export(const std::optional<std::filesystem::path>& archive);

// One activity file: `entry` is one of the export's `files` when `archive` is given, else a plain path. A zip
// export is kept open between calls (OpenExports).
Result<std::string> read_file(const std::optional<std::filesystem::path>& archive, const std::string& entry);

}  // namespace paceloom::files_import
