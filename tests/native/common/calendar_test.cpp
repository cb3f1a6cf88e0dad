/*
 * Checks the functions that turn date text into a day number counted from 1970-01-01 and back
 * again. Weekdays and differences are taken from that number, so days_from_civil is both tested on
 * its own and used to work out expected values. The local-date test changes the process's TZ
 * variable and must put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/calendar.h"

namespace paceloom::calendar {
namespace {

TEST(Calendar, DayNumbersOfDateTexts) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> days;
    };
    // A day up to 31 that the month lacks runs on into the next month, so 2025-02-30 counts as
    // 2025-03-02, while day 32 is refused. A plus sign may stand in a digit's place; a minus sign
    // may not.
    const Case cases[] = {
        {"1970-01-01", 0},
        {"1970-01-05", 4},
        {"2024-02-29", 19782},
        {"2025-03-10", 20157},
        {"1969-12-31", -1},
        {"0000-03-01", -719468},
        {"2025-02-29", *days_from_civil("2025-03-01")},
        {"2025-02-30", *days_from_civil("2025-03-02")},
        {"+202-01-05", *days_from_civil("0202-01-05")},
        {"2025-+3-10", *days_from_civil("2025-03-10")},
        {"2025-13-01", std::nullopt},
        {"2025-00-10", std::nullopt},
        {"2025-01-32", std::nullopt},
        {"2025-01-00", std::nullopt},
        {"2025-1-05", std::nullopt},
        {"25-01-05", std::nullopt},
        {"2025/01/05", std::nullopt},
        {"2025-03-10T00:00", std::nullopt},
        {" 2025-03-10", std::nullopt},
        {"2025-03-10 ", std::nullopt},
        {"-202-01-05", std::nullopt},
        {"2025-03-1a", std::nullopt},
        {"2025-03", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(days_from_civil(c.text), c.days);
    }
}

TEST(Calendar, LocalTodayIsTheDateInThisComputersTimeZone) {
    // Two zones 26 hours apart never share a date: each reads its own.
    const char* before = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer getenv returned.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TZ", "UTC-14", 1);
    ::tzset();
    // POSIX reverses the sign: UTC-14 is 14 hours ahead of UTC, UTC+12 is 12 hours behind.
    const std::string east = calendar::local_today();
    ::setenv("TZ", "UTC+12", 1);
    ::tzset();
    const std::string west = calendar::local_today();
    // Restored before the checks, so later tests in this process run in their own zone.
    if (kept) ::setenv("TZ", kept->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    EXPECT_TRUE(calendar::is_stored_date(east)) << east;
    EXPECT_TRUE(calendar::is_stored_date(west)) << west;
    // Usually 1; it is 2 when the western clock is past 22:00, as 23:00 on the 10th there is 01:00
    // on the 12th in the east.
    const auto apart = *calendar::days_from_civil(east) - *calendar::days_from_civil(west);
    EXPECT_TRUE(apart == 1 || apart == 2) << east << " " << west;
}

TEST(Calendar, WeekdayIndexStartsOnMonday) {
    EXPECT_EQ(weekday(*days_from_civil("2025-03-10")), 0);
    EXPECT_EQ(weekday(*days_from_civil("1970-01-01")), 3);
    // Day -4: the index must wrap, since (-4 + 3) is -1 and has to become 6.
    EXPECT_EQ(weekday(*days_from_civil("1969-12-28")), 6);
    EXPECT_EQ(weekday(*days_from_civil("1969-12-29")), 0);
}

TEST(Calendar, ShiftingDates) {
    struct Case {
        const char* text;
        std::int64_t n;
        std::optional<std::string> shifted;
    };
    // A shift of 0 still rewrites the text in canonical form. Before year 0 the sign takes one of
    // the year's four characters.
    const Case cases[] = {
        {"2024-12-31", 1, "2025-01-01"},
        {"1970-01-01", -1, "1969-12-31"},
        {"2025-02-30", 0, "2025-03-02"},
        {"+202-01-05", 0, "0202-01-05"},
        {"0000-01-01", -1, "-001-12-31"},
        {"0000-03-01", -1, "0000-02-29"},
        {"2024-3-1", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shift_days(c.text, c.n), c.shifted);
    }
}

TEST(Calendar, MinusDays) {
    struct Case {
        const char* text;
        std::int64_t n;
        const char* expected;
    };
    // 731 is 365 + 366: the span back to 2022-03-01 crosses one leap day.
    const Case cases[] = {
        {"2024-03-01", 1, "2024-02-29"},
        {"2023-03-01", 1, "2023-02-28"},
        {"2024-03-01", 731, "2022-03-01"},
        {"2024-03-01", 14, "2024-02-16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = minus_days(c.text, c.n);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value(), c.expected);
    }
    auto invalid = minus_days("2024-3-1", 1);
    ASSERT_FALSE(invalid.ok());
    EXPECT_EQ(invalid.error(), "invalid date '2024-3-1'");
}

}  // namespace
}  // namespace paceloom::calendar
