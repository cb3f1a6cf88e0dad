// The `paceloom` scheme: the page's files answered from the embedded asset table (never included
// outside src/shell/).
#pragma once

#include <webkit2/webkit2.h>

#include <span>

#include "shell/asset_table.h"

namespace paceloom::shell {

// `table` must outlive the context.
void register_asset_scheme(WebKitWebContext* context, std::span<const Asset> table);

}  // namespace paceloom::shell
