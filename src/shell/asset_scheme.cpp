#include "shell/asset_scheme.h"

#include <exception>
#include <string>
#include <utility>

#include "shell/ipc_http.h"
#include "shell/scheme_response.h"

namespace paceloom::shell {

namespace {

struct AssetScheme {
    std::span<const Asset> table;
    EntryInsert entry_insert;
};

void serve(WebKitURISchemeRequest* request, const AssetScheme& scheme) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    const Asset* asset = find_asset(scheme.table, path != nullptr ? path : "/");
    if (asset == nullptr) {
        finish_request(request, 404, "text/plain", "not found");
        return;
    }
    auto body = decompress(asset->brotli);
    if (!body.ok()) {
        finish_request(request, 500, "text/plain", body.error());
        return;
    }
    std::string content = std::move(body).value();
    if (asset->key == kEntryDocument) content = with_head_insert(std::move(content), scheme.entry_insert());
    finish_request(request, 200, content_type(asset->key), std::move(content));
}

void on_request(WebKitURISchemeRequest* request, gpointer data) noexcept {
    try {
        serve(request, *static_cast<const AssetScheme*>(data));
    } catch (const std::exception& e) {
        finish_request(request, 500, "text/plain", e.what());
    } catch (...) {
        finish_request(request, 500, "text/plain", "internal error");
    }
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::span<const Asset> table, EntryInsert entry_insert) {
    webkit_web_context_register_uri_scheme(context, kAssetScheme, on_request,
                                           new AssetScheme{table, std::move(entry_insert)},
                                           [](gpointer data) { delete static_cast<AssetScheme*>(data); });
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context),
                                                          kAssetScheme);
}

}  // namespace paceloom::shell
