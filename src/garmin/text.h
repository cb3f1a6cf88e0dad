// Secret scrubbing for the Garmin key and token: texts that reach the page never carry them.
#pragma once

#include <string>
#include <string_view>

namespace paceloom::garmin {

// The text with every occurrence of `secret` (left to right, no overlap) replaced by "[hidden]"; an empty
// secret changes nothing.
std::string scrub(std::string_view text, std::string_view secret);

}  // namespace paceloom::garmin
