// Strict JSON records on nlohmann::ordered_json (key order is part of every answer's contract).
//
// Records arrive as objects (keys matched exactly, unknown keys ignored, null = absent for optional
// members) or, where a record allows it, as arrays holding the members by position. Every failure is one
// text naming the member, never its value: "missing field `name`", "invalid type: integer, expected a
// boolean".
//
//   auto reader = RecordReader::open(value, "Race", kRaceFields);
//   if (!reader.ok()) return reader.failure();
//   auto name = reader.value().text("name");
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"

namespace paceloom::json {

using Json = nlohmann::ordered_json;

// The deepest that arrays and objects may open inside each other in any JSON text read here. Real records
// stay below twenty levels; the limit keeps the recursive walks over a parsed value (copying, writing,
// the week edits' key sorting) far from the end of any thread's stack.
inline constexpr std::size_t kMaxNesting = 512;
inline constexpr std::string_view kNestedTooDeeply = "the JSON is nested too deeply (more than 512 levels)";

// True when arrays and objects open inside each other more than kMaxNesting deep somewhere in the text.
// Brackets inside strings do not count; the text need not be valid JSON.
bool nested_too_deeply(std::string_view text);

// One JSON value with nothing but JSON whitespace around it. The message names the fault, its line and
// column; a text nested deeper than kMaxNesting is refused before it is parsed (kNestedTooDeeply).
Result<Json> parse(std::string_view text);

// As parse(), and also refuses an object given one of `fields` twice at its top level.
Result<Json> parse_record_text(std::string_view text, std::span<const std::string_view> fields);

// The kind of a value for type errors ("integer", "string", "map", ...).
std::string describe(const Json& value);
Error invalid_type(const Json& value, std::string_view expected);

enum class ArrayForm { Allowed, Refused };

class RecordReader {
public:
    // `fields` lists the record's keys in declaration order; the array form must hold exactly that many
    // elements.
    static Result<RecordReader> open(const Json& value, std::string_view record,
                                     std::span<const std::string_view> fields,
                                     ArrayForm array_form = ArrayForm::Allowed);

    // The member's value, or nullptr when it is missing or null.
    const Json* find(std::string_view key) const;
    // The member's value, null included; nullptr only when the key is missing.
    const Json* member(std::string_view key) const;

    Result<std::string> text(std::string_view key) const;
    Result<std::optional<std::string>> optional_text(std::string_view key) const;
    Result<double> number(std::string_view key) const;
    Result<std::optional<double>> optional_number(std::string_view key) const;
    Result<std::int64_t> integer(std::string_view key) const;
    Result<std::optional<bool>> optional_boolean(std::string_view key) const;
    Result<std::optional<std::vector<std::string>>> optional_text_list(std::string_view key) const;
    Result<std::optional<std::vector<double>>> optional_number_list(std::string_view key) const;
    // A required member of any JSON type (null included), for nested records the caller reads itself.
    Result<Json> value(std::string_view key) const;
    // Where the member stands in the value (its place among the object's keys, or its array index);
    // nothing when it is missing.
    std::optional<std::size_t> position(std::string_view key) const;

private:
    RecordReader(const Json& value, std::span<const std::string_view> fields)
        : value_(&value), fields_(fields) {}
    Error missing(std::string_view key) const;

    const Json* value_;
    std::span<const std::string_view> fields_;
};

// Keeps the error that a reader of the whole value reports: the first member, in the order the value
// holds its members, that cannot be read; and only when every present member reads, the first missing
// key, in the order the members were taken.
//
//   MemberReads reads(reader);
//   reads.take("id", reader.text("id"), race.id);
//   reads.take("name", reader.text("name"), race.name);
//   if (reads.failed()) return reads.error();
class MemberReads {
public:
    explicit MemberReads(const RecordReader& reader) : reader_(&reader) {}

    template <class T, class Field>
    void take(std::string_view key, Result<T> result, Field& field) {
        if (result.ok()) field = std::move(result).value();
        else note(key, result.failure());
    }
    bool failed() const noexcept { return unreadable_.has_value() || missing_.has_value(); }
    Error error() const { return unreadable_ ? unreadable_->second : *missing_; }

private:
    void note(std::string_view key, Error error);

    const RecordReader* reader_;
    std::optional<std::pair<std::size_t, Error>> unreadable_;
    std::optional<Error> missing_;
};

// Readers of single values with the same strict typing as RecordReader, for command arguments.
Result<std::string> read_text(const Json& value);
Result<double> read_number(const Json& value);
Result<std::int64_t> read_integer(const Json& value);
Result<std::uint64_t> read_count(const Json& value);
Result<bool> read_bool(const Json& value);

// A JSON array of the texts, in order.
Json text_list(const std::vector<std::string>& items);

}  // namespace paceloom::json
