// Handing work to the main thread, where every GTK and WebKit call of the shell runs.
#pragma once

#include <functional>

namespace paceloom::shell {

// Runs `task` on the main thread: at once when called from inside the main loop, else queued to it. The
// task must not throw.
void on_main_thread(std::function<void()> task);

}  // namespace paceloom::shell
