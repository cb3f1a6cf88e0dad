#include "garmin/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace paceloom::garmin {

bool has_control_characters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string scrub(std::string_view text, std::string_view secret) {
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
