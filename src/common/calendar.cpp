#include "common/calendar.h"

#include <vector>

#include <fmt/format.h>

namespace paceloom::calendar {

namespace {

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
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<std::string_view> split_dashes(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dash = text.find('-', start);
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

    const std::int64_t y = *month <= 2 ? *year - 1 : *year;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - 400 * era;
    const std::int64_t mp = *month <= 2 ? *month + 9 : *month - 3;
    const std::int64_t doy = floor_div(153 * mp + 2, 5) + *day - 1;
    const std::int64_t doe = 365 * yoe + floor_div(yoe, 4) - floor_div(yoe, 100) + doy;
    return 146097 * era + doe - 719468;
}

std::string civil_from_days(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - 146097 * era;
    const std::int64_t yoe =
        floor_div(doe - floor_div(doe, 1460) + floor_div(doe, 36524) - floor_div(doe, 146096), 365);
    const std::int64_t doy = doe - (365 * yoe + floor_div(yoe, 4) - floor_div(yoe, 100));
    const std::int64_t mp = floor_div(5 * doy + 2, 153);
    const std::int64_t day = doy - floor_div(153 * mp + 2, 5) + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + 400 * era + (month <= 2 ? 1 : 0);
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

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

}  // namespace paceloom::calendar
