// Writing a whole small file so that it is either the old file or the new one, never part of either: the
// bytes go to a temporary file beside the target, reach the disk, and are renamed over the target. The
// rename replaces whatever entry has the target's name, so a symbolic link there is replaced itself and
// its target is never written.
//
//   if (auto written = replace_file(dir / "garmin_key", key, {.create = 0600}); !written.ok()) ...
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/result.h"

namespace paceloom::files_import {

struct FileMode {
    // The permission bits of the new file before the process's file-creation mask.
    unsigned create = 0666;
    // Exact permission bits that win over `create` and the mask (a replaced file keeping its own).
    std::optional<unsigned> exact = std::nullopt;
};

// Fails with os_error_text of the failing step; on failure the target is untouched and no temporary file
// stays behind.
Status replace_file(const std::filesystem::path& target, std::string_view contents, FileMode mode = {});

}  // namespace paceloom::files_import
