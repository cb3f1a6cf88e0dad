/*
 * Converts between "YYYY-MM-DD" texts and day counts from 1970-01-01, and builds the stricter date
 * checks on that pair. Shifting a date turns the text into a number, adds to it and turns the sum
 * back into text. A text is canonical when the same trip there and back returns identical bytes,
 * and the stored-range and date-time tests rest on that. Apart from local_today, which reads the
 * clock and the time zone, the results depend on the arguments alone.
 */
#include "common/calendar.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include <fmt/format.h>

namespace paceloom::calendar {

namespace {

// C++ division truncates toward zero, so an inexact quotient of operands with different signs is
// lowered by one: -1 / 400 gives 0, and this returns -1. The remainders taken from it therefore
// stay at 0 or above for years and days before the start of an era.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Digits with one optional leading '+'; anything else (a '-', a blank, an empty part) is no number.
std::optional<std::int64_t> read_part(std::string_view part) {
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        // There is no overflow test because the caller has already fixed the part at two or four
        // bytes.
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string_view> split_dashes(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dash = text.find('-', start);
        // A count of npos takes the rest of the text. A leading '-' yields an empty first part, so
        // "-001-01-01" splits into four parts and is refused by the count of three.
        parts.push_back(text.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) return parts;
        start = dash + 1;
    }
}

}  // namespace

std::optional<std::int64_t> days_from_civil(std::string_view date) {
    const auto parts = split_dashes(date);
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2) {
        return std::nullopt;
    }
    const auto year = read_part(parts[0]);
    const auto month = read_part(parts[1]);
    const auto day = read_part(parts[2]);
    if (!year || !month || !day) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;

    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before, as months 10 and 11. For 2025-03-10, y is 2025, era 5, yoe 25, mp
    // 0, doy 9 and doe 9140, which makes day 20157.
    const std::int64_t y = *month <= 2 ? *year - 1 : *year;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - 400 * era;
    const std::int64_t mp = *month <= 2 ? *month + 9 : *month - 3;
    // The quotient is the number of days before month mp when counting from 1 March: 0, 31, 61, 92
    // and so on.
    const std::int64_t doy = floor_div(153 * mp + 2, 5) + *day - 1;
    const std::int64_t doe = 365 * yoe + floor_div(yoe, 4) - floor_div(yoe, 100) + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return 146097 * era + doe - 719468;
}

std::string civil_from_days(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - 146097 * era;
    // The leap days are taken out before dividing by 365, since a plain division would run into
    // the next year too early. Day 9140 of an era becomes 9140 - 6 + 0 - 0 = 9134, which gives
    // year 25.
    const std::int64_t yoe =
        floor_div(doe - floor_div(doe, 1460) + floor_div(doe, 36524) - floor_div(doe, 146096), 365);
    const std::int64_t doy = doe - (365 * yoe + floor_div(yoe, 4) - floor_div(yoe, 100));
    // Inverse of the month formula in days_from_civil: doy 9 gives mp 0, hence day 10 of month 3.
    const std::int64_t mp = floor_div(5 * doy + 2, 153);
    const std::int64_t day = doy - floor_div(153 * mp + 2, 5) + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + 400 * era + (month <= 2 ? 1 : 0);
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

// Day 0 was a Thursday, index 3. The remainder of a negative number is negative in C++, so 7 is
// added and the remainder taken again: day -4 gives -1, then 6, a Sunday.
int weekday(std::int64_t days) { return static_cast<int>(((days + 3) % 7 + 7) % 7); }

std::optional<std::string> shift_days(std::string_view date, std::int64_t n) {
    const auto days = days_from_civil(date);
    if (!days) return std::nullopt;
    return civil_from_days(*days + n);
}

Result<std::string> minus_days(std::string_view date, std::int64_t n) {
    auto shifted = shift_days(date, -n);
    if (!shifted) return Error{fmt::format("invalid date '{}'", date)};
    return *shifted;
}

namespace {

// Two digits at `at` whose value is at most `max`.
bool two_digits_up_to(std::string_view text, std::size_t at, int max) {
    if (at + 2 > text.size()) return false;
    const char tens = text[at];
    const char ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
    return (tens - '0') * 10 + (ones - '0') <= max;
}

// The round trip refuses what the day count would carry over (2024-02-30) and a signed year.
bool is_canonical_date(std::string_view date) {
    const auto days = days_from_civil(date);
    return days && civil_from_days(*days) == date;
}

}  // namespace

bool is_stored_date(std::string_view text) {
    // Comparing as text puts dates in calendar order because canonical dates have fixed widths and
    // leading zeros.
    return is_canonical_date(text) && text >= kFirstStoredDate && text <= kLastStoredDate;
}

std::optional<std::string> outside_stored_dates(std::string_view what, std::string_view date) {
    if (!is_canonical_date(date) || is_stored_date(date)) return std::nullopt;
    return fmt::format("{} {} is outside the stored dates {} to {}", what, date, kFirstStoredDate,
                       kLastStoredDate);
}

bool is_stored_date_time(std::string_view text) {
    return is_date_time(text) && is_stored_date(text.substr(0, 10));
}

bool is_stored_start(std::string_view text) {
    // The separator is looked at only when something follows the date, so a bare date of ten bytes
    // is accepted.
    if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return false;
    return is_stored_date(text.substr(0, 10));
}

bool is_date_time(std::string_view text) {
    // The length test comes first so that the fixed positions below can be indexed; 16 bytes are
    // just "YYYY-MM-DDTHH:MM".
    if (text.size() < 16 || text[10] != 'T' || text[13] != ':') return false;
    if (!is_canonical_date(text.substr(0, 10))) return false;
    if (!two_digits_up_to(text, 11, 23) || !two_digits_up_to(text, 14, 59)) return false;
    auto rest = text.substr(16);
    if (rest.starts_with(':')) {
        if (!two_digits_up_to(rest, 1, 59)) return false;
        rest.remove_prefix(3);
        if (rest.starts_with('.')) {
            // Takes a run of digits of any length, but a "." with no digit behind it is refused.
            const auto digits = std::find_if(rest.begin() + 1, rest.end(), [](char c) { return c < '0' || c > '9'; });
            if (digits == rest.begin() + 1) return false;
            rest.remove_prefix(static_cast<std::size_t>(digits - rest.begin()));
        }
    }
    // Whatever is left must be nothing, "Z" or exactly six bytes such as "+02:00"; trailing text
    // fails here.
    if (rest.empty() || rest == "Z") return true;
    return rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && two_digits_up_to(rest, 1, 23) &&
           rest[3] == ':' && two_digits_up_to(rest, 4, 59);
}

std::string local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a buffer shared between threads. Its
    // years count from 1900 and its months from 0.
    localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace paceloom::calendar
