/*
 * Turns events into script calls and runs them, with other queued tasks, one after another on the
 * main thread. Posting is queueing a task that runs the event's script, so both kinds share one
 * queue and one order. The mutex guards the queue and the draining flag together, which keeps at
 * most one drain scheduled or running.
 */
#include "shell/page_events.h"

#include "json/writer.h"
#include "shell/main_thread.h"

namespace paceloom::shell {

// Channel "a" with payload {"n":1} gives window.__paceloomEvent && window.__paceloomEvent("a",
// {"n":1}); and the first half skips the event while the page has not defined the function.
std::string event_script(std::string_view channel, const json::Json& payload) {
    std::string script = "window.__paceloomEvent && window.__paceloomEvent(";
    json::append_string(script, channel);
    script += ", ";
    script += json::dump(payload);
    script += ");";
    return script;
}

// The script is built on the calling thread, so `payload` need not outlive the call.
void PageEvents::post(std::string_view channel, const json::Json& payload) {
    then([self = shared_from_this(), script = event_script(channel, payload)] { self->run_script_(script); });
}

void PageEvents::then(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        queue_.push_back(std::move(task));
        // The drain under way will still find this task, since it checks for an empty queue under
        // the same lock.
        if (draining_) return;
        draining_ = true;
    }
    // One drain at a time, taking the tasks strictly in order.
    on_main_thread([self = shared_from_this()] { self->drain(); });
}

void PageEvents::drain() {
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            if (queue_.empty()) {
                // Cleared under the lock that saw the queue empty: a task queued just after finds
                // false and schedules a new drain, so none is left stranded.
                draining_ = false;
                return;
            }
            // Moved out so that it runs with the lock released; a task may itself call `post` or
            // `then`.
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            task();
        } catch (...) {
            // A failed delivery must not stop the ones after it.
        }
    }
}

}  // namespace paceloom::shell
