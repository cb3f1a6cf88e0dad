/*
 * Fetches a short text into memory or streams a package into an open file, both with a blocking
 * libcurl transfer. open_https prepares the handle with the shared rules on protocol, redirects
 * and certificates; each public function then adds its own time limits and write callback. The
 * callbacks are called by libcurl during curl_easy_perform and leave their state in a Text or
 * Download on the caller's stack. That state is examined before libcurl's result code, because an
 * abort by a callback looks like a mere write error there.
 */
#include "updater/https_fetch.h"

#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include <curl/curl.h>
#include <fmt/format.h>

#include "common/c_handle.h"
#include "common/curl_global.h"
#include "common/regular_file.h"

namespace paceloom::updater {

namespace {

using CurlPtr = std::unique_ptr<CURL, Free<curl_easy_cleanup>>;

// Covers the connection phase only; the transfer that follows has its own limits, set by each
// public function.
constexpr long kConnectTimeoutSeconds = 30;
// A download that moves no byte for this long is given up.
constexpr long kStallSeconds = 60;
// A sixth redirect ends the transfer with CURLE_TOO_MANY_REDIRECTS.
constexpr long kMaxRedirects = 5;

// What a person can act on, in a few words: libcurl's own detail names addresses, ports and timings.
std::string describe(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "the server was not found";
        case CURLE_COULDNT_CONNECT: return "no connection to the server";
        case CURLE_OPERATION_TIMEDOUT: return "no answer in time";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return "the secure connection failed";
        case CURLE_UNSUPPORTED_PROTOCOL: return "redirected to an address that is not HTTPS";
        case CURLE_TOO_MANY_REDIRECTS: return "redirected too many times";
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return "the connection broke off";
        // Codes without a phrase of their own get libcurl's general text for the code.
        default: return curl_easy_strerror(code);
    }
}

Result<CurlPtr> open_https(const std::string& url, const std::string& ca_file) {
    // libcurl's global setup has to be done before the first easy handle is created.
    ensure_curl_initialised();
    CurlPtr curl(curl_easy_init());
    if (!curl) return Error{"the HTTP client could not start"};
    CURL* handle = curl.get();
    // libcurl copies the strings it is given here, so the handle does not depend on url or ca_file
    // staying alive.
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host; a valid certificate for another
    // host is refused.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would not suit transfers running on
    // worker threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Paceloom updater");
    // Loopback addresses never go through a proxy named in the environment.
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // An empty ca_file leaves libcurl's default certificate store in use.
    if (!ca_file.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, ca_file.c_str());
    return curl;
}

// What collect_text gathers for fetch_text. too_large tells a deliberate stop at the size limit
// from other failures, which the result code alone cannot do.
struct Text {
    std::string body;
    bool too_large = false;
};

size_t collect_text(char* data, size_t size, size_t count, void* user) noexcept {
    auto* text = static_cast<Text*>(user);
    try {
        // The body never grows past the limit, so the subtraction cannot wrap. With 65000 of 65536
        // bytes held, 536 are left and a chunk of 600 is refused whole.
        if (size * count > kMaxTextBytes - text->body.size()) {
            text->too_large = true;
            return 0;  // a short count makes libcurl abort the transfer
        }
        text->body.append(data, size * count);
        return size * count;
    } catch (...) {
        // Reached when the append runs out of memory; an exception must not travel through
        // libcurl's C code.
        return 0;
    }
}

// The state of one package download, shared by download_to_file and its callbacks. The descriptor
// and the listener belong to the caller and must outlive the transfer.
struct Download {
    CURL* curl = nullptr;
    int fd = -1;
    const DownloadListener* listener = nullptr;
    bool started = false;
    std::optional<std::string> failure;  // why a callback stopped the transfer
};

// The listener is the caller's code: whatever it throws becomes the download's failure.
Status notify(const DownloadListener& listener, const DownloadEvent& event) noexcept {
    try {
        listener(event);
        return {};
    } catch (const std::exception& e) {
        return Error{e.what()};
    } catch (...) {
        return Error{"The update download was stopped."};
    }
}

// Called before the first chunk (or at the end of an empty body): only a 200 answer is a package.
Status start(Download& download) {
    long status = 0;
    curl_easy_getinfo(download.curl, CURLINFO_RESPONSE_CODE, &status);
    // After redirects this is the status of the final answer. Failing here, before anything is
    // written, keeps an error page out of the package file.
    if (status != 200) return Error{fmt::format("The update download failed (HTTP status {}).", status)};
    // libcurl reports -1 when the server announced no length; content_length then stays empty.
    curl_off_t length = -1;
    curl_easy_getinfo(download.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    DownloadEvent event{DownloadEvent::Kind::Started, std::nullopt, 0};
    if (length >= 0) event.content_length = static_cast<std::uint64_t>(length);
    // Set before the listener is called, so that Started is not sent twice.
    download.started = true;
    return notify(*download.listener, event);
}

Status take_chunk(Download& download, const char* data, size_t length) {
    if (!download.started) {
        if (Status started = start(download); !started.ok()) return started;
    }
    // The bytes are written before they are reported, so a Progress event never counts data that
    // failed to reach the file.
    if (Status written = write_all(download.fd, std::string_view(data, length)); !written.ok()) {
        return Error{fmt::format("Could not save the update: {}", written.error())};
    }
    return notify(*download.listener, DownloadEvent{DownloadEvent::Kind::Progress, std::nullopt, length});
}

size_t on_chunk(char* data, size_t size, size_t count, void* user) noexcept {
    auto* download = static_cast<Download*>(user);
    try {
        Status taken = take_chunk(*download, data, size * count);
        if (taken.ok()) return size * count;
        // libcurl would report only a write error; the reason is kept here for download_to_file to
        // return.
        download->failure = taken.error();
    } catch (...) {
        // Only an allocation can fail here; the transfer stops without a saved reason.
    }
    return 0;  // a short count makes libcurl abort the transfer
}

}  // namespace

Result<TextAnswer> fetch_text(const std::string& url, std::chrono::milliseconds timeout, const std::string& ca_file) {
    auto curl = open_https(url, ca_file);
    if (!curl.ok()) return curl.failure();
    Text text;
    CURL* handle = curl.value().get();
    // Limits the whole transfer, connecting included. libcurl reads 0 as no limit.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect_text);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &text);
    const CURLcode code = curl_easy_perform(handle);
    TextAnswer answer;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    // Must come before the check of the result code: stopping at the limit makes libcurl report a
    // write error, which would hide the real cause.
    if (text.too_large) {
        // Only a manifest is read: a large error page is answered by its status, which says what went wrong.
        if (answer.status != 200) return answer;
        return Error{fmt::format("the answer is larger than {} KB", kMaxTextBytes >> 10)};
    }
    if (code != CURLE_OK) return Error{describe(code)};
    answer.body = std::move(text.body);
    return answer;
}

Status download_to_file(const std::string& url, int fd, const std::string& ca_file, const DownloadListener& listener) {
    auto curl = open_https(url, ca_file);
    if (!curl.ok()) return Error{fmt::format("The update download failed: {}.", curl.error())};
    CURL* handle = curl.value().get();
    Download download{handle, fd, &listener, false, std::nullopt};
    // Gives up when the speed stays below one byte per second for kStallSeconds. There is no limit
    // on the total time, so a large package on a slow line may take as long as it keeps moving.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &on_chunk);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &download);
    const CURLcode code = curl_easy_perform(handle);
    // The order goes from the most to the least precise reason: the saved one, then a stop without
    // a reason, then libcurl's own failures.
    if (download.failure) return Error{*download.failure};
    if (code == CURLE_WRITE_ERROR) return Error{"The update download was stopped."};
    if (code != CURLE_OK) return Error{fmt::format("The update download failed: {}.", describe(code))};
    // No chunk has arrived, so the status is still unchecked and Started has not been sent.
    if (!download.started) {
        if (Status started = start(download); !started.ok()) return started;
    }
    // A listener that throws on Finished still turns the result into an error, although the body
    // is already in the file.
    return notify(listener, DownloadEvent{DownloadEvent::Kind::Finished, std::nullopt, 0});
}

}  // namespace paceloom::updater
