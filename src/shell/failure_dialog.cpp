/*
 * Starts GTK if it can and runs a blocking error dialog with a fixed title and the given message.
 */
#include "shell/failure_dialog.h"

#include <gtk/gtk.h>

namespace paceloom::shell {

namespace {

constexpr const char* kTitle = "Paceloom cannot start";

}  // namespace

void show_failure_dialog(const std::string& message) {
    // Unlike gtk_init, this returns false instead of ending the process when no display can be
    // opened.
    if (!gtk_init_check(nullptr, nullptr)) return;
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", kTitle);
    // The "%s" keeps percent signs in the message from being read as format directives.
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), kTitle);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace paceloom::shell
