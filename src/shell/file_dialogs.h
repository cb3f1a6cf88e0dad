// The native dialogs as services: open and save file choosers (GtkFileChooserNative, which is the desktop
// portal's dialog where there is one) and message boxes, all answered from their response signal so no
// nested main loop ever runs. Never included outside src/shell/.
#pragma once

#include <gtk/gtk.h>

#include "shell/dialog_options.h"
#include "shell/shell_services.h"

namespace paceloom::shell {

// shell/dialog/open, shell/dialog/save and shell/dialog/message, parented to `window`.
void add_dialog_services(ShellServices& services, GtkWindow* window);

// A filter matching the extensions in any letter case (devices write ".FIT"); floating, as GTK hands out.
GtkFileFilter* file_filter(const FileFilter& filter);

}  // namespace paceloom::shell
