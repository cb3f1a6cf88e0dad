// Week edits: the user's changes to one plan week's generated sessions (by session id) and the sessions
// added to it, kept whole as JSON text in table week_edit, one row per plan and week. The core keeps the
// edits as the page sent them, checking only their outline; objects are held with sorted keys.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::training_db {

struct WeekEdits {
    std::string week_start;
    std::map<std::string, json::Json> sessions;
    std::vector<json::Json> added;

    static const std::array<std::string_view, 3> kFields;
    // An object, or an array of one to three members with weekStart first.
    static Result<WeekEdits> from_json(const json::Json& value);
    // One JSON value and only whitespace after it.
    static Result<WeekEdits> from_json_text(std::string_view text);
    // Keys weekStart, sessions, added; every object with its keys in ascending byte order.
    json::Json to_json() const;

    bool operator==(const WeekEdits&) const = default;
};

// The first broken rule: a Monday week start, object edits, added sessions with a text id and a date; every
// date a session is moved to or added on (and an added session's planned date) within the stored range.
Status validate_week_edits(const WeekEdits& edits);

// Every week's edits of the plan, by week start; a row that cannot be read is nothing in its place.
Result<std::vector<std::optional<WeekEdits>>> list_week_edits(sqlite::Connection& conn, std::int64_t plan_id);
// Replaces the week's edits whole; edits with no session and no added session remove the week's row.
Status save_week_edits(sqlite::Connection& conn, std::int64_t plan_id, const WeekEdits& edits);

}  // namespace paceloom::training_db
