/*
 * Rounds a time to whole seconds first and then splits it, so that 59.6 carries over to "1:00"
 * instead of showing 60 seconds.
 */
#include "common/clock_time.h"

#include <cmath>

#include <fmt/format.h>

namespace paceloom::clock_time {

std::string format_duration(double seconds) {
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds + 0.5) : 0;
    // Hours stay a double because a huge finite time would overflow an int.
    const double hours = std::floor(whole / 3600);
    const auto minutes = static_cast<int>(std::floor(std::fmod(whole, 3600) / 60));
    const auto secs = static_cast<int>(std::fmod(whole, 60));
    if (hours > 0) return fmt::format("{:.0f}:{:02}:{:02}", hours, minutes, secs);
    return fmt::format("{}:{:02}", minutes, secs);
}

}  // namespace paceloom::clock_time
