/*
 * Loads a JSON Lines snapshot in separate stages, so that only the last one needs a database.
 * read_snapshot fetches the text, bounded in size and valid as UTF-8; read_jsonl turns it into
 * rows plus counts of what it rejected; store_jsonl writes the rows in one transaction and carries
 * those counts into the summary. A bad line costs only itself, while a database error before the
 * commit leaves nothing stored.
 */
#include "files_import/snapshot_import.h"

#include <fmt/format.h>

#include "common/calendar.h"
#include "db/activities.h"
#include "common/regular_file.h"
#include "common/text.h"

namespace paceloom::db {

namespace {

// Limits the reasons listed, not the lines counted: twelve bad lines give `invalid` 12 and ten
// errors.
constexpr std::size_t kMaxErrors = 10;

// The row's own source is never stored: the caller's label says where the rows came from.
constexpr const char* kUpsertSql =
    "INSERT INTO activity (id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
    "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, is_commute, "
    "is_trainer, tags_json, source) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17) "
    "ON CONFLICT(id) DO UPDATE SET start_local=excluded.start_local, sport_type=excluded.sport_type, "
    "name=excluded.name, distance_m=excluded.distance_m, moving_time_s=excluded.moving_time_s, "
    "elapsed_time_s=excluded.elapsed_time_s, elevation_gain_m=excluded.elevation_gain_m, "
    "avg_speed_mps=excluded.avg_speed_mps, max_speed_mps=excluded.max_speed_mps, "
    "avg_cadence=excluded.avg_cadence, relative_effort=excluded.relative_effort, "
    "calories=excluded.calories, is_commute=excluded.is_commute, is_trainer=excluded.is_trainer, "
    "tags_json=excluded.tags_json, source=excluded.source, imported_at=datetime('now')";

// The one prepared statement serves all rows, and SQLite takes new values only after a reset. The
// source goes into ?17, after the columns taken from the row.
Status upsert(sqlite::Statement& q, const ActivityRow& row, std::string_view source) {
    if (auto reset = q.reset(); !reset.ok()) return reset;
    bind_leading_columns(q, row);
    q.bind(17, source);
    return q.run();
}

// An id that is not in the table is the answer false, not a failure.
Result<bool> exists(sqlite::Statement& q, const std::string& id) {
    if (auto reset = q.reset(); !reset.ok()) return reset.failure();
    q.bind(1, std::string_view(id));
    return q.step();
}

// Calls `each(number, line)` for every line: split at line feeds, one carriage return before a feed
// dropped, a final line without a feed included, no empty line after a final feed.
template <class Each>
void for_each_line(std::string_view text, Each each) {
    std::int64_t number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // Without a feed, `line` is the whole rest and `text` becomes empty, which ends the loop.
        // The npos test matters: npos + 1 wraps to 0, and the same text would come round forever.
        // For example, "a\r\nb" gives (1, "a") and (2, "b").
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        each(++number, line);
    }
}

}  // namespace

json::Json ImportSummary::to_json() const {
    json::Json value = json::Json::object();
    value["read"] = read;
    value["inserted"] = inserted;
    value["updated"] = updated;
    value["invalid"] = invalid;
    value["errors"] = errors;
    value["total_in_db"] = total_in_db;
    return value;
}

// `row` holds either the parsed row or the first reason against it: each later check runs only
// while it is still ok, so a line is counted and reported once. Each line counted in `read` ends
// up either in `rows` or in `invalid`.
SnapshotRows read_jsonl(std::string_view text) {
    SnapshotRows lines;
    for_each_line(text, [&](std::int64_t number, std::string_view line) {
        if (text::is_blank(line)) return;
        ++lines.read;
        auto row = ActivityRow::from_json_text(line);
        // The id is the row's key: an empty one would be one row that every other id-less line overwrites.
        if (row.ok() && text::is_blank(row.value().id)) row = Error{"an activity needs an id"};
        if (row.ok() && !calendar::is_stored_start(row.value().start_local)) {
            // The message is built from the row's value before the assignment replaces that value
            // with the error.
            row = Error{fmt::format("invalid start_local '{}'", row.value().start_local)};
        }
        if (row.ok()) {
            if (auto plausible = check_plausible(row.value()); !plausible.ok()) row = plausible.failure();
        }
        if (row.ok()) {
            lines.rows.push_back(std::move(row).value());
            return;
        }
        ++lines.invalid;
        if (lines.errors.size() < kMaxErrors) lines.errors.push_back(fmt::format("line {}: {}", number, row.error()));
    });
    return lines;
}

// Returning before the commit abandons the transaction, so rows already written in the loop are
// undone with it.
Result<ImportSummary> store_jsonl(sqlite::Connection& conn, const SnapshotRows& lines, std::string_view source) {
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    auto exists_query = conn.prepare("SELECT 1 FROM activity WHERE id = ?1");
    if (!exists_query.ok()) return exists_query.failure();
    auto upsert_query = conn.prepare(kUpsertSql);
    if (!upsert_query.ok()) return upsert_query.failure();

    ImportSummary summary;
    summary.read = lines.read;
    summary.invalid = lines.invalid;
    summary.errors = lines.errors;
    for (const auto& row : lines.rows) {
        // Has to come before the upsert, after which the id would exist either way. An id that
        // occurs twice in a snapshot counts as inserted and then as updated, and the later line's
        // values stay.
        auto found = exists(exists_query.value(), row.id);
        if (!found.ok()) return found.failure();
        if (auto written = upsert(upsert_query.value(), row, source); !written.ok()) return written.failure();
        ++(found.value() ? summary.updated : summary.inserted);
    }
    if (auto committed = tx.value().commit(); !committed.ok()) return committed.failure();

    // Counted after the commit, so the total includes the rows just stored.
    auto total = count_activities(conn);
    if (!total.ok()) return total.failure();
    summary.total_in_db = total.value();
    return summary;
}

Result<ImportSummary> import_jsonl(sqlite::Connection& conn, std::string_view text, std::string_view source) {
    return store_jsonl(conn, read_jsonl(text), source);
}

}  // namespace paceloom::db

namespace paceloom::files_import {

namespace {

// The whole text, or why it cannot be had: the system's text, a size over the limit, or invalid UTF-8.
Result<std::string> read_snapshot_text(const std::string& path) {
    // The shift turns bytes into the number shown: 512u << 20 bytes reads as 512 MB.
    const Error too_large{fmt::format("the file is larger than {} MB", kSnapshotLimit >> 20)};
    auto file = RegularFile::open(path);
    if (!file.ok()) return file.failure();
    // Refuses an oversized file by its size alone, before memory is spent on its content.
    if (file.value().size() > kSnapshotLimit) return too_large;
    // One byte beyond the limit shows a file that grew after it was opened.
    auto text = file.value().read_at_most(kSnapshotLimit + 1);
    if (!text.ok()) return text;
    if (text.value().size() > kSnapshotLimit) return too_large;
    // One invalid byte refuses the whole file, unlike a malformed line, which read_jsonl merely
    // counts.
    if (!text::valid_utf8(text.value())) return Error{std::string(text::kNotUtf8Text)};
    return text;
}

}  // namespace

// Puts the path in front of whichever reason read_snapshot_text gives, so the message names the
// file.
Result<std::string> read_snapshot(const std::string& path) {
    auto text = read_snapshot_text(path);
    if (!text.ok()) return Error{fmt::format("Cannot read {}: {}", path, text.error())};
    return text;
}

}  // namespace paceloom::files_import
