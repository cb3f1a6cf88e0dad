/*
 * Runs a scripted HTTPS server on a free port of 127.0.0.1. The constructor binds the port and
 * starts a thread that serves; for a GET the handler records the request, waits while its path is
 * held, then sends the scripted answer or a 404. The handlers and the test's own calls share one
 * State behind a mutex, so answers and holds can change while the server runs.
 */
#include "updater/https_server.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace paceloom::testing {

struct HttpsServer::State {
    mutable std::mutex mutex;
    // Signals both new requests and releases. Handlers and wait_for_requests wait on it for
    // different things, so notify_all is needed to reach the right one.
    std::condition_variable changed;
    std::map<std::string, HostAnswer> answers;
    std::vector<std::string> held;
    std::vector<std::string> requests;
};

namespace {

constexpr std::size_t kChunkSize = 7000;

// A location takes precedence over the body. A status outside 3xx is replaced by 302 then: 307 /
// 100 is 3 and stays, 200 / 100 is 2 and does not.
void send(const HostAnswer& answer, httplib::Response& response) {
    if (!answer.location.empty()) {
        response.set_redirect(answer.location, answer.status / 100 == 3 ? answer.status : 302);
        return;
    }
    response.status = answer.status;
    if (!answer.chunked) {
        response.set_content(answer.body, "application/octet-stream");
        return;
    }
    // The library calls the provider after this function has returned, so the provider needs its
    // own copy of the body.
    auto body = std::make_shared<std::string>(answer.body);
    response.set_chunked_content_provider("application/octet-stream",
                                          [body](size_t offset, httplib::DataSink& sink) {
                                              if (offset >= body->size()) {
                                                  sink.done();
                                                  return true;
                                              }
                                              // A body of 16000 bytes goes out as 7000, 7000 and
                                              // 2000; the next call finds the offset at the end
                                              // and finishes.
                                              const auto length = std::min(kChunkSize, body->size() - offset);
                                              return sink.write(body->data() + offset, length);
                                          });
}

}  // namespace

HttpsServer::HttpsServer(const Certificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.cert.c_str(), certificate.key.c_str())),
      state_(std::make_shared<State>()) {
    if (!server_->is_valid()) throw std::runtime_error("the test certificate was not accepted");
    server_->Get(".*", [state = state_](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(state->mutex);
        // Recorded before the wait, so a test can see that a held request has arrived. The target
        // includes the query, while holds and answers are matched by the path alone.
        state->requests.push_back(request.target);
        state->changed.notify_all();
        state->changed.wait(lock, [&] {
            return std::find(state->held.begin(), state->held.end(), request.path) == state->held.end();
        });
        // Looked up after the wait, so an answer set during a hold is the one sent.
        const auto found = state->answers.find(request.path);
        if (found == state->answers.end()) response.status = 404;
        else send(found->second, response);
    });
    // Bound before the thread starts, so origin() has its port as soon as the constructor is done.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsServer::~HttpsServer() {
    // Held handlers must be let go first, or the join below would wait for them without end.
    release();
    server_->stop();
    thread_.join();
}

std::string HttpsServer::origin() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

void HttpsServer::answer(const std::string& path, HostAnswer answer) {
    std::lock_guard lock(state_->mutex);
    state_->answers[path] = std::move(answer);
}

void HttpsServer::hold(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    state_->held.push_back(path);
}

void HttpsServer::release() {
    std::lock_guard lock(state_->mutex);
    state_->held.clear();
    state_->changed.notify_all();
}

std::vector<std::string> HttpsServer::requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

// Counts requests since the server started, so earlier ones count too.
bool HttpsServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

// A port the kernel just handed out, bound without listening and released again: connections to it
// are refused.
std::string closed_origin() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Port 0 lets the kernel choose, and getsockname then reads back which port it took.
    if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot find a free port on 127.0.0.1");
    }
    ::close(probe);
    return "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace paceloom::testing
