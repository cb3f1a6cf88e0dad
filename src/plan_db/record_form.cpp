/*
 * Lets record readers accept shortened arrays and checked 32-bit counts. short_array_as_object is
 * applied to a value before a reader is opened on it, while the two count members work on an open
 * reader and share read_u32, so required and optional counts keep the same range and messages.
 */
#include "plan_db/record_form.h"

#include <limits>

#include <fmt/format.h>

namespace paceloom::plan_db {

json::Json short_array_as_object(const json::Json& value, std::size_t required,
                                 std::span<const std::string_view> fields) {
    // With eight fields and six required, only sizes 6 and 7 are converted. Shorter, full and
    // overlong arrays pass through for the reader to accept or refuse.
    if (!value.is_array() || value.size() < required || value.size() >= fields.size()) return value;
    json::Json members = json::Json::object();
    for (std::size_t i = 0; i < value.size(); ++i) members[std::string(fields[i])] = value[i];
    return members;
}

Result<std::uint32_t> read_u32(const json::Json& value) {
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    // Tested before is_number_integer, which is also true for unsigned values. For parsed JSON the
    // later branch thus gets the negatives, such as -1.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= kMax) return static_cast<std::uint32_t>(n);
        return Error{fmt::format("invalid value: integer `{}`, expected u32", n)};
    }
    if (value.is_number_integer()) {
        return Error{fmt::format("invalid value: integer `{}`, expected u32", value.get<std::int64_t>())};
    }
    return json::invalid_type(value, "u32");
}

Result<std::uint32_t> count_member(const json::RecordReader& reader, std::string_view key) {
    auto value = reader.value(key);
    if (!value.ok()) return value.failure();
    return read_u32(value.value());
}

Result<std::optional<std::uint32_t>> optional_count_member(const json::RecordReader& reader,
                                                           std::string_view key) {
    const json::Json* found = reader.find(key);
    if (found == nullptr) return std::optional<std::uint32_t>();
    // Once a value is found, a malformed one is an error and is not taken as none.
    auto count = read_u32(*found);
    if (!count.ok()) return count.failure();
    return std::optional<std::uint32_t>(count.value());
}

}  // namespace paceloom::plan_db
