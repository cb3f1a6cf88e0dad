// Share files: plan and progress files exchanged between athlete and coach, JSON text with the extension
// ".paceloom". The native side only moves the text between the page and the file system, under one path
// rule and one size limit; the page owns the formats.
#pragma once

#include <cstddef>
#include <string>

#include "common/result.h"

namespace paceloom::share_files {

inline constexpr std::size_t kShareFileLimit = 5u << 20;

// The path, when its last extension is "paceloom" in any ASCII letter case; otherwise "Only .paceloom
// files can be shared.".
Result<std::string> share_path(const std::string& path);

// Both commands refuse a path that holds a control character before any other check.

// The whole text of a regular file of at most kShareFileLimit bytes.
Result<std::string> read_share_file(const std::string& path);

// Replaces the file whole, through a temporary file in the same folder: a failed write leaves the old file
// as it was. A symbolic link is followed only to a file whose name carries the share extension too. A
// relative path is refused ("Cannot write {path}: the path is not absolute").
Status write_share_file(const std::string& path, const std::string& contents);

}  // namespace paceloom::share_files
