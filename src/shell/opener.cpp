/*
 * Hands an address from the page to GIO's default application for it. A call passes three checks
 * in order (the form of the arguments, the url text, the gate's scope), and the first to fail
 * answers with its error. Past them the responder waits on the heap while the launch runs, and the
 * callback answers the page.
 */
#include "shell/opener.h"

#include <gio/gio.h>

#include <array>
#include <string>

#include <fmt/format.h>

#include "shell/gobject_ptr.h"

namespace paceloom::shell {

namespace {

constexpr std::array<std::string_view, 1> kFields = {"url"};

// `data` is the responder that open_url allocated. Taking it into a unique_ptr first frees it on
// every path, a throwing answer included.
void on_launched(GObject*, GAsyncResult* result, gpointer data) noexcept {
    std::unique_ptr<lib::Respond> respond(static_cast<lib::Respond*>(data));
    try {
        GError* raw = nullptr;
        const gboolean launched = g_app_info_launch_default_for_uri_finish(result, &raw);
        GErrorPtr error(raw);
        if (launched) (*respond)(lib::Answer::json("null"));
        else (*respond)(lib::Answer::error(fmt::format("No program could open the address: {}",
                                                       error ? error->message : "unknown failure")));
    } catch (...) {
        // The page's promise stays open; nothing may unwind into GLib.
    }
}

void open_url(const ServiceGate& gate, const json::Json& args, lib::Respond respond) {
    auto reader = json::RecordReader::open(args, "opener arguments", kFields, json::ArrayForm::Refused);
    if (!reader.ok()) {
        respond(lib::Answer::error(reader.error()));
        return;
    }
    auto url = reader.value().text("url");
    if (!url.ok()) {
        respond(lib::Answer::error(url.error()));
        return;
    }
    if (Status allowed = gate.allow_url(url.value()); !allowed.ok()) {
        respond(lib::Answer::error(allowed.error()));
        return;
    }
    g_app_info_launch_default_for_uri_async(url.value().c_str(), nullptr, nullptr, on_launched,
                                            new lib::Respond(std::move(respond)));
}

}  // namespace

void add_opener_service(ShellServices& services) {
    // The gate is captured by reference and lives inside `services`, so that object must stay in
    // place as long as this handler can run.
    services.add("shell/opener/open", [&gate = services.gate()](const json::Json& args, lib::Respond respond) {
        open_url(gate, args, std::move(respond));
    });
}

}  // namespace paceloom::shell
