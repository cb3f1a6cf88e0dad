/*
 * Builds a complete WebKit response from a status, headers and a body held in memory, and finishes
 * the request with it. The body passes through a chain of owners (string, GBytes, input stream,
 * response), so its text stays in place until the last reference goes.
 */
#include "shell/scheme_response.h"

#include "shell/gobject_ptr.h"

namespace paceloom::shell {

void finish_request(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                    std::string body, const Headers& headers) {
    // On the heap because WebKit may read the stream after this function returns. The GBytes
    // points into this string and deletes it through the callback when its last reference is
    // dropped.
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer text) { delete static_cast<std::string*>(text); },
                                               owned);
    // Asked of the bytes, since `body` has been moved from.
    const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    // Drops only this function's reference; the stream holds its own.
    g_bytes_unref(bytes);

    GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
    // The header list replaces every header, the content type included, so it carries that one too.
    const std::string type(content_type);
    SoupMessageHeaders* soup = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(soup, "Content-Type", type.c_str());
    // Appended, not replaced, so a name listed twice is sent twice. A Content-Type among `headers`
    // would therefore join the one set above.
    for (const auto& [name, value] : headers) soup_message_headers_append(soup, name, value.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), soup);  // takes the headers
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace paceloom::shell
