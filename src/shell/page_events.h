// The one stream from the core to the page: events posted from any thread reach the page's channel
// function, window.__paceloomEvent(channel, payload), on the main thread and in the order they were
// posted. Tasks queued with `then` run in the same order, so an operation's answer never overtakes its
// last event.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "json/record.h"

namespace paceloom::shell {

// The script that hands one event to the page's channel function.
std::string event_script(std::string_view channel, const json::Json& payload);

class PageEvents : public std::enable_shared_from_this<PageEvents> {
public:
    // `run_script` runs on the main thread (the web view's evaluate_javascript in the program).
    explicit PageEvents(std::function<void(const std::string& script)> run_script)
        : run_script_(std::move(run_script)) {}

    void post(std::string_view channel, const json::Json& payload);
    // `task` must not throw.
    void then(std::function<void()> task);

private:
    void drain();

    std::function<void(const std::string&)> run_script_;
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool draining_ = false;  // a drain is scheduled or running; it empties the queue before it ends
};

}  // namespace paceloom::shell
