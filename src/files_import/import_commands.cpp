#include "files_import/import_commands.h"

#include "files_import/activity_files.h"
#include "files_import/export_reader.h"
#include "files_import/snapshot_import.h"

namespace paceloom::lib {

namespace {

std::optional<std::filesystem::path> as_path(const std::optional<std::string>& archive) {
    if (!archive) return std::nullopt;
    return std::filesystem::path(*archive);
}

}  // namespace

Result<json::Json> read_strava_export(const std::string& path) {
    auto index = files_import::read_export(path);
    if (!index.ok()) return index.failure();
    return index.value().to_json();
}

Result<Bytes> read_import_file(const std::optional<std::string>& archive, const std::string& entry) {
    auto bytes = files_import::read_file(as_path(archive), entry);
    if (!bytes.ok()) return bytes.failure();
    return Bytes{std::move(bytes).value()};
}

Result<json::Json> import_activity_items(AppState& state, const std::optional<std::string>& archive,
                                         const std::vector<files_import::ImportItem>& items) {
    return with_db(state, [&](sqlite::Connection& conn) -> Result<json::Json> {
        auto summary = files_import::import(conn, state.data_dir, as_path(archive), items);
        if (!summary.ok()) return summary.failure();
        return summary.value().to_json();
    });
}

Result<Bytes> read_activity_file(AppState& state, const std::string& id) {
    auto bytes = files_import::read_activity_file(state.data_dir, id);
    if (!bytes.ok()) return bytes.failure();
    return Bytes{std::move(bytes).value()};
}

Result<std::vector<std::string>> list_activity_file_ids(AppState& state) {
    return files_import::list_activity_file_ids(state.data_dir);
}

Result<json::Json> import_strava_snapshot(AppState& state, const std::string& path) {
    auto text = files_import::read_snapshot(path);
    if (!text.ok()) return text.failure();
    return with_db(state, [&](sqlite::Connection& conn) -> Result<json::Json> {
        auto summary = db::import_jsonl(conn, text.value(), files_import::kSnapshotSource);
        if (!summary.ok()) return summary.failure();
        return summary.value().to_json();
    });
}

}  // namespace paceloom::lib
