/*
 * Holds one text with its version; asking at any other version empties it until keep() fills it
 * again.
 */
#include "lib/kept_list.h"

#include <utility>

namespace paceloom::lib {

void KeptList::keep(json::AsciiJson text, StoreVersion version) {
    text_ = std::move(text);
    version_ = version;
}

std::optional<json::AsciiJson> KeptList::text_at(StoreVersion version) {
    if (text_ && version != version_) text_.reset();
    return text_;
}

}  // namespace paceloom::lib
