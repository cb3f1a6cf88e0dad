// Times as people read them on a watch or a result list, written exactly as the page writes them.
#pragma once

#include <string>

namespace paceloom::clock_time {

// "m:ss" under an hour and "h:mm:ss" from an hour on, of the time rounded half up to whole seconds:
// 150 -> "2:30", 5430 -> "1:30:30". A negative or non-finite time is written as "0:00"; hours of any
// size are written in full digits.
std::string format_duration(double seconds);

}  // namespace paceloom::clock_time
