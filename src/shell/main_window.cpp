/*
 * Builds the GTK window around a single web view and decides where that view may navigate.
 * create_main_window() applies the configured settings and connects the navigation filter before
 * it returns, so a page the caller loads afterwards already passes through it. allow_automation()
 * is a separate step on the same context and view: it permits automation sessions, describes the
 * program to them and gives them the existing view.
 */
#include "shell/main_window.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "shell/gobject_ptr.h"
#include "shell/ipc_http.h"

namespace paceloom::shell {

namespace {

// Valid only for navigation and new-window decisions, as a response decision is of another class;
// the caller checks the type first. The returned string belongs to the request and must not be
// freed.
const char* requested_uri(WebKitPolicyDecision* decision) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    return webkit_uri_request_get_uri(request);
}

// TRUE tells WebKit that the decision was made here, FALSE leaves it to the default handler. New
// windows are refused whatever their address, and a navigation goes on only to an app URL.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) noexcept {
    try {
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
            const char* uri = requested_uri(decision);
            // The null test comes first because is_app_url() takes a string_view, which cannot be
            // built from a null pointer.
            if (uri == nullptr || !is_app_url(uri)) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
        }
        return FALSE;  // WebKit's default for everything else
    } catch (...) {
        // An exception blocks the request instead of letting it through or unwinding into GLib.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
}

void set_icon(GtkWindow* window, std::string_view rgba) {
    // The pixels are borrowed, not copied, so they must stay valid for as long as the icon is in
    // use.
    GBytes* bytes = g_bytes_new_static(rgba.data(), rgba.size());
    // Eight bits a sample with alpha, and rows 32 × 4 = 128 bytes apart.
    GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, kIconSide,
                                                         kIconSide, kIconSide * 4));
    // The pixbuf holds its own reference to the bytes, just as the window takes its own to the
    // icon.
    g_bytes_unref(bytes);
    gtk_window_set_icon(window, icon.get());
}

#ifdef PACELOOM_E2E
// The page benchmark times what happens before a WebDriver script could run (the first paint, the first
// reload): the script file named by $PACELOOM_E2E_DOCUMENT_START_SCRIPT runs at the start of every document.
void add_document_start_script(WebKitWebView* view) {
    const char* path = std::getenv("PACELOOM_E2E_DOCUMENT_START_SCRIPT");
    if (path == nullptr) return;
    gchar* source = nullptr;
    if (!g_file_get_contents(path, &source, nullptr, nullptr)) {
        std::fprintf(stderr, "paceloom: cannot read the document-start script %s\n", path);
        return;
    }
    // Runs in the top frame only; the two null lists mean no restriction by address.
    WebKitUserScript* script = webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
    webkit_user_script_unref(script);
    g_free(source);
}
#endif

WebKitWebView* create_web_view(WebKitWebContext* context) {
#ifdef PACELOOM_E2E
    // Both properties can be set only at construction. WebKit requires a view given to an
    // automation session to be created with the second one.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "is-controlled-by-automation", TRUE, nullptr));
    add_document_start_script(view);
    return view;
#else
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
#endif
}

}  // namespace

MainWindow create_main_window(const HostConfig& config, WebKitWebContext* context) {
    const WindowConfig& settings = config.window;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), settings.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), settings.width, settings.height);
    gtk_window_set_resizable(GTK_WINDOW(window), settings.resizable);
    gtk_window_set_decorated(GTK_WINDOW(window), settings.decorations);
    gtk_window_set_position(GTK_WINDOW(window), settings.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    set_icon(GTK_WINDOW(window), config.icon_rgba);

    WebKitWebView* view = create_web_view(context);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    // The container takes over the view's floating reference, so the view lives as long as the
    // window holds it.
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    return {window, view};
}

namespace {

// What the two automation handlers need. The strings are copies, so the HostConfig may go away
// earlier; the view is only borrowed.
struct Automation {
    WebKitWebView* view;
    std::string name;
    std::string version;
};

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) noexcept {
    return static_cast<Automation*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) noexcept {
    try {
        const auto* automation = static_cast<Automation*>(data);
        WebKitApplicationInfo* info = webkit_application_info_new();
        webkit_application_info_set_name(info, automation->name.c_str());
        unsigned major = 0, minor = 0, micro = 0;
        // Only the leading numbers are read: "1.4.2-beta" gives 1, 4 and 2. A part that does not
        // parse stays 0.
        std::sscanf(automation->version.c_str(), "%u.%u.%u", &major, &minor, &micro);
        webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                            static_cast<guint64>(micro));
        webkit_automation_session_set_application_info(session, info);
        webkit_application_info_unref(info);
        // The session's handler borrows the same data, which the context's signal connection owns.
        g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
    } catch (...) {
        // Without application info the session still works; nothing may unwind into GLib.
    }
}

}  // namespace

void allow_automation(WebKitWebContext* context, const HostConfig& config, WebKitWebView* view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    // GLib calls the deleter when the handler is disconnected or the context is finalized, which
    // frees the Automation exactly once.
    g_signal_connect_data(context, "automation-started", G_CALLBACK(on_automation_started),
                          new Automation{view, config.product_name, config.version},
                          [](gpointer data, GClosure*) { delete static_cast<Automation*>(data); },
                          GConnectFlags{});
}

}  // namespace paceloom::shell
