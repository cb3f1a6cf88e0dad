// Text rules shared by the Garmin key file and the token exchange: the control-character check that keeps
// a key or token out of header injection, and secret scrubbing.
#pragma once

#include <string>
#include <string_view>

namespace paceloom::garmin {

// True when the text holds an ASCII control character (below 0x20, or 0x7F), which must never reach a
// request header.
bool has_control_characters(std::string_view text);

// The text with every occurrence of `secret` (left to right, no overlap) replaced by "[hidden]"; an empty
// secret changes nothing.
std::string scrub(std::string_view text, std::string_view secret);

}  // namespace paceloom::garmin
