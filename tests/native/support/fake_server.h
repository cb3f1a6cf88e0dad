// A scripted HTTP server on 127.0.0.1 for tests of network code. It records every request (method, path,
// raw query in order, headers, body), answers each route from a script (status, body, a delay, a body cut
// short, or a latch that holds the request open until released) and stops itself when it goes out of
// scope. Unscripted routes answer 404.
//
//   FakeServer server;
//   server.route("POST", "/token", FakeAnswer{200, R"({"access_token":"t"})"});
//   server.route("GET", "/hrv-service/*", [](const RecordedRequest& r) { return FakeAnswer{200, "{}"}; });
//   auto client = Client::connect(server.origin(), "key");
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace paceloom::testing {

struct FakeAnswer {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    // Announces more bytes than it sends, then drops the connection.
    bool truncated = false;
    std::string content_type = "application/json";
    // Sends the body again and again, chunked, until the client hangs up: an answer that never ends.
    bool endless = false;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // raw, as sent, without the '?'
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), or "" when absent.
    std::string header(const std::string& name) const;
    bool has_header(const std::string& name) const;
};

class FakeServer {
public:
    using Handler = std::function<FakeAnswer(const RecordedRequest&)>;

    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string origin() const;

    // A path ending in '*' matches every path that starts with the rest. The last route set for a request
    // wins, so a test can replace an answer.
    void route(const std::string& method, const std::string& path, Handler handler);
    void route(const std::string& method, const std::string& path, FakeAnswer answer);

    // Requests to a held route wait (after being recorded) until release().
    void hold(const std::string& method, const std::string& path);
    void release();

    std::vector<RecordedRequest> requests() const;
    // Waits until at least `count` requests were recorded; false on timeout.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace paceloom::testing
