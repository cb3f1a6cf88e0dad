// Lenient reading of Garmin's JSON answers: a value of the wrong type counts as absent, exactly like a
// missing key, and a nested key whose outer value is not an object is absent too.
//
//   number_at(entry, {"heartRate", "restingValue"})   // entry.heartRate.restingValue when a number
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

namespace paceloom::garmin {

// The value at the key path, or nullptr when a step is missing or passes through a non-object.
const json::Json* value_at(const json::Json& value, std::initializer_list<std::string_view> path);

// Any JSON number, whole or fractional, as a 64-bit float.
std::optional<double> number_at(const json::Json& value, std::initializer_list<std::string_view> path);

std::optional<std::string> text_at(const json::Json& value, std::initializer_list<std::string_view> path);

}  // namespace paceloom::garmin
