/*
 * Connects the import commands to the modules that do the work and turns their results into JSON
 * or raw bytes. Paths, file names and ids from the caller are checked first, and the first failure
 * on the way becomes the command's answer. Commands that store rows do so inside with_db, which
 * lends them the connection; argument checks and snapshot parsing come ahead of that call.
 */
#include "files_import/import_commands.h"

#include "db/activities.h"
#include "files_import/activity_files.h"
#include "files_import/export_reader.h"
#include "common/regular_file.h"
#include "files_import/snapshot_import.h"
#include "common/text.h"

namespace paceloom::lib {

namespace {

// An absent archive stays absent instead of becoming an empty path, so the two remain distinct for
// the callee.
std::optional<std::filesystem::path> as_path(const std::optional<std::string>& archive) {
    if (!archive) return std::nullopt;
    return std::filesystem::path(*archive);
}

Status check_archive(const std::optional<std::string>& archive) {
    if (!archive) return {};
    return check_path_text(*archive);
}

// Every file of the batch is checked before any row is stored, so a refused batch leaves nothing behind.
Status check_item_files(const std::vector<files_import::ImportItem>& items) {
    for (const auto& item : items) {
        // An item without a file has no name to check and does not hold up the batch.
        if (!item.file) continue;
        if (auto checked = check_path_text(*item.file); !checked.ok()) return checked;
    }
    return {};
}

}  // namespace

Result<json::Json> read_strava_export(const std::string& path) {
    if (auto checked = check_path_text(path); !checked.ok()) return checked.failure();
    auto index = files_import::read_export(path);
    if (!index.ok()) return index.failure();
    return index.value().to_json();
}

Result<Bytes> read_import_file(const std::optional<std::string>& archive, const std::string& entry) {
    if (auto checked = check_archive(archive); !checked.ok()) return checked.failure();
    if (auto checked = check_path_text(entry); !checked.ok()) return checked.failure();
    auto bytes = files_import::read_file(as_path(archive), entry);
    if (!bytes.ok()) return bytes.failure();
    return Bytes{std::move(bytes).value()};
}

Result<json::Json> import_activity_items(AppState& state, const std::optional<std::string>& archive,
                                         const std::vector<files_import::ImportItem>& items) {
    if (auto checked = check_archive(archive); !checked.ok()) return checked.failure();
    if (auto checked = check_item_files(items); !checked.ok()) return checked.failure();
    // Done before with_db, so an export refused here never waits for the database and stores
    // nothing.
    if (auto checked = files_import::check_zip_export(as_path(archive)); !checked.ok()) return checked.failure();
    return with_db(state, [&](sqlite::Connection& conn) -> Result<json::Json> {
        auto summary = files_import::import(conn, state.data_dir, as_path(archive), items);
        if (!summary.ok()) return summary.failure();
        return summary.value().to_json();
    });
}

Result<Bytes> read_activity_file(AppState& state, const std::string& id) {
    // The id is not a path, so it gets a check and a message of its own, before it is used to find
    // a file.
    if (text::has_control_characters(id)) return Error{"An activity id may not hold control characters."};
    auto bytes = files_import::read_activity_file(state.data_dir, id);
    if (!bytes.ok()) return bytes.failure();
    return Bytes{std::move(bytes).value()};
}

Result<std::vector<std::string>> list_activity_file_ids(AppState& state) {
    return files_import::list_activity_file_ids(state.data_dir);
}

Result<json::Json> import_strava_snapshot(AppState& state, const std::string& path) {
    if (auto checked = check_path_text(path); !checked.ok()) return checked.failure();
    // Reading and parsing grow with the file: they run before the lock is taken, and the text is freed
    // before the rows are stored.
    db::SnapshotRows lines;
    {
        auto text = files_import::read_snapshot(path);
        if (!text.ok()) return text.failure();
        // Parsing has no failure of its own: bad lines are counted in `lines`. A snapshot with
        // only bad lines therefore still reaches store_jsonl, which writes no row and reports
        // them.
        lines = db::read_jsonl(text.value());
    }
    return with_db(state, [&](sqlite::Connection& conn) -> Result<json::Json> {
        auto summary = db::store_jsonl(conn, lines, files_import::kSnapshotSource);
        if (!summary.ok()) return summary.failure();
        return summary.value().to_json();
    });
}

}  // namespace paceloom::lib
