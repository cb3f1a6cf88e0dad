// The `ipc` scheme: the page POSTs a command's JSON arguments to ipc://localhost/<command> and receives
// the answer as the response (never included outside src/shell/). Only the main web view, while it shows
// the app's own page, may call; the scheme is CORS-enabled for the app's origin alone.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/application.h"

namespace paceloom::shell {

class IpcBridge {
public:
    explicit IpcBridge(CommandHandler handler) : handler_(std::move(handler)) {}
    IpcBridge(const IpcBridge&) = delete;
    IpcBridge& operator=(const IpcBridge&) = delete;

    // The bridge must outlive the context.
    void attach(WebKitWebContext* context);
    // The one web view whose page may call commands.
    void accept_from(WebKitWebView* view) { view_ = view; }

private:
    static void on_request(WebKitURISchemeRequest* request, gpointer self) noexcept;
    void handle(WebKitURISchemeRequest* request);
    bool from_app_page(WebKitURISchemeRequest* request) const;

    CommandHandler handler_;
    WebKitWebView* view_ = nullptr;
};

}  // namespace paceloom::shell
