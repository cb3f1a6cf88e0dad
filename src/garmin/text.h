// Text rules shared by the Garmin key file and the token exchange: Unicode white-space trimming, the
// control-character check that keeps a key or token out of header injection, and secret scrubbing.
#pragma once

#include <string>
#include <string_view>

namespace paceloom::garmin {

// The text without Unicode White_Space characters (UTF-8) at either end.
std::string_view trim_unicode(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool valid_utf8(std::string_view text);

// True when the text holds an ASCII control character (below 0x20, or 0x7F), which must never reach a
// request header.
bool has_control_characters(std::string_view text);

// The text with every occurrence of `secret` (left to right, no overlap) replaced by "[hidden]"; an empty
// secret changes nothing.
std::string scrub(std::string_view text, std::string_view secret);

}  // namespace paceloom::garmin
