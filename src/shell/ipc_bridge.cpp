#include "shell/ipc_bridge.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "shell/gobject_ptr.h"
#include "shell/ipc_http.h"
#include "shell/main_thread.h"
#include "shell/scheme_response.h"

namespace paceloom::shell {

namespace {

Headers cors_headers() { return {{"Access-Control-Allow-Origin", std::string(kAppOrigin)}}; }

void finish(WebKitURISchemeRequest* request, HttpAnswer answer) {
    finish_request(request, answer.status, answer.content_type, std::move(answer.body), cors_headers());
}

void refuse(WebKitURISchemeRequest* request, int status, const std::string& text) {
    finish(request, HttpAnswer{status, "application/json", http_answer(lib::Answer::error(text)).body});
}

// The request body, read whole; the web view hands it over from memory.
Result<std::string> read_body(WebKitURISchemeRequest* request) {
    GObjectPtr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
    std::string body;
    if (!stream) return body;
    char chunk[64 * 1024];
    for (;;) {
        GError* raw_error = nullptr;
        const gssize n = g_input_stream_read(stream.get(), chunk, sizeof chunk, nullptr, &raw_error);
        GErrorPtr error(raw_error);
        if (n < 0) return Error{std::string("cannot read the request: ") + (error ? error->message : "")};
        if (n == 0) return body;
        body.append(chunk, static_cast<std::size_t>(n));
    }
}

// One request awaiting its answer. The answer may come from a worker thread; the WebKit request is only
// ever touched, and released, on the main thread.
class Pending {
public:
    explicit Pending(WebKitURISchemeRequest* request) : request_(add_ref(request)) {}
    ~Pending() {
        if (request_) {
            // Never expected: every dispatched command answers exactly once.
            on_main_thread([request = request_.release()] {
                GObjectPtr<WebKitURISchemeRequest> owned(request);
                refuse(owned.get(), 500, "the command ended without an answer");
            });
        }
    }

    void answer(lib::Answer answer) {
        if (answered_.exchange(true)) return;
        GObjectPtr<WebKitURISchemeRequest> request = std::move(request_);
        on_main_thread([owned = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(std::move(request)),
                        answer = std::move(answer)]() mutable {
            finish(owned->get(), http_answer(std::move(answer)));
            owned->reset();
        });
    }

private:
    GObjectPtr<WebKitURISchemeRequest> request_;
    std::atomic<bool> answered_{false};
};

class IpcBridge {
public:
    IpcBridge(WebKitWebView* page_view, CommandHandler handler)
        : page_view_(page_view), handler_(std::move(handler)) {
        g_object_add_weak_pointer(G_OBJECT(page_view_), reinterpret_cast<gpointer*>(&page_view_));
    }
    ~IpcBridge() {
        if (page_view_ != nullptr) {
            g_object_remove_weak_pointer(G_OBJECT(page_view_), reinterpret_cast<gpointer*>(&page_view_));
        }
    }
    IpcBridge(const IpcBridge&) = delete;
    IpcBridge& operator=(const IpcBridge&) = delete;

    static void on_request(WebKitURISchemeRequest* request, gpointer self) noexcept {
        try {
            static_cast<IpcBridge*>(self)->handle(request);
        } catch (const std::exception& e) {
            refuse(request, 500, e.what());
        } catch (...) {
            refuse(request, 500, "internal error");
        }
    }

private:
    bool from_app_page(WebKitURISchemeRequest* request) const {
        WebKitWebView* sender = webkit_uri_scheme_request_get_web_view(request);
        if (sender == nullptr || sender != page_view_) return false;
        const char* shown = webkit_web_view_get_uri(sender);
        return shown != nullptr && is_app_url(shown);
    }

    void handle(WebKitURISchemeRequest* request) {
        if (!from_app_page(request)) {
            refuse(request, 403, "commands are accepted only from the app's own page");
            return;
        }
        const char* method = webkit_uri_scheme_request_get_http_method(request);
        if (method != nullptr && std::strcmp(method, "OPTIONS") == 0) {
            Headers preflight = cors_headers();
            preflight.emplace_back("Access-Control-Allow-Methods", "POST");
            preflight.emplace_back("Access-Control-Allow-Headers", "Content-Type");
            finish_request(request, 204, "text/plain", "", preflight);
            return;
        }
        if (method == nullptr || std::strcmp(method, "POST") != 0) {
            refuse(request, 405, "commands are sent with POST");
            return;
        }
        auto body = read_body(request);
        if (!body.ok()) {
            refuse(request, 400, body.error());
            return;
        }
        const char* path = webkit_uri_scheme_request_get_path(request);
        lib::Request call{command_name(path != nullptr ? path : ""), std::move(body).value()};
        auto pending = std::make_shared<Pending>(request);
        // From here on only `pending` answers the request, and only once.
        hand_over(handler_, std::move(call), [pending](lib::Answer answer) { pending->answer(std::move(answer)); });
    }

    WebKitWebView* page_view_;  // cleared by GObject when the view goes away
    CommandHandler handler_;
};

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, WebKitWebView* page_view, CommandHandler handler) {
    webkit_web_context_register_uri_scheme(context, kIpcScheme, IpcBridge::on_request,
                                           new IpcBridge(page_view, std::move(handler)),
                                           [](gpointer bridge) { delete static_cast<IpcBridge*>(bridge); });
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kIpcScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kIpcScheme);
}

}  // namespace paceloom::shell
