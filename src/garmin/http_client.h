// The blocking HTTPS client under garmin::Client: one libcurl handle per client, reused for its strictly
// sequential requests. It sets a 60-second timeout and the User-Agent and otherwise keeps libcurl's
// defaults: TLS verification on, proxies from the environment, no redirects followed (so an Authorization
// header never travels to another host) and no compression.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace paceloom::garmin {

// The most bytes of one answer's body, the size limit of an activity file: an answer that goes on beyond
// it (an endless body) is cut off there and fails instead of filling memory.
inline constexpr std::size_t kMaxBodyBytes = 64u << 20;

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // Whole header lines, "Name: value"; callers refuse values with control characters beforehand.
    std::vector<std::string> headers;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    // Set when the status and headers arrived but the body could not be read whole (cut connection,
    // timeout while reading): libcurl's description of that failure, or "the answer is larger than 64 MB".
    std::optional<std::string> body_error;
    // The body went on beyond the most bytes the request allowed.
    bool too_large = false;
};

class HttpClient {
public:
    // `plain_http` also admits http:// URLs (loopback origins only); otherwise only https:// is spoken.
    static Result<HttpClient> make(bool plain_http);
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;
    ~HttpClient();

    // An error means no response at all (no connection, TLS failure, timeout before the headers): the text
    // is libcurl's description, which callers scrub before showing it.
    // The body is read up to `max_body` bytes (never more than kMaxBodyBytes); more is a body failure.
    Result<HttpResponse> send(const HttpRequest& request, std::size_t max_body = kMaxBodyBytes);

private:
    struct Handle;
    explicit HttpClient(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

// "404 Not Found": the code and its registered reason phrase, or "<unknown status code>".
std::string status_with_reason(long status);

// A query string of name=value pairs in the given order, form-URL-encoded ("a=1&b=x%2By").
std::string encode_query(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace paceloom::garmin
