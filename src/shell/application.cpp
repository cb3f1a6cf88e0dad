#include "shell/application.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <fmt/format.h>

#include "shell/asset_scheme.h"
#include "shell/gobject_ptr.h"
#include "shell/ipc_bridge.h"
#include "shell/ipc_http.h"
#include "shell/main_window.h"

namespace paceloom::shell {

Status run_application(const HostConfig& config, const SetupHook& setup, CommandHandler handler) {
    if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display"};

    GObjectPtr<WebKitWebContext> context(webkit_web_context_new());
    register_asset_scheme(context.get(), config.assets);
    const MainWindow main = create_main_window(config, context.get());
    register_ipc_scheme(context.get(), main.web_view, std::move(handler));
#ifdef PACELOOM_E2E
    allow_automation(context.get(), config, main.web_view);
#endif

    // The state exists before the page can send its first command.
    auto set_up = setup();
    if (!set_up.ok()) {
        gtk_widget_destroy(main.window);
        return set_up;
    }
    g_signal_connect(main.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    const std::string entry = fmt::format("{}/{}", kAppOrigin, config.window.page);
    webkit_web_view_load_uri(main.web_view, entry.c_str());
    gtk_widget_show_all(main.window);
    gtk_main();
    return {};
}

}  // namespace paceloom::shell
