/*
 * Runs a scripted HTTP server on a loopback port, with its accept loop on a thread of its own.
 * Every request that reaches Impl::handle is recorded, matched to a route, kept waiting if a hold
 * applies, and then answered as the FakeAnswer describes. One mutex guards the routes, holds and
 * recorded requests, and one condition variable wakes both tests waiting for requests and handlers
 * waiting for release. The constructor returns once the server is running, and the destructor
 * releases held requests before it stops the server.
 */
#include "support/fake_server.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <stdexcept>

#include <httplib.h>

namespace paceloom::testing {

namespace {

struct Route {
    std::string method;
    std::string path;
    FakeServer::Handler handler;
};

bool path_matches(const std::string& pattern, const std::string& path) {
    if (!pattern.empty() && pattern.back() == '*')
        return path.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == path;
}

bool same_name(const std::string& a, const std::string& b) {
    // The form with both ends given also compares lengths, so "Host" does not match "Hosts". The
    // casts are needed because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

RecordedRequest record(const httplib::Request& req) {
    RecordedRequest r;
    r.method = req.method;
    // Splits the target as it was sent: "/a?b=1" gives the path "/a" and the query "b=1". Without
    // a '?' the whole target is the path and the query stays empty.
    const auto mark = req.target.find('?');
    r.path = req.target.substr(0, mark);
    if (mark != std::string::npos) r.query = req.target.substr(mark + 1);
    for (const auto& [name, value] : req.headers) {
        // httplib adds these four entries itself, so they are left out of what the client is
        // recorded to have sent.
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
            r.headers.emplace_back(name, value);
        }
    }
    r.body = req.body;
    return r;
}

}  // namespace

// Gives the first match. An absent header and one with an empty value both yield "", and
// has_header tells them apart.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (same_name(key, name)) return value;
    }
    return "";
}

bool RecordedRequest::has_header(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return same_name(h.first, name); });
}

struct FakeServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Route> routes;
    std::vector<std::pair<std::string, std::string>> held;
    bool released = false;
    std::vector<RecordedRequest> requests;

    // Can run on several httplib threads at once, so the shared members are touched only inside
    // the locked block.
    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest request = record(req);
        std::optional<Handler> handler;
        {
            std::unique_lock lock(mutex);
            // Recorded before any hold takes effect, so wait_for_requests can see a request that
            // is still waiting for its answer.
            requests.push_back(request);
            changed.notify_all();
            // Searched from the newest route back, so a later route for the same path replaces an
            // earlier one. The handler is copied because it runs after the lock is gone, when
            // `routes` may have changed.
            for (auto it = routes.rbegin(); it != routes.rend() && !handler; ++it) {
                if (it->method == request.method && path_matches(it->path, request.path))
                    handler = it->handler;
            }
            const bool hold = std::any_of(held.begin(), held.end(), [&](const auto& h) {
                return h.first == request.method && path_matches(h.second, request.path);
            });
            // Waiting gives up the mutex, so other requests are still recorded and answered, and
            // release() can get in.
            if (hold) changed.wait(lock, [&] { return released; });
        }
        // Called without the lock, so a handler may use the server's own methods and a slow one
        // does not block other requests. With no matching route the answer is an empty 404.
        FakeAnswer answer = handler ? (*handler)(request) : FakeAnswer{404, ""};
        if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
        res.status = answer.status;
        if (answer.endless) {
            // The provider runs after this function has returned, so it shares ownership of the
            // body instead of referring to the local answer. It writes the same body again each
            // time it is asked.
            auto body = std::make_shared<std::string>(answer.body);
            res.set_chunked_content_provider(answer.content_type.c_str(),
                                             [body](std::size_t, httplib::DataSink& sink) {
                                                 return sink.write(body->data(), body->size());
                                             });
            return;
        }
        if (!answer.truncated) {
            res.set_content(answer.body, answer.content_type.c_str());
            return;
        }
        auto body = std::make_shared<std::string>(answer.body);
        // Announces 64 bytes more than it sends. For a body of 100 the stated length is 164: the
        // first call writes 100 bytes, the next one, at offset 100, returns false and the transfer
        // breaks off early.
        res.set_content_provider(body->size() + 64, answer.content_type.c_str(),
                                 [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset < body->size())
                                         sink.write(body->data() + offset, body->size() - offset);
                                     return offset < body->size();
                                 });
    }
};

FakeServer::FakeServer() : impl_(std::make_unique<Impl>()) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
    // A loaded machine can stall a client's reads for seconds; the default 5 s write timeout then cuts an
    // endless answer short, and the client sees a closed transfer instead of its own size cap.
    impl_->server.set_write_timeout(120, 0);
    impl_->server.Get(".*", handle);
    impl_->server.Post(".*", handle);
    impl_->server.Put(".*", handle);
    impl_->server.Delete(".*", handle);
    // The system picks a free port, so several servers can run side by side. Binding comes before
    // the thread starts, so a failure can be thrown from here.
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("fake server: cannot bind to 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so a server stopped at once would never end.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
    // Must come first: a handler still held would wait without end, and the join below would never
    // return.
    release();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string FakeServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void FakeServer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes.push_back({method, path, std::move(handler)});
}

void FakeServer::route(const std::string& method, const std::string& path, FakeAnswer answer) {
    // The answer is captured by value, so each matching request gets the same one.
    route(method, path, [answer](const RecordedRequest&) { return answer; });
}

void FakeServer::hold(const std::string& method, const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->held.emplace_back(method, path);
    // The flag is shared by all holds, so a new hold also puts those released earlier back in
    // force.
    impl_->released = false;
}

void FakeServer::release() {
    std::lock_guard lock(impl_->mutex);
    impl_->released = true;
    impl_->changed.notify_all();
}

std::vector<RecordedRequest> FakeServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy made under the lock, so the caller can read it while further requests arrive.
    return impl_->requests;
}

bool FakeServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(impl_->mutex);
    // `count` is the total since the server started, not the number of new requests. Returns false
    // if the timeout passes first.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

}  // namespace paceloom::testing
