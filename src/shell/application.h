// The desktop shell as the start-up sees it: one call that opens the main window of the host
// configuration, runs the setup hook before the page loads (so no command can arrive before the state
// exists), serves the page and its commands, and runs the event loop until the window is closed.
#pragma once

#include <functional>

#include "common/result.h"
#include "lib/ipc.h"
#include "shell/host_config.h"

namespace paceloom::shell {

using SetupHook = std::function<Status()>;
// false when no command has the request's name; the shell then answers with its not-found error.
using CommandHandler = std::function<bool(lib::Request request, const lib::Respond& respond)>;

// Returns when the event loop ends, or with the error that kept the application from running.
Status run_application(const HostConfig& config, const SetupHook& setup, CommandHandler handler);

}  // namespace paceloom::shell
