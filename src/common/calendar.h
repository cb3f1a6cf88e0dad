// Calendar dates as text ("2025-03-10") and as day numbers since 1970-01-01 in the proleptic Gregorian
// calendar. Weekday index = (day number + 3) mod 7, 0 = Monday. All arithmetic floors, so dates before
// 1970 and the year 0000 work.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paceloom::calendar {

// The day number of a "YYYY-MM-DD" text (parts of exactly 4, 2 and 2 bytes, digits with one optional
// leading '+', month 1-12, day 1-31; a day past the month's end counts on into the next month).
std::optional<std::int64_t> days_from_civil(std::string_view date);

// Canonical date text of a day number; years below 0 are written with a leading '-' ("-001").
std::string civil_from_days(std::int64_t days);

// 0 = Monday ... 6 = Sunday.
int weekday(std::int64_t days);

// The date n days after `date`, or nothing when `date` is no date.
std::optional<std::string> shift_days(std::string_view date, std::int64_t n);

// The date n days before `date`, or "invalid date '<date>'".
Result<std::string> minus_days(std::string_view date, std::int64_t n);

// A date and time as activity starts are kept and SQLite's date functions read them: "YYYY-MM-DDTHH:MM" of
// a real calendar day and a time of day, then optionally ":SS" (with optional decimal fractions after a
// "."), then optionally "Z" or an offset "+HH:MM" / "-HH:MM".
bool is_date_time(std::string_view text);

// The one range of dates the store keeps, at every way in (store commands, Garmin sync, imports). The
// page's date arithmetic works on four-digit years and steps whole days and weeks from these dates, years
// to either side of them; far from 0000 and 9999 it can never leave the calendar it reads.
inline constexpr std::string_view kFirstStoredDate = "1900-01-01";
inline constexpr std::string_view kLastStoredDate = "2099-12-31";

// A canonical date text (2025-03-10; no sign, no day past the month's end) from kFirstStoredDate to
// kLastStoredDate.
bool is_stored_date(std::string_view text);

// The refusal for a canonical date text outside the stored range ("<what> 2150-01-01 is outside the stored
// dates 1900-01-01 to 2099-12-31"), or nothing for a stored date and for a text that is no canonical date
// (each caller words that refusal its own way). `what` names the date as the refusal begins.
std::optional<std::string> outside_stored_dates(std::string_view what, std::string_view date);

// Today on this computer's clock and in its time zone, the day the page calls today ("2026-12-16").
std::string local_today();

// is_date_time() of a start whose date is a stored date.
bool is_stored_date_time(std::string_view text);

// An activity start as the imports take it: a stored date, alone or followed by "T" or a blank and the time
// of day (the two forms SQLite's date functions read).
bool is_stored_start(std::string_view text);

}  // namespace paceloom::calendar

// The store and the Garmin code know these functions under their own module names.
namespace paceloom::plan_db {
using calendar::days_from_civil;
}
namespace paceloom::garmin {
using calendar::shift_days;
}
