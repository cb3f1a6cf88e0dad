// The page's files, compiled into the program as Brotli-compressed entries keyed by their request path
// ("/index.html", "/assets/index-….js"), and the rules for answering a request from them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paceloom::shell {

struct Asset {
    std::string_view key;     // absolute request path
    std::string_view brotli;  // the file, Brotli-compressed
};

inline constexpr std::string_view kEntryDocument = "/index.html";

// The table generated from the page's build output at build time.
std::span<const Asset> embedded_assets();

// The entry for a request path: the exact key, then the key + ".html", then + "/index.html", and
// finally the entry document; nullptr only when the table has no entry document either.
const Asset* find_asset(std::span<const Asset> table, std::string_view path);

// The content type for a key, by its extension.
std::string_view content_type(std::string_view key);

Result<std::string> decompress(std::string_view brotli);

}  // namespace paceloom::shell
