/*
 * Walks a key path through nested JSON objects and hands out what it finds as a number or text,
 * with absence as the only failure.
 */
#include "garmin/json_fields.h"

namespace paceloom::garmin {

// An empty path answers the value itself. The pointer leads into the caller's tree and is good
// only while that tree lives unchanged.
const json::Json* value_at(const json::Json& value, std::initializer_list<std::string_view> path) {
    const json::Json* current = &value;
    for (auto key : path) {
        if (!current->is_object()) return nullptr;
        auto found = current->find(key);
        if (found == current->end()) return nullptr;
        current = &*found;
    }
    return current;
}

std::optional<double> number_at(const json::Json& value, std::initializer_list<std::string_view> path) {
    const json::Json* found = value_at(value, path);
    if (found == nullptr || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

std::optional<std::string> text_at(const json::Json& value, std::initializer_list<std::string_view> path) {
    const json::Json* found = value_at(value, path);
    if (found == nullptr || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace paceloom::garmin
