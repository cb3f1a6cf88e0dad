// Answering a request of one of the shell's URI schemes (never included outside src/shell/).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paceloom::shell {

using Headers = std::vector<std::pair<const char*, std::string>>;

// Finishes `request` with a status, a content type, extra headers and the body (moved, not copied).
void finish_request(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                    std::string body, const Headers& headers = {});

// Runs `task` on the main thread: at once when called from inside the main loop, else queued to it. The
// task must not throw.
void on_main_thread(std::function<void()> task);

}  // namespace paceloom::shell
