// Appending JSON text by hand, for the large lists (every activity) where building a document first would
// cost several times as much. Produces the same text as the document writer of `dump()` below.
#pragma once

#include <string>
#include <string_view>

#include "json/record.h"

namespace paceloom::json {

// A JSON string literal; invalid UTF-8 sequences become U+FFFD, as dump() does.
void append_string(std::string& out, std::string_view text);
// A JSON number; an integral value keeps a ".0" (5000.0), a non-finite value is written as null.
void append_number(std::string& out, double value);

// The same JSON text with every character beyond ASCII written as a \uXXXX escape (two for characters
// beyond U+FFFF), so that it reads back as the same value. The text comes back unchanged, not copied,
// when it is ASCII already. Bytes that are not UTF-8 (our writers never leave any) become U+FFFD.
std::string ascii_only(std::string text);

// Compact JSON text of a document; never throws on invalid UTF-8 (replaced by U+FFFD).
std::string dump(const Json& value);

}  // namespace paceloom::json
