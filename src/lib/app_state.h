// AppState: the one state every command shares, registered once by the setup hook and alive until the
// process ends. The data directory never changes; everything else is reached only through its two
// poisoning mutexes. Lock order: `sync_lock` before `db`; neither is re-entrant.
#pragma once

#include <filesystem>
#include <utility>

#include "db/sqlite.h"
#include "lib/kept_list.h"
#include "lib/poisoning_mutex.h"

namespace paceloom::lib {

struct AppState {
    AppState(std::filesystem::path dir, sqlite::Connection conn)
        : data_dir(std::move(dir)), db(std::move(conn)) {}

    const std::filesystem::path data_dir;
    // The process's only database connection; every database step runs while this is held.
    PoisoningMutex<sqlite::Connection> db;
    // Held for the whole of a Garmin sync or file fetch, and by the reset of all data.
    PoisoningMutex<> sync_lock;
    // Read and written while `db` is held.
    KeptList kept_list;
};

// Runs `op` on the connection while holding `db`; a poisoned mutex answers the lock error instead.
template <class Op>
auto with_db(AppState& state, Op op) -> decltype(op(std::declval<sqlite::Connection&>())) {
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    return op(*conn.value());
}

}  // namespace paceloom::lib
