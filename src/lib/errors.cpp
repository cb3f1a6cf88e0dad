/*
 * Builds the command layer's error texts, mostly by formatting the command's name and the argument
 * key into fixed sentences. Nothing is kept between calls, and the views passed in need to live
 * only until the call returns.
 */
#include "lib/errors.h"

#include <fmt/format.h>

#include "common/regular_file.h"

namespace paceloom::lib {

Error poisoned_lock() { return Error{std::string(kPoisonedLockText)}; }

Error err(const std::error_code& error) { return Error{os_error_text(error)}; }

Error task_failed(std::string_view command, std::string_view reason) {
    return Error{fmt::format("the background task of command {} failed: {}", command, reason)};
}

Error command_not_found(std::string_view command) {
    return Error{fmt::format("command {} not found", command)};
}

Error argument_missing(std::string_view command, std::string_view key) {
    return Error{fmt::format("command {} is missing its argument `{}`", command, key)};
}

// The text names the key before the command, the reverse of the parameter order: for set_setting
// and `value` it starts "invalid argument `value` of command set_setting: ".
Error argument_invalid(std::string_view command, std::string_view key, std::string_view reason) {
    return Error{fmt::format("invalid argument `{}` of command {}: {}", key, command, reason)};
}

Error arguments_not_an_object(std::string_view command) {
    return Error{fmt::format("the arguments of command {} are not a JSON object", command)};
}

Error arguments_nested_too_deeply(std::string_view command) {
    return Error{fmt::format("the arguments of command {} are nested too deeply", command)};
}

Error state_not_managed(std::string_view command) {
    return Error{fmt::format("command {} needs the application state, which is not set up", command)};
}

// Names no command, because the AnswerOnce destructor that uses it knows only its sink.
Error answer_dropped() { return Error{"the command ended without an answer"}; }

}  // namespace paceloom::lib
