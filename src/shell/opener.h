// shell/opener/open {url}: hands an address inside the opener scope to the desktop's default program for
// it (the browser for https, the mail program for the feedback mailto link). Never a shell command; when
// no program takes the address the page gets an error, which the feedback form relies on.
#pragma once

#include "shell/shell_services.h"

namespace paceloom::shell {

void add_opener_service(ShellServices& services);

}  // namespace paceloom::shell
