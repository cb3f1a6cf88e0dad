// The recorded files of recent Garmin runs and rides: which activities still lack one (candidates), the
// files and markers kept for them in `activity-files`, and the batch download under the sync lock.
//
//   FetchRequest request{state.data_dir, kGarminOrigin, today, 25};
//   auto summary = garmin::fetch_files(state.sync_lock, state.db, request);
//
// Only ids of the form "garmin:" and digits become file names or download paths; any other id is refused
// before it reaches the file system or the network.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "garmin/sync.h"

namespace paceloom::garmin {

inline constexpr std::chrono::milliseconds kDownloadPause{250};
inline constexpr std::string_view kNotGarminId = "Not a Garmin activity id";

// Garmin's activity number of a "garmin:" id whose rest is all ASCII digits; nothing for any other id.
std::optional<std::string> garmin_number(std::string_view id);

// The ".fit" file and the ".unavailable" marker of an activity; nothing for an id that is not Garmin's.
std::optional<std::filesystem::path> file_path(const std::filesystem::path& data_dir, std::string_view id);
std::optional<std::filesystem::path> unavailable_path(const std::filesystem::path& data_dir,
                                                      std::string_view id);

// Writes the ".part" file, then renames it over the ".fit" file; fails with the system's text.
Status save_fit(const std::filesystem::path& data_dir, std::string_view id, std::string_view fit);
// An empty ".unavailable" marker: Garmin offers no file, so the activity is not asked for again.
Status mark_unavailable(const std::filesystem::path& data_dir, std::string_view id);

struct FileCandidate {
    std::string id;
    bool settled = false;  // a ".fit" file or a marker exists
    bool operator==(const FileCandidate&) const = default;
};

// Garmin runs and rides (six sport types) started on or after `first_day` with a moving time of at most
// 16 hours or none, newest first.
Result<std::vector<FileCandidate>> file_candidates(sqlite::Connection& conn,
                                                   const std::filesystem::path& data_dir,
                                                   std::string_view first_day);

struct FilesStatus {
    std::uint64_t have = 0;
    std::uint64_t total = 0;
    std::uint64_t unavailable = 0;
    bool operator==(const FilesStatus&) const = default;
};

// The status of the candidates of the 731 days up to `today`; "invalid date '…'" for a bad `today`.
Result<FilesStatus> files_status(sqlite::Connection& conn, const std::filesystem::path& data_dir,
                                 std::string_view today);
// {"have","total","unavailable"}
std::string files_status_json(const FilesStatus& status);

struct FetchFilesSummary {
    std::uint64_t downloaded = 0;
    std::uint64_t remaining = 0;
    std::vector<std::string> failed;  // "<activity id>: <message>"
    std::uint64_t unavailable = 0;
    bool rate_limited = false;
    bool operator==(const FetchFilesSummary&) const = default;
};

// {"downloaded","remaining","failed","unavailable","rateLimited"}
std::string fetch_summary_json(const FetchFilesSummary& summary);

struct FetchRequest {
    std::filesystem::path data_dir;
    std::string origin;
    std::string today;
    std::uint64_t max = 0;
    // Follows every handled activity but a rate-limited one, to go easy on Garmin.
    std::function<void()> pause = [] { std::this_thread::sleep_for(kDownloadPause); };
};

// The fetch after the sync lock is held. The database lock is taken once, to read the candidates.
Result<FetchFilesSummary> run_fetch(const FetchRequest& request, const WithDb& with_db);

// `sync_lock` and `db` as for sync(): the sync lock is tried, never waited for.
template <class SyncLock, class DbLock>
Result<FetchFilesSummary> fetch_files(SyncLock& sync_lock, DbLock& db, const FetchRequest& request) {
    return under_sync_lock(sync_lock, db, [&](const WithDb& with_db) { return run_fetch(request, with_db); });
}

}  // namespace paceloom::garmin
