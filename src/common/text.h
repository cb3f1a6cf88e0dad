// UTF-8 and white space, the one place that decides what counts as valid text and as blank.
// "White space" is Unicode's White_Space property, never the C locale's isspace.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace paceloom::text {

// The error text for content that is not UTF-8.
inline constexpr std::string_view kNotUtf8Text = "stream did not contain valid UTF-8";

// The length of the well-formed UTF-8 sequence starting at `pos` (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when there is none.
std::size_t utf8_sequence_length(std::string_view text, std::size_t pos);

bool valid_utf8(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text);

// Empty or only white space.
bool is_blank(std::string_view text);

// True when the text holds a control character: ASCII's (below 0x20, and 0x7F) or one of U+0080 to U+009F
// written as UTF-8. Such a character never belongs in a request header, a file name or a path, where a NUL
// would end the name early at the system call.
bool has_control_characters(std::string_view text);

}  // namespace paceloom::text
