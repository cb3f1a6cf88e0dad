/*
 * Parses JSON texts under a nesting limit and reads typed members out of the parsed values, with
 * each failure turned into an error text. RecordReader resolves a key to a member in the object or
 * the array form, and the single-value readers then check its type. Required members are looked up
 * with member(), so a null reaches the type check and fails there; optional ones go through
 * find(), which treats null as absent. A RecordReader holds only a pointer to the value and a view
 * of the field list, so both must outlive it.
 */
#include "json/record.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace paceloom::json {

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the person needs only the rest.
std::string strip_exception_id(const std::string& what) {
    if (what.starts_with("[json.exception.")) {
        const auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

std::string quoted_key(std::string_view key) { return fmt::format("`{}`", key); }

// nlohmann silently skips a byte-order mark before the value; only JSON whitespace may stand there.
std::optional<Error> leading_byte_order_mark(std::string_view text) {
    if (!text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
    return Error{"parse error at line 1, column 1: syntax error while parsing value - invalid literal; "
                 "a byte-order mark is not JSON"};
}

}  // namespace

// Counts open brackets in a loop rather than by recursion, so the check itself needs no more stack
// for a deeper text. The 512th level still passes and the 513th answers true.
bool nested_too_deeply(std::string_view text) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the character after a backslash, so that an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps a stray closing bracket from wrapping the unsigned depth
            // around; the parser refuses such a text afterwards.
            --depth;
        }
    }
    return false;
}

Result<Json> parse(std::string_view text) {
    if (auto mark = leading_byte_order_mark(text)) return *mark;
    if (nested_too_deeply(text)) return Error{std::string(kNestedTooDeeply)};
    try {
        // The parser reports faults by throwing, and the handler below turns them into an ordinary
        // Error.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        return Error{strip_exception_id(e.what())};
    }
}

Result<Json> parse_record_text(std::string_view text, std::span<const std::string_view> fields) {
    if (auto mark = leading_byte_order_mark(text)) return *mark;
    if (nested_too_deeply(text)) return Error{std::string(kNestedTooDeeply)};
    // nlohmann keeps the last of two equal keys; a record must refuse them, so watch the top level.
    std::set<std::string> seen;
    // Holds the first repeated key; later repeats do not replace it.
    std::optional<std::string> duplicate;
    auto watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Keys of the outermost object are reported at depth 1. Keys of nested objects, or of
        // objects inside an outermost array, come deeper and may repeat.
        if (event == Json::parse_event_t::key && depth == 1 && !duplicate) {
            auto key = parsed.get<std::string>();
            const bool known = std::find(fields.begin(), fields.end(), key) != fields.end();
            // Only keys listed in `fields` are remembered, so an unknown key may occur twice
            // without an error.
            if (known && !seen.insert(key).second) duplicate = key;
        }
        // Answering false would drop the member from the result. Parsing runs on to the end, so a
        // syntax error later in the text is reported rather than the duplicate.
        return true;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), watch);
        if (duplicate) return Error{fmt::format("duplicate field {}", quoted_key(*duplicate))};
        return value;
    } catch (const Json::exception& e) {
        return Error{strip_exception_id(e.what())};
    }
}

// Names only the kind of value: error texts travel to the page and must never echo what was sent.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "floating point";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "sequence";
        case Json::value_t::object: return "map";
        default: return "value";
    }
}

Error invalid_type(const Json& value, std::string_view expected) {
    return Error{fmt::format("invalid type: {}, expected {}", describe(value), expected)};
}

Result<std::string> read_text(const Json& value) {
    if (!value.is_string()) return invalid_type(value, "a string");
    return value.get<std::string>();
}

Result<double> read_number(const Json& value) {
    // Integers are accepted too and converted; beyond 2^53 the conversion may round.
    if (!value.is_number()) return invalid_type(value, "f64");
    return value.get<double>();
}

Result<std::int64_t> read_integer(const Json& value) {
    // The parser stores negative integers as signed and the others as unsigned, and
    // is_number_integer() is true for both, hence the second test.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // The bound is checked before the cast: 9223372036854775807 passes and the next integer is
        // refused.
        if (n <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(n);
        return Error{"invalid value: integer out of range, expected i64"};
    }
    return invalid_type(value, "i64");
}

Result<std::uint64_t> read_count(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Unsigned values have returned above, so an integer that arrives here is stored as signed, as
    // the parser does with negative ones. A float such as 5.0 is refused below as a wrong type.
    if (value.is_number_integer()) {
        return Error{"invalid value: negative integer, expected usize"};
    }
    return invalid_type(value, "usize");
}

Result<bool> read_bool(const Json& value) {
    if (!value.is_boolean()) return invalid_type(value, "a boolean");
    return value.get<bool>();
}

Result<RecordReader> RecordReader::open(const Json& value, std::string_view record,
                                        std::span<const std::string_view> fields,
                                        ArrayForm array_form) {
    if (value.is_object()) return RecordReader(value, fields);
    if (value.is_array() && array_form == ArrayForm::Allowed) {
        // Array members are found by their index in `fields`, so the lengths must agree exactly;
        // member() indexes the array without a further check.
        if (value.size() != fields.size()) {
            return Error{fmt::format("invalid length {}, expected struct {} with {} elements",
                                     value.size(), record, fields.size())};
        }
        return RecordReader(value, fields);
    }
    return invalid_type(value, fmt::format("struct {}", record));
}

