/*
 * Reads a JSON array of strings or numbers by moving one cursor forward over the text. A caller
 * opens the array, then alternates at_end with one element reader until at_end passes the closing
 * bracket, and ends with finished. The element readers skip no whitespace themselves; at_end
 * leaves the cursor on the first character of the element. After a refusal the cursor stays where
 * the reading stopped, so the walk cannot be resumed.
 */
#include "json/list_text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <locale.h>

#include "common/text.h"

namespace paceloom::json {

namespace {

bool is_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Answers -1 for anything but a hex digit, so the result must be tested before it is made
// unsigned.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes one code point in one to four bytes. Surrogates are not checked here; escape() has
// combined or refused them before. For example 0xE9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 =
// 0xA9.
void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// As the document parser converts a number token: an integer that fits 64 bits (signed when negative,
// unsigned otherwise) is taken exactly and then converted; anything else is read as a float, and one
// beyond the double range refuses the text.
bool number_value(std::string_view token, bool integral, double& value) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (integral && token.front() == '-') {
        std::int64_t n = 0;
        // An integer too large for 64 bits fails here and falls through to the float reading
        // below. A plain -0 succeeds and gives 0.0, while -0.0 is not integral and keeps its sign
        // through strtod_l.
        if (auto [end, error] = std::from_chars(first, last, n); error == std::errc() && end == last) {
            value = static_cast<double>(n);
            return true;
        }
    } else if (integral) {
        std::uint64_t n = 0;
        if (auto [end, error] = std::from_chars(first, last, n); error == std::errc() && end == last) {
            value = static_cast<double>(n);
            return true;
        }
    }
    // strtod as the document parser calls it, but in the C locale whatever the program's is (a desktop
    // locale may write decimals with a comma); a tiny value rounds as it does there, a huge one overflows.
    static const locale_t c_numbers = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l needs a terminating zero, which a view into the middle of a list does not have.
    // Tokens of up to 63 characters are copied to the stack, longer ones to a string.
    char small[64];
    std::string large;
    const char* terminated = small;
    if (token.size() < sizeof small) {
        token.copy(small, token.size());
        small[token.size()] = '\0';
    } else {
        large.assign(token);
        terminated = large.c_str();
    }
    value = strtod_l(terminated, nullptr, c_numbers);
    // number() lets no spelled-out infinity or NaN through, so a value that is not finite means
    // the token overflowed.
    return std::isfinite(value);
}

}  // namespace

void ListText::skip_whitespace() {
    while (pos_ < text_.size() && is_whitespace(text_[pos_])) ++pos_;
}

bool ListText::open() {
    skip_whitespace();
    if (pos_ >= text_.size() || text_[pos_] != '[') return false;
    ++pos_;
    return true;
}

// A false answer means either that an element should follow or that the text is malformed, so the
// caller must look at `failed` too. For [1,2] the first call moves past nothing, the second passes
// the comma and the third passes the bracket.
bool ListText::at_end(bool& failed) {
    skip_whitespace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return true;
    }
    // No comma stands before the first element, so the first call only clears the flag.
    if (first_) {
        first_ = false;
        return false;
    }
    if (pos_ >= text_.size() || text_[pos_] != ',') {
        failed = true;
        return false;
    }
    // A trailing comma is not noticed here: for [1,] the comma is passed, and the element reader
    // then refuses the bracket.
    ++pos_;
    skip_whitespace();
    return false;
}

bool ListText::finished() {
    skip_whitespace();
    return pos_ == text_.size();
}

bool ListText::hex4(unsigned& value) {
    // The subtraction is unsigned and relies on the cursor never standing beyond the end of the
    // text.
    if (text_.size() - pos_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_value(text_[pos_++]);
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// One escape after its backslash; a high surrogate must be followed by the escape of a low one.
bool ListText::escape(std::string& out) {
    if (pos_ >= text_.size()) return false;
    switch (text_[pos_++]) {
        case '"': out.push_back('"'); return true;
        case '\\': out.push_back('\\'); return true;
        case '/': out.push_back('/'); return true;
        case 'b': out.push_back('\b'); return true;
        case 'f': out.push_back('\f'); return true;
        case 'n': out.push_back('\n'); return true;
        case 'r': out.push_back('\r'); return true;
        case 't': out.push_back('\t'); return true;
        case 'u': break;
        default: return false;
    }
    unsigned code = 0;
    if (!hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
        unsigned low = 0;
        // substr shortens the piece near the end of the text, so a cut-off pair compares unequal
        // instead of being read past the end.
        if (text_.substr(pos_, 2) != "\\u") return false;
        pos_ += 2;
        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
        // Each half carries ten bits. For D83D and DE00 this is 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
}

bool ListText::string(std::string& scratch, std::string_view& value) {
    if (pos_ >= text_.size() || text_[pos_] != '"') return false;
    const std::size_t start = ++pos_;
    bool escaped = false;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            // A view into `scratch` lasts only until the next string with escapes overwrites it,
            // so the caller must use or copy the value before reading on.
            value = escaped ? std::string_view(scratch) : text_.substr(start, pos_ - start);
            ++pos_;
            return true;
        }
        if (byte < 0x20) return false;
        if (c == '\\') {
            // The first escape ends the plain view: what was read so far is copied, which also
            // drops what an earlier element left in `scratch`. From then on every character is
            // appended, so a\tb collects a, then a tab, then b.
            if (!escaped) scratch.assign(text_.substr(start, pos_ - start));
            escaped = true;
            ++pos_;
            if (!escape(scratch)) return false;
            continue;
        }
        const std::size_t length = byte < 0x80 ? 1 : text::utf8_sequence_length(text_, pos_);
        // A length of zero marks bytes that are not valid UTF-8.
        if (length == 0) return false;
        if (escaped) scratch.append(text_.substr(pos_, length));
        pos_ += length;
    }
    return false;
}

// Checks the JSON grammar by hand before converting, because strtod_l alone would also take forms
// such as 0x10, inf or .5.
bool ListText::number(double& value) {
    const std::size_t start = pos_;
    const auto digits = [&] {
        const std::size_t from = pos_;
        while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
        return pos_ > from;
    };
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0') {
        // No digit may follow a leading zero. For 01 the reader stops after the 0, and the next
        // at_end fails on the 1.
        ++pos_;
    } else if (pos_ >= text_.size() || text_[pos_] < '1' || text_[pos_] > '9' || !digits()) {
        return false;
    }
    bool integral = true;
    if (pos_ < text_.size() && text_[pos_] == '.') {
        ++pos_;
        if (!digits()) return false;
        integral = false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
        if (!digits()) return false;
        // An exponent makes the number a float even when its value is whole, so 1e2 goes through
        // strtod_l.
        integral = false;
    }
    return number_value(text_.substr(start, pos_ - start), integral, value);
}

}  // namespace paceloom::json
