// The main window and its web view (never included outside src/shell/). The web view stays on the app's
// own origin: navigation anywhere else (a link, a file dropped from the desktop) is refused, and no new
// window ever opens.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/host_config.h"

namespace paceloom::shell {

struct MainWindow {
    GtkWidget* window;       // owned by GTK once shown; destroying it ends the event loop
    WebKitWebView* web_view;  // owned by the window
};

MainWindow create_main_window(const HostConfig& config, WebKitWebContext* context);

// Test builds only: lets WebKitWebDriver take the main web view over.
void allow_automation(WebKitWebContext* context, const HostConfig& config, WebKitWebView* view);

}  // namespace paceloom::shell
