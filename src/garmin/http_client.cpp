/*
 * Sends one HTTP request at a time over a reused libcurl handle and sorts the outcome into a
 * response, a response with a body error, or an error. send builds the header list, has configure
 * set the options, and runs the transfer, during which on_header and on_body fill a Transfer on
 * send's stack. Whether the headers had ended decides which kind of failure the caller sees. The
 * handle points into send's locals during the transfer, so it is reset afterwards and configured
 * anew by the next call. status_with_reason and encode_query stand apart and use no client.
 */
#include "garmin/http_client.h"

#include <algorithm>
#include <array>
#include <utility>

#include <curl/curl.h>
#include <fmt/format.h>

#include "common/c_handle.h"
#include "common/curl_global.h"

namespace paceloom::garmin {

namespace {

using CurlPtr = std::unique_ptr<CURL, Free<curl_easy_cleanup>>;
using HeaderList = std::unique_ptr<curl_slist, Free<curl_slist_free_all>>;

// The type matters: curl_easy_setopt is variadic and reads a long for this option.
constexpr long kTimeoutSeconds = 60;
constexpr const char* kUserAgent = "Paceloom (desktop)";

// What one transfer collects through libcurl's callbacks.
struct Transfer {
    std::size_t max_body = kMaxBodyBytes;
    std::string body;
    // Separates a failure with no usable response from one that only cut the body short.
    bool headers_done = false;
    // Tells a stop at the limit from other write failures, which libcurl reports with the same
    // code.
    bool too_large = false;
};

// libcurl calls these from C: nothing may throw through them. Returning a short count aborts the transfer.
size_t on_body(char* data, size_t size, size_t count, void* user) noexcept {
    auto* transfer = static_cast<Transfer*>(user);
    try {
        // The body never grows past max_body, so the subtraction cannot wrap. With a limit of 100
        // and 90 bytes held, a chunk of 10 is taken, while one of 11 aborts the transfer and none
        // of it is kept.
        if (size * count > transfer->max_body - transfer->body.size()) {
            transfer->too_large = true;
            return 0;
        }
        transfer->body.append(data, size * count);
        return size * count;
    } catch (...) {
        // Running out of memory in append ends here: the transfer fails, but too_large stays
        // false.
        return 0;
    }
}

// The empty line after a final (non-1xx) status ends the headers: a failure after it is a body failure.
size_t on_header(char* data, size_t size, size_t count, void* user) noexcept {
    auto* transfer = static_cast<Transfer*>(user);
    // libcurl passes one complete header line per call. After "HTTP/1.1 100 Continue" and its
    // empty line the flag is true, until the status line of the next block sets it back to false.
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n")
        transfer->headers_done = true;
    else if (line.starts_with("HTTP/"))
        transfer->headers_done = false;
    return size * count;
}

// libcurl does not fill the detail buffer for every failure, so an empty one falls back to the
// general text for the code.
std::string describe(CURLcode code, const char* detail) {
    if (detail != nullptr && detail[0] != '\0') return detail;
    return curl_easy_strerror(code);
}

// The request's options on a freshly reset handle: 60 s for the whole exchange, our User-Agent, https only
// (http too for loopback test origins), certificate and host checks on, no redirects followed.
void configure(CURL* curl, const HttpRequest& request, bool plain_http, curl_slist* headers, Transfer& transfer,
               char* detail) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain_http ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process and
    // is unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    // libcurl copies neither the header list nor the error buffer, so both, like the Transfer,
    // must outlive the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Loopback origins (tests) must not be sent to a proxy named in the environment.
    if (plain_http) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // A request carries no body, so a POST sends an explicit empty one. Without these fields
        // libcurl would ask its read callback for data, by default from standard input.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
}

}  // namespace

struct HttpClient::Handle {
    CurlPtr curl;
    bool plain_http = false;
};

HttpClient::HttpClient(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// The moves and the destructor are defaulted here, where Handle is complete, because unique_ptr
// cannot delete an incomplete type. A moved-from client has no handle, so send must not be called
// on it.
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

Result<HttpClient> HttpClient::make(bool plain_http) {
    // Must come before curl_easy_init, which would otherwise run libcurl's global setup by itself.
    ensure_curl_initialised();
    CurlPtr curl(curl_easy_init());
    if (!curl) return Error{"Could not start the HTTP client"};
    auto handle = std::make_unique<Handle>();
    handle->curl = std::move(curl);
    handle->plain_http = plain_http;
    return HttpClient(std::move(handle));
}

Result<HttpResponse> HttpClient::send(const HttpRequest& request, std::size_t max_body) {
    HeaderList headers;
    for (const auto& line : request.headers) {
        // On failure the old list is left intact and still owned by `headers`, which frees it on
        // return.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown == nullptr) return Error{"Could not build the request headers"};
        (void)headers.release();
        // For a list that already has lines, append returns the same head. Without the release
        // above, reset would free the very list it is given.
        headers.reset(grown);
    }
    CURL* curl = handle_->curl.get();
    Transfer transfer;
    // A caller can lower the limit but not raise it above kMaxBodyBytes.
    transfer.max_body = std::min(max_body, kMaxBodyBytes);
    std::array<char, CURL_ERROR_SIZE> detail{};
    configure(curl, request, handle_->plain_http, headers.get(), transfer, detail.data());
    const CURLcode code = curl_easy_perform(curl);
    HttpResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // The size limit is tested first, since libcurl would describe that stop only as a failed
    // write.
    const std::string failure = code == CURLE_OK   ? std::string()
                                : transfer.too_large ? fmt::format("the answer is larger than {} MB", transfer.max_body >> 20)
                                                     : describe(code, detail.data());
    // The handle must not keep pointers to this call's buffers; its open connections stay for reuse.
    curl_easy_reset(curl);
    if (code != CURLE_OK) {
        // A status such as 404 is no failure here: it returns as an ordinary response. When only
        // the body failed, the status is kept and the partial body is dropped.
        if (!transfer.headers_done || response.status == 0) return Error{failure};
        response.body_error = failure;
        response.too_large = transfer.too_large;
        return response;
    }
    response.body = std::move(transfer.body);
    return response;
}

std::string status_with_reason(long status) {
    static constexpr std::pair<long, const char*> kPhrases[] = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {103, "Early Hints"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Content Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Content"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {425, "Too Early"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    for (const auto& [code, phrase] : kPhrases) {
        // 429 gives "429 Too Many Requests"; 418 is not in the table and gives "418 <unknown
        // status code>".
        if (code == status) return fmt::format("{} {}", status, phrase);
    }
    return fmt::format("{} <unknown status code>", status);
}

std::string encode_query(const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto encode = [](std::string& out, std::string_view text) {
        // Bytes are taken as unsigned so that those above 0x7F format as two hex digits, not as
        // negative numbers. UTF-8 text is encoded byte by byte: "é" becomes "%C3%A9".
        for (unsigned char c : text) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '*' || c == '-' || c == '.' || c == '_';
            if (plain)
                out.push_back(static_cast<char>(c));
            else if (c == ' ')
                out.push_back('+');
            else
                out += fmt::format("%{:02X}", c);
        }
    };
    std::string out;
    for (const auto& [name, value] : pairs) {
        // Each pair writes at least "=", so `out` is empty only before the first one, even when
        // names and values are empty.
        if (!out.empty()) out.push_back('&');
        encode(out, name);
        out.push_back('=');
        encode(out, value);
    }
    return out;
}

}  // namespace paceloom::garmin
