// The command table and the handler that the bridge calls for every request from the page: exact,
// case-sensitive lookup; ordered commands run one at a time on the ordered lane, asynchronous ones on the
// worker pool, none on the calling (main) thread. Each answer is handed to `respond` exactly once.
#pragma once

#include <span>

#include "lib/app.h"
#include "lib/command_row.h"
#include "lib/ipc.h"

namespace paceloom::lib {

// Every command the page may call.
std::span<const CommandRow> command_table();

// false when no row has the request's name: nothing ran and `respond` was not called.
bool dispatch(std::span<const CommandRow> table, App& app, Request request, const Respond& respond);

// dispatch() over the command table.
bool command_handler(App& app, Request request, const Respond& respond);

}  // namespace paceloom::lib
