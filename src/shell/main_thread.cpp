#include "shell/main_thread.h"

#include <glib.h>

#include <utility>

namespace paceloom::shell {

namespace {

using Task = std::function<void()>;

gboolean run_task(gpointer data) noexcept {
    try {
        (*static_cast<Task*>(data))();
    } catch (...) {
        // The tasks handed here are written not to throw; nothing may unwind into GLib.
    }
    return G_SOURCE_REMOVE;
}

void free_task(gpointer data) noexcept { delete static_cast<Task*>(data); }

}  // namespace

// Not g_main_context_invoke: a thread that finds the main loop idle (before it starts, after it ends)
// would acquire the context and run the task itself, off the main thread.
void on_main_thread(Task task) {
    auto* owned = new Task(std::move(task));
    if (g_main_context_is_owner(g_main_context_default())) {
        run_task(owned);
        free_task(owned);
        return;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, owned, free_task);
}

}  // namespace paceloom::shell
