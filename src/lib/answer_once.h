// The one owner of a request's answer: whichever thread answers first, its answer is handed on and any
// later one is refused; a request let go unanswered (its job dropped when its lane shut down, or a command
// that returned without answering) answers itself with an error, so the page never waits forever.
//
//   auto once = std::make_shared<AnswerOnce>([](Answer answer, AnswerOnce::Origin origin) { finish(...); });
//   hand_over(handler, request, [once](Answer answer) { once->answer(std::move(answer)); });
#pragma once

#include <atomic>
#include <functional>

#include "lib/ipc.h"

namespace paceloom::lib {

class AnswerOnce {
public:
    // The command's own answer, or the error the request made for itself when it was let go unanswered.
    enum class Origin { Command, Dropped };
    // Called exactly once, on the thread that answered or let go; it must not throw.
    using Sink = std::function<void(Answer answer, Origin origin)>;

    explicit AnswerOnce(Sink sink) : sink_(std::move(sink)) {}
    // Hands on the dropped error (Origin::Dropped) when nothing answered.
    ~AnswerOnce();
    AnswerOnce(const AnswerOnce&) = delete;
    AnswerOnce& operator=(const AnswerOnce&) = delete;

    // true when this answer was handed on; false, and the answer thrown away, when the request already
    // had one. Safe to call from several threads at once.
    bool answer(Answer answer) noexcept;

private:
    Sink sink_;
    std::atomic<bool> answered_{false};
};

}  // namespace paceloom::lib
