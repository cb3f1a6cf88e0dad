/*
 * Puts a downloaded package in place, either by replacing an AppImage file or by running a package
 * installer command and waiting for it to end. Both report failure as a Status with a message fit
 * for display.
 */
#include "updater/installer.h"

#include <cerrno>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "common/regular_file.h"

extern char** environ;

namespace paceloom::updater {

namespace {

constexpr unsigned kDefaultAppImageMode = 0755;

// The old AppImage's permission bits with execute added wherever read is granted.
unsigned executable_mode(const std::filesystem::path& appimage) {
    // An old mode of 0640 becomes 0750: owner and group can read and so may execute, others still
    // may not.
    struct stat info {};
    if (::stat(appimage.c_str(), &info) != 0) return kDefaultAppImageMode;
    unsigned mode = info.st_mode & 0777u;
    if (mode & S_IRUSR) mode |= S_IXUSR;
    if (mode & S_IRGRP) mode |= S_IXGRP;
    if (mode & S_IROTH) mode |= S_IXOTH;
    // The owner gets execute in any case, so the new AppImage can be started even if the old one
    // lacked read permission.
    return mode | S_IXUSR;
}

Result<int> wait_for(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait before the installer ends; only other errors give up.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return Error{fmt::format("Could not wait for the package installer: {}", os_error_text(errno))};
        }
    }
    return status;
}

}  // namespace

Status replace_appimage(PrivateFile& package, const std::filesystem::path& appimage) {
    return package.replace(appimage, executable_mode(appimage));
}

Status run_installer(const std::vector<std::string>& command, const std::filesystem::path& package) {
    if (command.empty()) return Error{"No package installer is configured."};
    std::vector<std::string> args = command;
    args.push_back(package.string());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // process is started.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno. It looks the command
    // up in PATH and uses no shell, so a package path with spaces stays one argument.
    if (const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
        return Error{fmt::format("Could not start the package installer ({}): {}", command[0], os_error_text(error))};
    }
    const auto status = wait_for(pid);
    if (!status.ok()) return status.failure();
    const int raw = status.value();
    if (WIFEXITED(raw) && WEXITSTATUS(raw) == 0) return {};
    if (WIFEXITED(raw)) {
        return Error{fmt::format("The package installer ({}) failed with exit status {}.", fmt::join(command, " "),
                                 WEXITSTATUS(raw))};
    }
    return Error{fmt::format("The package installer ({}) was stopped by signal {}.", fmt::join(command, " "),
                             WTERMSIG(raw))};
}

}  // namespace paceloom::updater
