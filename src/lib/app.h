// The application handle that the setup hook and every command reach the shell through: the per-user
// data directory of the identifier, the managed-state registry (one AppState, registered once), the
// worker pool of the asynchronous commands and the ordered lane of the others.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "common/result.h"
#include "lib/app_state.h"
#include "lib/worker_pool.h"

namespace paceloom::lib {

// $XDG_DATA_HOME, or .local/share under the home directory, joined with `identifier`. Relative values of
// the variables are ignored, as the XDG rules ask.
Result<std::filesystem::path> app_data_dir(const std::string& identifier);

class App {
public:
    App(std::string identifier, WorkerPool& workers)
        : identifier_(std::move(identifier)), workers_(workers) {}

    const std::string& identifier() const noexcept { return identifier_; }
    WorkerPool& workers() noexcept { return workers_; }
    // One thread: the ordered commands run on it one after another, in the order they arrived.
    WorkerPool& ordered() noexcept { return ordered_; }

    void manage(std::shared_ptr<AppState> state);
    // Empty until the setup hook has registered the state.
    std::shared_ptr<AppState> state() const;

private:
    std::string identifier_;
    WorkerPool& workers_;
    mutable std::mutex mutex_;
    std::shared_ptr<AppState> state_;
    // Last, so that it is stopped (its running command finished) before the state goes.
    WorkerPool ordered_{1};
};

}  // namespace paceloom::lib
