// The program's start: builds the host configuration, opens the main window through the shell with the
// setup hook and the command handler installed, and runs until the window is closed.
#pragma once

namespace paceloom::lib {

// Ends the process: normally when the event loop ends, with a message on standard error when start-up
// fails.
[[noreturn]] void run();

}  // namespace paceloom::lib
