/*
 * Pins format_duration, which rounds to whole seconds before it picks the form: 3599.5 becomes
 * 3600 and reads 1:00:00.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/clock_time.h"

namespace paceloom::clock_time {
namespace {

// Hours do not wrap into days: 93784 s is 26 h, 3 min and 4 s. Negative and non-finite input reads
// 0:00.
TEST(ClockTime, WritesMinutesUnderAnHourAndHoursFromAnHourOn) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {150, "2:30"},
        {149.5, "2:30"},
        {149.49, "2:29"},
        {59.5, "1:00"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"},
        {5430, "1:30:30"},
        {93784, "26:03:04"},
        {-1, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(format_duration(c.seconds), c.text);
    }
}

}  // namespace
}  // namespace paceloom::clock_time
