#include "shell/ipc_bridge.h"

#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "lib/answer_once.h"
#include "shell/gobject_ptr.h"
#include "shell/held_answers.h"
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

// A large answer, in ASCII, kept for the page to collect under the ticket this answer carries.
HttpAnswer ticket_answer(HeldAnswers& held, json::AsciiJson text) {
    auto ticket = held.keep(std::move(text));
    if (!ticket.ok()) return http_answer(lib::Answer::error(ticket.error()));
    return HttpAnswer{200, kTicketType, std::move(ticket).value()};
}

struct GFree {
    void operator()(char* text) const noexcept { g_free(text); }
};

struct GBytesUnref {
    void operator()(GBytes* bytes) const noexcept { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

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

// Finishes one request on the main thread, the only thread that touches or releases the WebKit request.
// The answer may come from a worker, which writes a large answer in ASCII before handing it over (one that
// shares a kept text is in ASCII already, and goes on as it is).
lib::AnswerOnce::Sink finish_on_main_thread(WebKitURISchemeRequest* request, std::shared_ptr<HeldAnswers> held) {
    auto owned = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(add_ref(request));
    return [owned = std::move(owned), held = std::move(held)](lib::Answer answer, lib::AnswerOnce::Origin origin) {
        if (origin == lib::AnswerOnce::Origin::Dropped) {
            // Only a fault gets here (a service that never called back, a job dropped as its lane shut
            // down): the page is told so rather than left waiting.
            on_main_thread([owned, text = std::move(answer.body)] {
                refuse(owned->get(), 500, text);
                owned->reset();
            });
            return;
        }
        if (travels_by_ticket(answer)) {
            on_main_thread([owned, held, text = ticket_text(std::move(answer))]() mutable {
                finish(owned->get(), ticket_answer(*held, std::move(text)));
                owned->reset();
            });
            return;
        }
        on_main_thread([owned, answer = std::move(answer)]() mutable {
            finish(owned->get(), http_answer(std::move(answer)));
            owned->reset();
        });
    };
}

class IpcBridge {
public:
    IpcBridge(WebKitWebView* page_view, CommandHandler handler)
        : page_view_(page_view), handler_(std::move(handler)) {
        g_object_add_weak_pointer(G_OBJECT(page_view_), reinterpret_cast<gpointer*>(&page_view_));
    }
    ~IpcBridge() {
        if (page_view_ != nullptr) {
            g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(page_view_), this);
            g_signal_handlers_disconnect_by_data(page_view_, this);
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

    // The channel belongs to the page view's own content manager, so only that view can post to it.
    static gboolean on_collect(WebKitUserContentManager*, JSCValue* ticket, WebKitScriptMessageReply* reply,
                               gpointer self) noexcept {
        try {
            static_cast<IpcBridge*>(self)->collect(ticket, reply);
        } catch (const std::exception& e) {
            webkit_script_message_reply_return_error_message(reply, e.what());
        } catch (...) {
            webkit_script_message_reply_return_error_message(reply, "internal error");
        }
        return TRUE;
    }

    // Answers held for a page that is going away are never collected.
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
        if (event == WEBKIT_LOAD_STARTED) static_cast<IpcBridge*>(self)->held_->clear();
    }

private:
    bool shows_app_page() const {
        if (page_view_ == nullptr) return false;
        const char* shown = webkit_web_view_get_uri(page_view_);
        return shown != nullptr && is_app_url(shown);
    }

    bool from_app_page(WebKitURISchemeRequest* request) const {
        return webkit_uri_scheme_request_get_web_view(request) == page_view_ && shows_app_page();
    }

    void collect(JSCValue* ticket, WebKitScriptMessageReply* reply) {
        if (!shows_app_page()) {
            webkit_script_message_reply_return_error_message(reply, "answers are handed only to the app's own page");
            return;
        }
        std::optional<json::AsciiJson> text;
        if (jsc_value_is_string(ticket)) {
            const std::unique_ptr<char, GFree> name(jsc_value_to_string(ticket));
            text = held_->take(name.get());
        }
        if (!text) {
            webkit_script_message_reply_return_error_message(reply, "no answer waits under this ticket");
            return;
        }
        // The held text is ASCII, so the script engine keeps it in one byte a character straight from
        // these bytes; a C string would be widened to UTF-16 on the way in. The bytes are only borrowed:
        // the script value holds its own copy once made.
        GBytesPtr bytes(g_bytes_new_static(text->text().data(), text->text().size()));
        GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(jsc_value_get_context(ticket), bytes.get()));
        bytes.reset();
        text.reset();
        webkit_script_message_reply_return_value(reply, value.get());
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
        auto once = std::make_shared<lib::AnswerOnce>(finish_on_main_thread(request, held_));
        // From here on only `once` answers the request, and only once.
        hand_over(handler_, std::move(call), [once](lib::Answer answer) { once->answer(std::move(answer)); });
    }

    WebKitWebView* page_view_;  // cleared by GObject when the view goes away
    CommandHandler handler_;
    std::shared_ptr<HeldAnswers> held_ = std::make_shared<HeldAnswers>();
};

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, WebKitWebView* page_view, CommandHandler handler) {
    auto* bridge = new IpcBridge(page_view, std::move(handler));
    webkit_web_context_register_uri_scheme(context, kIpcScheme, IpcBridge::on_request, bridge,
                                           [](gpointer owned) { delete static_cast<IpcBridge*>(owned); });
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(page_view);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kAnswerChannel, nullptr);
    const std::string collected = std::string("script-message-with-reply-received::") + kAnswerChannel;
    g_signal_connect(content, collected.c_str(), G_CALLBACK(IpcBridge::on_collect), bridge);
    g_signal_connect(page_view, "load-changed", G_CALLBACK(IpcBridge::on_load_changed), bridge);
    auto* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kIpcScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kIpcScheme);
}

}  // namespace paceloom::shell
