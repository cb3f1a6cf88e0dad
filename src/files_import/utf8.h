// UTF-8 checks for texts read from files: whole texts must be valid, names from the file system are shown
// with U+FFFD in place of bytes that are not.
#pragma once

#include <string>
#include <string_view>

namespace paceloom::files_import {

// The error text for a file whose content is not UTF-8.
inline constexpr std::string_view kNotUtf8Text = "stream did not contain valid UTF-8";

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

}  // namespace paceloom::files_import
