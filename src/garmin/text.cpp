/*
 * Copies a text piece by piece, putting a fixed marker where the secret stood.
 */
#include "garmin/text.h"

namespace paceloom::garmin {

std::string scrub(std::string_view text, std::string_view secret) {
    // An empty needle is found again at the same place, so the loop below would never end.
    if (secret.empty()) return std::string(text);
    std::string out;
    std::size_t from = 0;
    for (auto at = text.find(secret); at != std::string_view::npos; at = text.find(secret, from)) {
        out.append(text.substr(from, at - from));
        out += "[hidden]";
        from = at + secret.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace paceloom::garmin
