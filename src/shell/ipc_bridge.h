// The `ipc` scheme: the page POSTs a command's JSON arguments to ipc://localhost/<command> and receives
// the answer as the response (never included outside src/shell/). Only the main web view, while it shows
// the app's own page, may call; the scheme is CORS-enabled for the app's origin alone. A large JSON answer
// comes as a ticket that the page redeems on the script-message channel kAnswerChannel of the same view,
// under the same check.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/application.h"

namespace paceloom::shell {

// The context owns the bridge from here on. `page_view` is the one web view whose page may call.
void register_ipc_scheme(WebKitWebContext* context, WebKitWebView* page_view, CommandHandler handler);

}  // namespace paceloom::shell
