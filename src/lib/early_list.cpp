/*
 * Passes a text read early to the first taker, provided the write counts agree.
 */
#include "lib/early_list.h"

#include <utility>

namespace paceloom::lib {

void EarlyList::keep(std::string text, std::int64_t writes) {
    const std::lock_guard lock(mutex_);
    if (taken_) return;
    text_ = std::move(text);
    writes_ = writes;
}

std::optional<std::string> EarlyList::take(std::int64_t writes) {
    const std::lock_guard lock(mutex_);
    taken_ = true;
    // Emptied before the comparison, so a stale list is released too.
    std::optional<std::string> kept = std::exchange(text_, std::nullopt);
    if (writes != writes_) return std::nullopt;
    return kept;
}

}  // namespace paceloom::lib
