// The program's identity and its restart as services: shell/app/version and shell/app/name answer the
// build's constants; shell/process/restart starts the program again from the path recorded at start-up
// and ends this process, so a restart after an update runs the newly installed version.
#pragma once

#include <filesystem>
#include <optional>

#include "shell/shell_services.h"

namespace paceloom::shell {

// The running AppImage ($APPIMAGE, when set to an absolute path): what a restart starts and an update
// replaces.
std::optional<std::filesystem::path> running_appimage();

// What a restart starts: the AppImage when running as one ($APPIMAGE, if absolute), else the resolved
// executable. Call once at start-up, before an update can replace the file.
std::filesystem::path restart_target();

// The choice itself, for tests: `appimage` is $APPIMAGE's value when set; `executable` resolves
// /proc/self/exe.
Result<std::filesystem::path> choose_restart_target(const char* appimage,
                                                    const std::filesystem::path& executable);

void add_app_services(ShellServices& services);
void add_process_services(ShellServices& services, std::filesystem::path restart_path);

}  // namespace paceloom::shell
