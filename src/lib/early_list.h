// The activity list read once as the program starts, while WebKit starts its processes, so that the page's
// first list_activities, which the page sends as soon as its document starts, is answered at once instead of
// after the longest read of the store. It is handed out once, to that first request, and only when the
// connection has written nothing since it was read; after that request nothing is kept.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace paceloom::lib {

class EarlyList {
public:
    // Keeps the list read when the connection's write count stood at `writes`; nothing once it was taken.
    void keep(std::string text, std::int64_t writes);
    // The kept list when the write count still stands where it did when it was read; nullopt otherwise.
    // Either way nothing is kept after the first call.
    std::optional<std::string> take(std::int64_t writes);

private:
    std::mutex mutex_;
    std::optional<std::string> text_;
    std::int64_t writes_ = 0;
    bool taken_ = false;
};

}  // namespace paceloom::lib