const Json* RecordReader::find(std::string_view key) const {
    const Json* found = member(key);
    return (found == nullptr || found->is_null()) ? nullptr : found;
}

Error RecordReader::missing(std::string_view key) const {
    return Error{fmt::format("missing field {}", quoted_key(key))};
}

// Wraps a value reader so that a missing or null member becomes absent.
template <class T, class Read>
static Result<std::optional<T>> optional_of(const Json* member, Read read) {
    // Absence is a success holding an empty optional; only a present value of the wrong type is an
    // error.
    if (member == nullptr) return std::optional<T>();
    auto value = read(*member);
    if (!value.ok()) return value.failure();
    return std::optional<T>(std::move(value).value());
}

const Json* RecordReader::member(std::string_view key) const {
    if (value_->is_object()) {
        const auto it = value_->find(key);
        return it == value_->end() ? nullptr : &*it;
    }
    const auto pos = std::find(fields_.begin(), fields_.end(), key);
    // The key's place in the field list is the element's index. A key outside that list counts as
    // missing here, whereas the object form finds any key it holds.
    return pos == fields_.end() ? nullptr : &(*value_)[static_cast<std::size_t>(pos - fields_.begin())];
}

// A required member: a missing key is "missing field", a present null is a type error of the reader.
template <class Read>
static auto required(const Json* member, const Error& missing, Read read) -> decltype(read(Json())) {
    // The error is built by the caller before the lookup is judged, and goes unused when the
    // member is there.
    if (member == nullptr) return missing;
    return read(*member);
}

Result<std::string> RecordReader::text(std::string_view key) const {
    return required(member(key), missing(key), read_text);
}

Result<std::optional<std::string>> RecordReader::optional_text(std::string_view key) const {
    return optional_of<std::string>(find(key), read_text);
}

Result<double> RecordReader::number(std::string_view key) const {
    return required(member(key), missing(key), read_number);
}

Result<std::optional<double>> RecordReader::optional_number(std::string_view key) const {
    return optional_of<double>(find(key), read_number);
}

Result<std::int64_t> RecordReader::integer(std::string_view key) const {
    return required(member(key), missing(key), read_integer);
}

Result<std::optional<bool>> RecordReader::optional_boolean(std::string_view key) const {
    return optional_of<bool>(find(key), read_bool);
}

// Reads the elements in order and stops at the first that fails, with an error that does not say
// which one it was. A null element is such a failure, and an empty array gives an empty list, not
// an absent one.
template <class T, class Read>
static Result<std::vector<T>> list_of(const Json& value, Read read) {
    if (!value.is_array()) return invalid_type(value, "a sequence");
    std::vector<T> items;
    items.reserve(value.size());
    for (const auto& element : value) {
        auto item = read(element);
        if (!item.ok()) return item.failure();
        items.push_back(std::move(item).value());
    }
    return items;
}

Result<std::optional<std::vector<std::string>>> RecordReader::optional_text_list(
    std::string_view key) const {
    return optional_of<std::vector<std::string>>(
        find(key), [](const Json& v) { return list_of<std::string>(v, read_text); });
}

Result<std::optional<std::vector<double>>> RecordReader::optional_number_list(
    std::string_view key) const {
    return optional_of<std::vector<double>>(
        find(key), [](const Json& v) { return list_of<double>(v, read_number); });
}

Result<Json> RecordReader::value(std::string_view key) const {
    const Json* found = member(key);
    if (found == nullptr) return missing(key);
    // Hands out a copy, so the answer does not depend on the source value staying alive.
    return *found;
}

std::optional<std::size_t> RecordReader::position(std::string_view key) const {
    if (value_->is_object()) {
        // ordered_json keeps the keys in insertion order, so counting along gives the member's
        // place: in {"b":1,"a":2} the key a stands at 1.
        std::size_t index = 0;
        for (const auto& [name, member] : value_->items()) {
            if (name == key) return index;
            ++index;
        }
        return std::nullopt;
    }
    const auto pos = std::find(fields_.begin(), fields_.end(), key);
    if (pos == fields_.end()) return std::nullopt;
    return static_cast<std::size_t>(pos - fields_.begin());
}

// Sorts a failure by whether the key is present. If id is taken before name but the object holds
// name first and neither can be read, id is noted at place 1 and name then replaces it at place 0.
void MemberReads::note(std::string_view key, Error error) {
    const auto place = reader_->position(key);
    if (!place) {
        // The first missing key stays, since missing keys have no place in the value to compare
        // by.
        if (!missing_) missing_ = std::move(error);
        return;
    }
    if (!unreadable_ || *place < unreadable_->first) unreadable_.emplace(*place, std::move(error));
}

Json text_list(const std::vector<std::string>& items) {
    // Starting from an explicit array makes an empty input give [] and not null.
    Json list = Json::array();
    for (const auto& item : items) list.push_back(item);
    return list;
}

}  // namespace paceloom::json
