// Reading helpers shared by the plan and training records: the array form that may leave optional
// members off its end, and unsigned 32-bit counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/result.h"
#include "json/record.h"

namespace paceloom::plan_db {

// A record value as json::RecordReader reads it. An array that holds at least `required` of the
// record's `fields` but not all of them becomes the object of the members it holds, so the members left
// off its end are missing (and take their defaults) exactly as in the object form. Any other value is
// returned unchanged.
json::Json short_array_as_object(const json::Json& value, std::size_t required,
                                 std::span<const std::string_view> fields);

// A count: a JSON integer from 0 to 4294967295 (a fraction or exponent, even 4.0, is refused).
Result<std::uint32_t> read_u32(const json::Json& value);

// A required count member, and an optional one (missing or null = none).
Result<std::uint32_t> count_member(const json::RecordReader& reader, std::string_view key);
Result<std::optional<std::uint32_t>> optional_count_member(const json::RecordReader& reader,
                                                           std::string_view key);

}  // namespace paceloom::plan_db
