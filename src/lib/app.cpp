/*
 * Resolves the per-user data directory from the environment, falling back to the password
 * database, and guards the shared state pointer with a mutex so that commands on other threads can
 * fetch it.
 */
#include "lib/app.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace paceloom::lib {

namespace {

// An empty variable gives the same result as an unset one, since an empty path is not absolute.
std::optional<std::filesystem::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// $HOME first, as every desktop program does; the password database only when it is unset.
std::optional<std::filesystem::path> home_dir() {
    if (auto home = absolute_env("HOME")) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit to report; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown user yields 0 with `found` left null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path path(found->pw_dir);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

Result<std::filesystem::path> app_data_dir(const std::string& identifier) {
    if (auto data_home = absolute_env("XDG_DATA_HOME")) return *data_home / identifier;
    if (auto home = home_dir()) return *home / ".local" / "share" / identifier;
    return Error{"no per-user data directory: neither XDG_DATA_HOME nor a home directory is set"};
}

void App::manage(std::shared_ptr<AppState> state) {
    std::lock_guard<std::mutex> hold(mutex_);
    state_ = std::move(state);
}

// The returned copy keeps the state alive after the lock is released.
std::shared_ptr<AppState> App::state() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return state_;
}

}  // namespace paceloom::lib
