// A scripted HTTPS server on 127.0.0.1 for the updater tests: a release host answering the manifest and
// serving package files, recording each request's target. A held path waits until release().
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "updater/tools.h"

namespace httplib {
class SSLServer;
}

namespace paceloom::testing {

struct HostAnswer {
    int status = 200;
    std::string body;
    // Sends the body in chunks without announcing its length.
    bool chunked = false;
    // Answers with a redirect to this address (status 302 unless `status` is another 3xx).
    std::string location{};
};

class HttpsServer {
public:
    explicit HttpsServer(const Certificate& certificate);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // "https://127.0.0.1:<port>"
    std::string origin() const;

    // Answers GET `path` (an exact path, query ignored); unscripted paths answer 404.
    void answer(const std::string& path, HostAnswer answer);
    void hold(const std::string& path);
    void release();

    // The request target (path and query, as sent) of every request so far, in order.
    std::vector<std::string> requests() const;
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct State;
    std::unique_ptr<httplib::SSLServer> server_;
    std::shared_ptr<State> state_;
    std::thread thread_;
    int port_ = 0;
};

// An origin on 127.0.0.1 where nothing listens.
std::string closed_origin();

}  // namespace paceloom::testing
