/*
 * Reads, checks and stores one plan week's edits as a single JSON text. from_json takes the page's
 * value and from_json_text a stored one; both end in the same reader, which sorts object keys on
 * the way in. save_week_edits runs validate_week_edits first, then either writes the whole text or
 * deletes the row. list_week_edits parses the stored texts again but does not repeat the
 * validation.
 */
#include "training_db/week_edits.h"

#include <fmt/format.h>

#include "common/calendar.h"
#include "json/writer.h"
#include "plan_db/record_form.h"
#include "plan_db/validation.h"

namespace paceloom::training_db {

// weekStart stands first because the array form is matched by position and from_json requires only
// its first member.
const std::array<std::string_view, 3> WeekEdits::kFields = {"weekStart", "sessions", "added"};

namespace {

// The same value with the keys of every object, at any depth, in ascending byte order. The recursion is as
// deep as the value, which comes from json::parse (the page's arguments or a stored text) and so never
// nests deeper than json::kMaxNesting.
json::Json sorted(const json::Json& value) {
    // Elements keep their places, since the order of an array carries meaning; only the objects
    // inside them are reordered.
    if (value.is_array()) {
        json::Json out = json::Json::array();
        for (const auto& element : value) out.push_back(sorted(element));
        return out;
    }
    if (!value.is_object()) return value;
    // std::map compares the keys byte by byte, which gives the order: {"b":1,"a":2} comes out with
    // a before b. It holds pointers into the value, which outlives this call, so members are not
    // copied before they are sorted.
    std::map<std::string, const json::Json*> members;
    for (const auto& [key, member] : value.items()) members.insert_or_assign(key, &member);
    json::Json out = json::Json::object();
    for (const auto& [key, member] : members) out[key] = sorted(*member);
    return out;
}

Result<std::map<std::string, json::Json>> read_sessions(const json::RecordReader& reader) {
    std::map<std::string, json::Json> sessions;
    const json::Json* found = reader.member("sessions");
    // A missing member counts as no edits, so the page may leave it out.
    if (found == nullptr) return sessions;
    if (!found->is_object()) return json::invalid_type(*found, "a map");
    // Only the outer map is checked here; an edit of another type, such as a number, is read and
    // then refused by validate_week_edits.
    for (const auto& [id, edit] : found->items()) sessions.insert_or_assign(id, sorted(edit));
    return sessions;
}

Result<std::vector<json::Json>> read_added(const json::RecordReader& reader) {
    std::vector<json::Json> added;
    const json::Json* found = reader.member("added");
    if (found == nullptr) return added;
    if (!found->is_array()) return json::invalid_type(*found, "a sequence");
    // Added sessions stay in the order they were sent, and their own form is not checked until
    // validation.
    for (const auto& session : *found) added.push_back(sorted(session));
    return added;
}

bool has_text(const json::Json& session, std::string_view key) {
    if (!session.is_object()) return false;
    const auto found = session.find(key);
    return found != session.end() && found->is_string();
}

// A date member, when the value has one as text, that lies outside the stored range: the page could not
// place the session in its calendar.
Status check_date(const json::Json& value, std::string_view key, std::string_view what) {
    // A date that is missing or not text passes, because an edit need not move its session.
    // Callers that require a date must test has_text themselves, as the check of added sessions
    // does.
    if (!has_text(value, key)) return {};
    const auto& date = value.at(key).get_ref<const std::string&>();
    if (calendar::is_stored_date(date)) return {};
    // A date that is not storable gets one of two messages: the range message when
    // outside_stored_dates supplies one, otherwise the plain "invalid date".
    if (auto outside = calendar::outside_stored_dates(fmt::format("{}: date", what), date)) return Error{*outside};
    return Error{fmt::format("{}: invalid date '{}'", what, date)};
}

}  // namespace

Result<WeekEdits> WeekEdits::from_json(const json::Json& value) {
    const json::Json record = plan_db::short_array_as_object(value, 1, kFields);
    auto opened = json::RecordReader::open(record, "WeekEdits", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    WeekEdits edits;
    json::MemberReads reads(reader);
    reads.take("weekStart", reader.text("weekStart"), edits.week_start);
    reads.take("sessions", read_sessions(reader), edits.sessions);
    reads.take("added", read_added(reader), edits.added);
    if (reads.failed()) return reads.error();
    return edits;
}

Result<WeekEdits> WeekEdits::from_json_text(std::string_view text) {
    // The field names are passed to the parser too; the parsed value then goes through from_json,
    // so stored edits meet the same form rules as the page's.
    auto value = json::parse_record_text(text, kFields);
    if (!value.ok()) return value.failure();
    return from_json(value.value());
}

json::Json WeekEdits::to_json() const {
    json::Json out = json::Json::object();
    out["weekStart"] = week_start;
    // Both containers are created even when empty, so the page finds the keys sessions and added
    // in every result.
    out["sessions"] = json::Json::object();
    for (const auto& [id, edit] : sessions) out["sessions"][id] = edit;
    out["added"] = json::Json::array();
    for (const auto& session : added) out["added"].push_back(session);
    return out;
}

Status validate_week_edits(const WeekEdits& edits) {
    if (auto outside = calendar::outside_stored_dates("week edits start", edits.week_start)) {
        return Error{*outside};
    }
    // Week starts are part of the row's key, so a start on another weekday would open a second row
    // for the same week.
    if (!plan_db::is_monday(edits.week_start)) {
        return Error{fmt::format("week edits must start on a Monday (got {})", edits.week_start)};
    }
    for (const auto& [id, edit] : edits.sessions) {
        if (!edit.is_object()) return Error{fmt::format("edit for session '{}' must be an object", id)};
        if (auto date = check_date(edit, "date", fmt::format("session '{}' moved", id)); !date.ok()) return date;
    }
    for (const auto& session : edits.added) {
        // This must come before the text of id is fetched below, which relies on the member being
        // there and being a string.
        if (!has_text(session, "id") || !has_text(session, "date")) {
            return Error{"added sessions need an id and a date"};
        }
        const auto what = fmt::format("added session '{}'", session.at("id").get_ref<const std::string&>());
        if (auto date = check_date(session, "date", what); !date.ok()) return date;
        // plannedDate is optional: check_date lets it pass when absent and applies the range only
        // when it is text.
        if (auto planned = check_date(session, "plannedDate", what); !planned.ok()) return planned;
    }
    return {};
}

Result<std::vector<std::optional<WeekEdits>>> list_week_edits(sqlite::Connection& conn, std::int64_t plan_id) {
    auto stmt = conn.prepare("SELECT data_json FROM week_edit WHERE plan_id = ?1 ORDER BY week_start");
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    st.bind(1, plan_id);
    return st.collect_readable([](const sqlite::Statement& row) -> Result<WeekEdits> {
        auto text = row.text(0);
        // A text that cannot be read or parsed fails its own row, and the remaining weeks are
        // still returned.
        if (!text.ok()) return text.failure();
        return WeekEdits::from_json_text(text.value());
    });
}

Status save_week_edits(sqlite::Connection& conn, std::int64_t plan_id, const WeekEdits& edits) {
    if (auto valid = validate_week_edits(edits); !valid.ok()) return valid;
    // Validation has already run, so even a removal needs a valid Monday. Removing a week that has
    // no row changes nothing.
    if (edits.sessions.empty() && edits.added.empty()) {
        auto stmt = conn.prepare("DELETE FROM week_edit WHERE plan_id = ?1 AND week_start = ?2");
        if (!stmt.ok()) return stmt.failure();
        return stmt.value().bind(1, plan_id).bind(2, std::string_view(edits.week_start)).run();
    }
    // The conflict clause relies on plan_id and week_start being unique together; the second save
    // of a week overwrites the text instead of adding a row or merging the edits.
    auto stmt = conn.prepare(
        "INSERT INTO week_edit (plan_id, week_start, data_json) VALUES (?1, ?2, ?3)\n"
        "  ON CONFLICT(plan_id, week_start) DO UPDATE SET data_json = excluded.data_json");
    if (!stmt.ok()) return stmt.failure();
    // Kept in a named variable because the statement is bound to a view of it and must find the
    // text alive when it runs.
    const std::string text = json::dump(edits.to_json());
    return stmt.value()
        .bind(1, plan_id)
        .bind(2, std::string_view(edits.week_start))
        .bind(3, std::string_view(text))
        .run();
}

}  // namespace paceloom::training_db
