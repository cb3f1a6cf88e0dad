// Stored list texts (an activity's tags_json and hr_zones_json) read without building a JSON document:
// listing every activity reads two of them per row. A text is read only when it is exactly one JSON
// array of strings (or of numbers) with nothing but JSON whitespace around it; those are the texts that
// the document parser reads as such an array, and they give the same values: strings with their escapes
// undone (invalid UTF-8, raw control characters and lone surrogates refuse the text), numbers as the
// document's integer or float converted to a double (a float beyond the double range refuses it).
//
//   std::string scratch;
//   bool ok = json::read_text_list(text, scratch, [&](std::string_view tag) { ... });
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace paceloom::json {

// Walks one array; the element readers return false on anything but an element of their kind.
class ListText {
public:
    explicit ListText(std::string_view text) : text_(text) {}

    // The opening bracket, after any whitespace.
    bool open();
    // true at the closing bracket (which is then passed); otherwise expects the comma between elements.
    bool at_end(bool& failed);
    // A string element; `value` views the text itself or, when the string holds escapes, `scratch`.
    bool string(std::string& scratch, std::string_view& value);
    bool number(double& value);
    // Nothing but whitespace after the closing bracket.
    bool finished();

private:
    void skip_whitespace();
    bool escape(std::string& out);
    bool hex4(unsigned& value);

    std::string_view text_;
    std::size_t pos_ = 0;
    bool first_ = true;
};

template <class OnItem>
bool read_text_list(std::string_view text, std::string& scratch, OnItem on_item) {
    ListText list(text);
    if (!list.open()) return false;
    for (bool failed = false;;) {
        if (list.at_end(failed)) return list.finished();
        std::string_view value;
        if (failed || !list.string(scratch, value)) return false;
        on_item(value);
    }
}

template <class OnItem>
bool read_number_list(std::string_view text, OnItem on_item) {
    ListText list(text);
    if (!list.open()) return false;
    for (bool failed = false;;) {
        if (list.at_end(failed)) return list.finished();
        double value = 0;
        if (failed || !list.number(value)) return false;
        on_item(value);
    }
}

}  // namespace paceloom::json
