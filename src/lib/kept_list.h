// The last activity list written, kept to answer list_activities again until the store changes. It is read
// first as the program starts, while WebKit starts its processes, so that the page's first request, sent as
// soon as its document starts, is answered at once; a reload of the list is then answered from the same text
// instead of writing ten years of rows again. The text is kept in ASCII, the form in which the bridge hands a
// large answer to the page, and every answer shares it: nothing is copied or checked again. Any write through
// the connection, and any commit by another connection to the same file, moves the store's version and drops
// the text.
#pragma once

#include <cstdint>
#include <optional>

#include "json/ascii_json.h"

namespace paceloom::lib {

// Where the store stood: the rows written through our connection, and SQLite's count of commits made by
// other connections to the same file.
struct StoreVersion {
    std::int64_t own_writes = 0;
    std::int64_t others_commits = 0;
    bool operator==(const StoreVersion&) const = default;
};

// Used only while AppState's `db` is held, so it needs no lock of its own.
class KeptList {
public:
    // Keeps `text`, the list as it was at `version`, in place of any text kept before.
    void keep(json::AsciiJson text, StoreVersion version);
    // The kept text, shared, when the store still stands at the version it was read at; otherwise the text
    // is dropped and nothing is answered.
    std::optional<json::AsciiJson> text_at(StoreVersion version);

private:
    std::optional<json::AsciiJson> text_;
    StoreVersion version_;
};

}  // namespace paceloom::lib
