// A start-up failure shown in a window: started from the desktop, the program's standard error goes
// nowhere, and without it the person would see nothing happen at all.
#pragma once

#include <string>

namespace paceloom::shell {

// Shows the message in a modal error dialog and returns when it is closed; does nothing without a display.
void show_failure_dialog(const std::string& message);

}  // namespace paceloom::shell
