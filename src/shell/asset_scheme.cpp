/*
 * Answers the page's requests for the program's own files out of a table of brotli-compressed
 * assets. Registration hands WebKit a callback and its own copy of the table's span; each request
 * then goes through on_request to serve, which finds the asset, unpacks it and replies with 200,
 * 404 or 500. Unpacked bodies are not kept, so a repeated request unpacks again.
 */
#include "shell/asset_scheme.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "shell/ipc_http.h"
#include "shell/scheme_response.h"

namespace paceloom::shell {

namespace {

#ifdef PACELOOM_E2E
// Real-window tests count how often the page asks for each file at start: every path asked for is written
// as a line to the file named by $PACELOOM_E2E_ASSET_LOG.
void log_request(const char* path) {
    const char* log = std::getenv("PACELOOM_E2E_ASSET_LOG");
    if (log == nullptr || *log == '\0') return;
    if (std::FILE* file = std::fopen(log, "a"); file != nullptr) {
        std::fprintf(file, "%s\n", path);
        std::fclose(file);
    }
}
#endif

void serve(WebKitURISchemeRequest* request, std::span<const Asset> table) {
    const char* path = webkit_uri_scheme_request_get_path(request);
#ifdef PACELOOM_E2E
    log_request(path != nullptr ? path : "/");
#endif
    const Asset* asset = find_asset(table, path != nullptr ? path : "/");
    if (asset == nullptr) {
        finish_request(request, 404, "text/plain", "not found");
        return;
    }
    auto body = decompress(asset->brotli);
    if (!body.ok()) {
        finish_request(request, 500, "text/plain", body.error());
        return;
    }
    finish_request(request, 200, content_type(asset->key), std::move(body).value());
}

// WebKit calls this from C code, which no exception may cross; one that escaped would end the
// program because of noexcept.
void on_request(WebKitURISchemeRequest* request, gpointer data) noexcept {
    try {
        serve(request, *static_cast<const std::span<const Asset>*>(data));
    } catch (const std::exception& e) {
        finish_request(request, 500, "text/plain", e.what());
    } catch (...) {
        finish_request(request, 500, "text/plain", "internal error");
    }
}

}  // namespace

// The heap copy of the span lives until WebKit runs the delete callback. It is only a view, so the
// assets themselves must outlive the context.
void register_asset_scheme(WebKitWebContext* context, std::span<const Asset> table) {
    webkit_web_context_register_uri_scheme(context, kAssetScheme, on_request, new std::span<const Asset>(table),
                                           [](gpointer data) { delete static_cast<std::span<const Asset>*>(data); });
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          kAssetScheme);
}

}  // namespace paceloom::shell
