#include "files_import/activity_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>
#include <utility>

#include "common/calendar.h"
#include "files_import/activity_files.h"
#include "files_import/export_reader.h"
#include "files_import/file_names.h"
#include "common/regular_file.h"

namespace paceloom::files_import {

namespace fs = std::filesystem;

namespace {

constexpr double kDuplicateWindowS = 120.0;
constexpr double kDistanceShare = 0.05;
constexpr double kDistanceFloorM = 200.0;
constexpr std::array<std::string_view, 2> kItemFields = {"row", "file"};

// A second beyond the window, in days: the index range only has to hold every row the exact test accepts,
// and the rounding of julian days (microseconds) is far below it.
constexpr double kIndexMarginDays = (kDuplicateWindowS + 1.0) / 86400.0;

constexpr const char* kExistsSql = "SELECT 1 FROM activity WHERE id = ?1";
// An existing row keeps its source, training load and heart-rate zones.
constexpr const char* kUpsertSql =
    "INSERT INTO activity (id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
    "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, is_commute, "
    "is_trainer, tags_json, source, training_load, avg_hr, max_hr, hr_zones_json) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21) "
    "ON CONFLICT(id) DO UPDATE SET start_local=excluded.start_local, sport_type=excluded.sport_type, "
    "name=excluded.name, distance_m=excluded.distance_m, moving_time_s=excluded.moving_time_s, "
    "elapsed_time_s=excluded.elapsed_time_s, elevation_gain_m=excluded.elevation_gain_m, "
    "avg_speed_mps=excluded.avg_speed_mps, max_speed_mps=excluded.max_speed_mps, "
    "avg_cadence=excluded.avg_cadence, relative_effort=excluded.relative_effort, "
    "calories=excluded.calories, is_commute=excluded.is_commute, is_trainer=excluded.is_trainer, "
    "tags_json=excluded.tags_json, avg_hr=excluded.avg_hr, max_hr=excluded.max_hr, "
    "imported_at=datetime('now')";

// Garmin rows come only from the sync; the page marks every row it builds with its own source. A start
// must be one the page can place in its calendar.
bool is_storable(const db::ActivityRow& row) {
    return !row.id.empty() && row.start_local.size() >= 19 && calendar::is_stored_start(row.start_local) &&
           row.source && !row.source->empty() && *row.source != "garmin";
}

bool distances_match(double item, const std::optional<double>& candidate) {
    if (!candidate || *candidate <= 0) return true;
    const double tolerance = std::max(kDistanceShare * std::max(*candidate, item), kDistanceFloorM);
    return std::abs(*candidate - item) <= tolerance;
}

// The three statements of one call, prepared once for all its items.
struct Statements {
    sqlite::Statement candidates;
    sqlite::Statement exists;
    sqlite::Statement upsert;

