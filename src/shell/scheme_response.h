// Answering a request of one of the shell's URI schemes (never included outside src/shell/).
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace paceloom::shell {

using Headers = std::vector<std::pair<const char*, std::string>>;

// Finishes `request` with a status, a content type, extra headers and the body (moved, not copied).
void finish_request(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                    std::string body, const Headers& headers = {});

}  // namespace paceloom::shell
