/*
 * Escapes the text as it is taken in, so no unescaped form is ever kept.
 */
#include "json/ascii_json.h"

#include <utility>

#include "json/writer.h"

namespace paceloom::json {

AsciiJson::AsciiJson(std::string json) : text_(std::make_shared<const std::string>(ascii_only(std::move(json)))) {}

}  // namespace paceloom::json
