// Putting a verified package in place: an AppImage replaces the running AppImage file, a deb or rpm goes
// to the system's package installer (through pkexec in the product).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "updater/private_file.h"

namespace paceloom::updater {

// Renames `package` over `appimage` in one step, executable with the old file's permission bits.
Status replace_appimage(PrivateFile& package, const std::filesystem::path& appimage);

// Runs `command` with the package path appended as its last argument (no shell in between) and waits
// for it; anything but exit status 0 is a failure.
Status run_installer(const std::vector<std::string>& command, const std::filesystem::path& package);

}  // namespace paceloom::updater
