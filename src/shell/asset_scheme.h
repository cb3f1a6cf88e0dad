// The `paceloom` scheme: the page's files answered from the embedded asset table (never included
// outside src/shell/).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <span>
#include <string>

#include "shell/asset_table.h"

namespace paceloom::shell {

// Answers, once, what the entry document carries at this start; later loads of it carry nothing.
using EntryInsert = std::function<std::string()>;

// `table` must outlive the context. The entry document is served with `entry_insert`'s markup at the end of
// its head.
void register_asset_scheme(WebKitWebContext* context, std::span<const Asset> table, EntryInsert entry_insert);

}  // namespace paceloom::shell