    static Result<Statements> prepare(sqlite::Connection& conn) {
        auto candidates = conn.prepare(kDuplicateCandidatesSql);
        if (!candidates.ok()) return candidates.failure();
        auto exists = conn.prepare(kExistsSql);
        if (!exists.ok()) return exists.failure();
        auto upsert = conn.prepare(kUpsertSql);
        if (!upsert.ok()) return upsert.failure();
        return Statements{std::move(candidates).value(), std::move(exists).value(), std::move(upsert).value()};
    }
};

// Another stored activity that starts within the window and, when the item has a distance, is similar.
Result<bool> is_duplicate(Statements& st, const db::ActivityRow& row) {
    auto& query = st.candidates;
    if (auto reset = query.reset(); !reset.ok()) return reset.failure();
    query.bind(1, std::string_view(row.id)).bind(2, std::string_view(row.start_local)).bind(3, kDuplicateWindowS);
    query.bind(4, kIndexMarginDays);
    const bool any_candidate = !row.distance_m || *row.distance_m <= 0;
    for (;;) {
        auto more = query.step();
        if (!more.ok()) return more.failure();
        if (!more.value()) return false;
        if (any_candidate) return true;
        auto distance = query.optional_real(1);
        if (!distance.ok()) return distance.failure();
        if (distances_match(*row.distance_m, distance.value())) return true;
    }
}

Result<bool> is_stored(Statements& st, const std::string& id) {
    if (auto reset = st.exists.reset(); !reset.ok()) return reset.failure();
    st.exists.bind(1, std::string_view(id));
    return st.exists.step();
}

Status upsert(Statements& st, const db::ActivityRow& row) {
    auto& q = st.upsert;
    if (auto reset = q.reset(); !reset.ok()) return reset;
    db::bind_leading_columns(q, row);
    q.bind(17, row.source).bind(18, row.training_load).bind(19, row.avg_hr).bind(20, row.max_hr);
    q.bind(21, row.hr_zones_s ? std::optional(db::zones_to_column(*row.hr_zones_s)) : std::nullopt);
    return q.run();
}

struct PendingFile {
    std::string id;
    std::string file;
    // The row is new to the table, so a file stored for it would belong to no row if the rows are not
    // committed.
    bool new_row;
};

// Steps 1 to 3 of an item: validation, duplicate search, upsert. A database error ends the whole call.
Status store_item(Statements& st, const ImportItem& item, FileImportSummary& summary,
                  std::vector<PendingFile>& pending) {
    const auto& row = item.row;
    if (!is_storable(row)) {
        summary.errors.push_back(row.id + ": invalid row");
        return {};
    }
    if (auto plausible = db::check_plausible(row); !plausible.ok()) {
        summary.errors.push_back(row.id + ": " + plausible.error());
        return {};
    }
    auto duplicate = is_duplicate(st, row);
    if (!duplicate.ok()) return duplicate.failure();
    if (duplicate.value()) {
        ++summary.duplicates;
        return {};
    }
    auto stored = is_stored(st, row.id);
    if (!stored.ok()) return stored.failure();
    if (auto written = upsert(st, row); !written.ok()) return written;
    ++(stored.value() ? summary.updated : summary.inserted);
    if (item.file) pending.push_back({row.id, *item.file, !stored.value()});
    checkpoint("row stored");
    return {};
}

Status store_rows(sqlite::Connection& conn, const std::vector<ImportItem>& items, FileImportSummary& summary,
                  std::vector<PendingFile>& pending) {
    auto statements = Statements::prepare(conn);
    if (!statements.ok()) return statements.failure();
    for (const auto& item : items) {
        if (auto stored = store_item(statements.value(), item, summary, pending); !stored.ok()) return stored;
    }
    return {};
}

// The stored file of each pair, or nothing when its name is no activity file or it could not be stored.
std::vector<std::optional<fs::path>> copy_files(const fs::path& dir, const std::optional<fs::path>& archive,
                                                const std::vector<PendingFile>& pending,
                                                FileImportSummary& summary) {
    std::vector<std::optional<fs::path>> stored;
    for (const auto& [id, file, new_row] : pending) {
        stored.emplace_back();
        const auto format = format_of(file);
        if (!format) continue;
        auto bytes = read_file(archive, file);
        if (!bytes.ok()) {
            summary.errors.push_back(bytes.error());
            continue;
        }
        if (auto written = store_activity_file(dir, id, *format, bytes.value()); !written.ok()) {
            summary.errors.push_back(file + ": " + written.error());
            continue;
        }
        stored.back() = dir / (stem_for_id(id) + "." + std::string(extension_of(*format)));
        ++summary.files;
        checkpoint("file stored");
    }
    return stored;
}

// Files stored for rows that were not committed after all: new rows leave no file behind.
void remove_files_of_new_rows(const std::vector<PendingFile>& pending,
                              const std::vector<std::optional<fs::path>>& stored) {
    for (std::size_t i = 0; i < pending.size(); ++i) {
        std::error_code ignored;
        if (pending[i].new_row && stored[i]) fs::remove(*stored[i], ignored);
    }
}

}  // namespace

Result<ImportItem> ImportItem::from_json(const json::Json& value) {
    auto reader = json::RecordReader::open(value, "ImportItem", kItemFields);
    if (!reader.ok()) return reader.failure();
    auto row_value = reader.value().value("row");
    if (!row_value.ok()) return row_value.failure();
    auto row = db::ActivityRow::from_json(row_value.value());
    if (!row.ok()) return row.failure();
    auto file = reader.value().optional_text("file");
    if (!file.ok()) return file.failure();
    return ImportItem{std::move(row).value(), std::move(file).value()};
}

json::Json FileImportSummary::to_json() const {
    json::Json value = json::Json::object();
    value["read"] = read;
    value["inserted"] = inserted;
    value["updated"] = updated;
    value["duplicates"] = duplicates;
    value["files"] = files;
    value["errors"] = errors;
    value["totalInDb"] = total_in_db;
    return value;
}

Result<FileImportSummary> import(sqlite::Connection& conn, const fs::path& data_dir,
                                 const std::optional<fs::path>& archive, const std::vector<ImportItem>& items) {
    FileImportSummary summary;
    summary.read = static_cast<std::int64_t>(items.size());
    std::vector<PendingFile> pending;
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    if (auto stored = store_rows(conn, items, summary, pending); !stored.ok()) return stored.failure();

    // The files are stored while the rows are not yet committed: however the process ends (a kill, the
    // window closed), the store never holds a row of this call whose file was still to come. At worst a
    // file is left that no row claims yet, and the next import of it writes it again.
    const auto dir = activity_files_dir(data_dir);
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        if (auto committed = tx.value().commit(); !committed.ok()) return committed.failure();
        return Error{os_error_text(error)};
    }
    const auto stored = copy_files(dir, archive, pending, summary);
    checkpoint("before commit");
    if (auto committed = tx.value().commit(); !committed.ok()) {
        remove_files_of_new_rows(pending, stored);
        return committed.failure();
    }
    checkpoint("committed");

    auto total = db::count_activities(conn);
    if (!total.ok()) return total.failure();
    summary.total_in_db = total.value();
    return summary;
}

}  // namespace paceloom::files_import
