#include "shell/application.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "lib/single_instance.h"
#include "shell/asset_scheme.h"
#include "shell/color_scheme.h"
#include "shell/file_dialogs.h"
#include "shell/gobject_ptr.h"
#include "shell/ipc_bridge.h"
#include "shell/ipc_http.h"
#include "shell/main_window.h"
#include "shell/opener.h"
#include "shell/process_services.h"
#include "shell/updater_service.h"

namespace paceloom::shell {

namespace {

// The four services in their order (dialogs, opener, updater, process), then the application information.
std::shared_ptr<ShellServices> shell_services(const HostConfig& config, ServiceSettings settings,
                                              const MainWindow& main) {
    auto services = std::make_shared<ShellServices>(config.permissions);
    add_dialog_services(*services, GTK_WINDOW(main.window));
    add_opener_service(*services);
    // A reference of its own: an event may still be delivered while the closed window goes away.
    std::shared_ptr<WebKitWebView> view(add_ref(main.web_view).release(), GObjectUnref{});
    auto events = std::make_shared<PageEvents>([view](const std::string& script) {
        webkit_web_view_evaluate_javascript(view.get(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    });
    add_updater_services(*services, std::move(settings.updater), settings.workers, std::move(events));
    add_process_services(*services, std::move(settings.restart_path));
    add_app_services(*services);
    return services;
}

// The page the window opens first. Real-window builds may name another page of the program's origin in
// $PACELOOM_E2E_START_PAGE: the page benchmark starts the program on its empty document, to time the least
// a first paint at program start can take.
std::string start_page(const WindowConfig& window) {
#ifdef PACELOOM_E2E
    if (const char* page = std::getenv("PACELOOM_E2E_START_PAGE"); page != nullptr && *page != '\0') return page;
#endif
    return window.page;
}

gboolean on_raise_request(gint fd, GIOCondition, gpointer window) noexcept {
    gtk_window_present(GTK_WINDOW(window));
    lib::answer_raise_requests(fd);
    return G_SOURCE_CONTINUE;
}

}  // namespace

Status run_application(const HostConfig& config, ServiceSettings services, const SetupHook& setup,
                       CommandHandler handler, int raise_requests_fd) {
    if (!gtk_init_check(nullptr, nullptr)) return Error{"cannot open the display"};

    GObjectPtr<WebKitWebContext> context(webkit_web_context_new());
    // One page, answered from the program's memory, yet WebKit's memory cache is what hands a preloaded
    // file (the faces, the app's stylesheet) to its use: with the document viewer's model, which keeps no
    // resource without a user, each was evicted once loaded and asked for a second time. The document
    // browser's model keeps them, and little besides for a page that never navigates.
    webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    register_asset_scheme(context.get(), config.assets);
    const MainWindow main = create_main_window(config, context.get());
    register_ipc_scheme(context.get(), main.web_view,
                        [shell = shell_services(config, std::move(services), main),
                         commands = std::move(handler)](lib::Request request, const lib::Respond& respond) {
                            return shell->handle(request, respond) || commands(std::move(request), respond);
                        });
    const ColorSchemeFollower follower(prefer_dark_theme_setter());
#ifdef PACELOOM_E2E
    allow_automation(context.get(), config, main.web_view);
#endif

    // The page is asked for first, so that WebKit starts its web process while the store opens. The state
    // still exists before the page's first request: every request is answered from the main loop, which
    // runs only once the setup is done.
    const std::string entry = fmt::format("{}/{}", kAppOrigin, start_page(config.window));
    webkit_web_view_load_uri(main.web_view, entry.c_str());
    auto set_up = setup();
    if (!set_up.ok()) {
        gtk_widget_destroy(main.window);
        return set_up.failure();
    }
    g_signal_connect(main.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    // The window lives until the loop ends, and the loop ends with it.
    if (raise_requests_fd >= 0) g_unix_fd_add(raise_requests_fd, G_IO_IN, on_raise_request, main.window);
    gtk_widget_show_all(main.window);
    gtk_main();
    return {};
}

}  // namespace paceloom::shell
