// The desktop shell as the start-up sees it: one call that opens the main window of the host
// configuration, registers the shell's services for the page, runs the setup hook before the page loads
// (so no command can arrive before the state exists), serves the page and its commands, follows the
// desktop's colour scheme and runs the event loop until the window is closed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/result.h"
#include "lib/worker_pool.h"
#include "shell/host_config.h"
#include "shell/ipc_http.h"
#include "updater/updater.h"

namespace paceloom::shell {

// Runs once before the page loads.
using SetupHook = std::function<Status()>;

// What the shell's services need from the start-up: the worker pool of the updater's blocking calls,
// the path a restart starts (recorded at start-up) and the update channel.
struct ServiceSettings {
    lib::WorkerPool& workers;
    std::filesystem::path restart_path;
    updater::UpdaterOptions updater;
};

// Returns when the event loop ends, or with the error that kept the application from running. Whenever
// `raise_requests_fd` (the data folder's InstanceLock, -1 for none) is readable, a later start is waiting:
// the window is brought forward and the start told so.
Status run_application(const HostConfig& config, ServiceSettings services, const SetupHook& setup,
                       CommandHandler handler, int raise_requests_fd);

}  // namespace paceloom::shell
