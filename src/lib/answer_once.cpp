/*
 * Settles who answers by swapping one atomic flag to true: only the caller that finds it false
 * reaches the sink.
 */
#include "lib/answer_once.h"

#include "lib/errors.h"

namespace paceloom::lib {

AnswerOnce::~AnswerOnce() {
    if (answered_.exchange(true)) return;
    sink_(Answer::error(answer_dropped().text), Origin::Dropped);
}

bool AnswerOnce::answer(Answer answer) noexcept {
    if (answered_.exchange(true)) return false;
    sink_(std::move(answer), Origin::Command);
    return true;
}

}  // namespace paceloom::lib
