// Every error text the command layer makes itself, in one place: the conversions of lower-level failures
// (`err`) and the bridge's own errors for requests that never reach an operation. The bridge's texts name
// the command and the argument key but never repeat a value the page sent.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "common/result.h"

namespace paceloom::lib {

inline constexpr std::string_view kPoisonedLockText = "poisoned lock: another task failed inside";

// ---- err: lower-level failures as a command's error text ----

// A mutex of AppState was poisoned by a task that failed while holding it.
Error poisoned_lock();
// An operating-system error: the system's message, then " (os error N)".
Error err(const std::error_code& error);
// A worker of an asynchronous command ended without a result (an exception escaped it).
Error task_failed(std::string_view command, std::string_view reason);

// ---- the bridge's own errors ----

Error command_not_found(std::string_view command);
Error argument_missing(std::string_view command, std::string_view key);
// `reason` is a JSON reader's message, which names kinds of values, never the values.
Error argument_invalid(std::string_view command, std::string_view key, std::string_view reason);
Error arguments_not_an_object(std::string_view command);
Error arguments_nested_too_deeply(std::string_view command);
Error state_not_managed(std::string_view command);
// A request let go without an answer: its job was dropped, or the command returned without answering.
Error answer_dropped();

}  // namespace paceloom::lib
