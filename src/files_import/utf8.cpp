/*
 * Walks a text one UTF-8 sequence at a time. Both public functions advance by sequence_length,
 * where 0 marks a malformed spot: is_valid_utf8 stops there, while lossy_utf8 writes U+FFFD and
 * goes on.
 */
#include "files_import/utf8.h"

#include <cstdint>

namespace paceloom::files_import {

namespace {

// The length of the well-formed sequence starting at `pos`, or 0 when it is not one.
std::size_t sequence_length(std::string_view text, std::size_t pos) {
    // The cast matters where char is signed: a lead such as 0xC2 would otherwise compare as
    // negative.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
    // The bounds test comes first, so a sequence cut off by the end of the text fails without
    // reading past it.
    const auto continuation = [&](std::size_t i, std::uint8_t low = 0x80, std::uint8_t high = 0xBF) {
        return pos + i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const std::uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
        const std::uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    // Left are 0x80 to 0xC1 and 0xF5 to 0xFF, which start no well-formed sequence.
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto length = sequence_length(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string lossy_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto length = sequence_length(text, pos);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skips a single byte, so the cut-off pair E2 82 becomes two U+FFFD.
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

}  // namespace paceloom::files_import
