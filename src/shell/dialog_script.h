// Real-window test builds only: file dialogs may be answered from a scripted list instead of a person.
// The list is the JSON array in $PACELOOM_E2E_DIALOG_ANSWERS, one answer per dialog in order (null for a
// cancelled dialog, a path, or a list of paths). Other builds never read the variable.
#pragma once

#include <optional>

#include "common/result.h"
#include "json/record.h"

namespace paceloom::shell {

// The next scripted answer; none when no script is given (always, outside test builds). A script that
// is not a JSON array, or that has run out, answers an error.
std::optional<Result<json::Json>> next_scripted_answer();

}  // namespace paceloom::shell
