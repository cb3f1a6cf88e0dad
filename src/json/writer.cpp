#include "json/writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "common/large_text.h"
#include "common/text.h"

namespace paceloom::json {

namespace {

// Bytes written as they are: printable ASCII other than the quote and the backslash.
bool is_plain(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

void append_string(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // Runs of plain bytes go out in one piece: most text is nothing else.
        std::size_t run = i;
        while (run < text.size() && is_plain(static_cast<unsigned char>(text[run]))) ++run;
        out.append(text.substr(i, run - i));
        if (run == text.size()) break;
        i = run;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = text::utf8_sequence_length(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += fmt::format("\\u{:04x}", c);
        }
        ++i;
    }
    out.push_back('"');
}

void append_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The shortest text that reads back as the same double: at most 24 characters.
    char text[32];
    const auto written = fmt::format_to_n(text, sizeof text, "{}", value);
    const std::string_view number(text, written.out - text);
    out.append(number);
    if (number.find_first_of(".e") == std::string_view::npos) out += ".0";
}

namespace {

void append_escape(std::string& out, unsigned unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                            kHex[unit & 0xF]};
    out.append(escape, sizeof escape);
}

unsigned code_point(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]) & 0x3Fu; };
    const auto lead = static_cast<unsigned char>(sequence[0]);
    switch (sequence.size()) {
        case 2: return ((lead & 0x1Fu) << 6) | byte(1);
        case 3: return ((lead & 0x0Fu) << 12) | (byte(1) << 6) | byte(2);
        default: return ((lead & 0x07u) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
    }
}

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The index of the first byte from `from` on that is not ASCII, or the text's size. Eight bytes are tested
// at a time: a list of ten years is megabytes long, and mostly ASCII.
std::size_t first_beyond_ascii(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t i = from;
    for (; i + sizeof(std::uint64_t) <= text.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHighBits) != 0) break;
    }
    return static_cast<std::size_t>(std::find_if_not(text.begin() + static_cast<long>(i), text.end(), is_ascii) -
                                    text.begin());
}

}  // namespace

std::string ascii_only(std::string text) {
    std::size_t i = first_beyond_ascii(text, 0);
    if (i == text.size()) return text;
    std::string out;
    reserve_large(out, text.size() + text.size() / 4);
    out.append(text, 0, i);
    while (i < text.size()) {
        const std::size_t length = text::utf8_sequence_length(text, i);
        if (length == 0) {
            append_escape(out, 0xFFFD);
            ++i;
        } else {
            const unsigned code = code_point(std::string_view(text).substr(i, length));
            if (code < 0x10000) {
                append_escape(out, code);
            } else {
                append_escape(out, 0xD800 + ((code - 0x10000) >> 10));
                append_escape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            }
            i += length;
        }
        // The ASCII up to the next character beyond it goes out in one piece.
        const std::size_t next = first_beyond_ascii(text, i);
        out.append(text, i, next - i);
        i = next;
    }
    return out;
}

std::string dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace paceloom::json
