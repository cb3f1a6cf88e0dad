// The garmin_sync command: under the sync lock (tried, never waited for) it exchanges the saved key for a
// token, downloads the activity list of a window, stores it, records the sync, then downloads and stores
// the daily health of a window. The database lock is taken only around groups of database steps, never
// across a network call.
//
//   auto summary = garmin::sync(state.sync_lock, state.db, {state.data_dir, kGarminOrigin, full, today});
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.h"
#include "db/sqlite.h"
#include "garmin/store.h"

namespace paceloom::garmin {

inline constexpr std::string_view kSyncRunning = "A Garmin sync is already running.";

struct SyncRequest {
    std::filesystem::path data_dir;
    std::string origin;
    bool full = false;
    std::string today;
};

// Runs one group of database steps while holding the database lock, or answers the lock's error.
using WithDb = std::function<Status(const std::function<Status(sqlite::Connection&)>&)>;

// The sync after the sync lock is held.
Result<SyncSummary> run_sync(const SyncRequest& request, const WithDb& with_db);

// Runs `work(with_db)` while holding the sync lock, which is tried, never waited for: held elsewhere or
// poisoned, the answer is kSyncRunning. `sync_lock` offers try_lock() giving an optional guard; `db` offers
// lock() giving a Result of a guard that dereferences to the connection (AppState's mutexes).
template <class SyncLock, class DbLock, class Work>
auto under_sync_lock(SyncLock& sync_lock, DbLock& db, Work work)
    -> decltype(work(std::declval<const WithDb&>())) {
    auto held = sync_lock.try_lock();
    if (!held) return Error{std::string(kSyncRunning)};
    const WithDb with_db = [&db](const std::function<Status(sqlite::Connection&)>& steps) -> Status {
        auto conn = db.lock();
        if (!conn.ok()) return conn.failure();
        return steps(*conn.value());
    };
    return work(with_db);
}

template <class SyncLock, class DbLock>
Result<SyncSummary> sync(SyncLock& sync_lock, DbLock& db, const SyncRequest& request) {
    return under_sync_lock(sync_lock, db, [&](const WithDb& with_db) { return run_sync(request, with_db); });
}

}  // namespace paceloom::garmin
