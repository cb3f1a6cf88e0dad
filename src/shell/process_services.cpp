/*
 * Answers the page's questions about the program's name and version, and starts the program anew
 * on request. The path to start is chosen once by restart_target and handed to
 * add_process_services, whose handler keeps it. On a restart call the new process is spawned
 * first, then the page is answered, and the GTK main loop ends only if the spawn succeeded.
 */
#include "shell/process_services.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "common/version.h"
#include "lib/command_row.h"
#include "shell/gobject_ptr.h"

namespace paceloom::shell {

namespace {

Status start_program(const std::filesystem::path& program) {
    // restart_target gives an empty path when nothing could be resolved; the failure surfaces
    // here, when a restart is asked for.
    if (program.empty()) return Error{"The program's own path is not known; restart Paceloom by hand."};
    std::string path = program.string();
    // g_spawn_async wants a null-terminated array of mutable strings, hence the local copy in
    // `path`, which must live until the call returns.
    char* argv[] = {path.data(), nullptr};
    GError* raw = nullptr;
    // No shell and no search of PATH: the recorded file itself, with this process's environment.
    const gboolean started =
        g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &raw);
    GErrorPtr error(raw);
    if (!started) return Error{fmt::format("Paceloom could not start again: {}", error ? error->message : "")};
    return {};
}

void restart(const std::filesystem::path& program, const lib::Respond& respond) {
    Status started = start_program(program);
    // Answered before the loop is told to quit, and on failure too: the program then keeps running
    // and the page shows the error.
    respond(lib::answer_of(started));
    // The new process runs on its own; this one ends as when the window is closed.
    if (started.ok()) gtk_main_quit();
}

}  // namespace

// A relative value counts as unset: "Paceloom.AppImage" falls through to the executable, while
// "/opt/Paceloom.AppImage" is returned as it stands, without checking that it exists.
Result<std::filesystem::path> choose_restart_target(const char* appimage, const std::filesystem::path& executable) {
    if (appimage != nullptr && std::filesystem::path(appimage).is_absolute()) return std::filesystem::path(appimage);
    std::error_code error;
    auto resolved = std::filesystem::canonical(executable, error);
    if (error) return Error{fmt::format("the program's own path cannot be resolved: {}", error.message())};
    return resolved;
}

std::optional<std::filesystem::path> running_appimage() {
    const char* value = std::getenv("APPIMAGE");
    if (value == nullptr || !std::filesystem::path(value).is_absolute()) return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path restart_target() {
    // Kept in a named variable because the c_str() passed below points into it.
    const auto appimage = running_appimage();
    // The link is resolved now because, once the running file has been deleted, Linux reports its
    // old path with " (deleted)" appended.
    auto target = choose_restart_target(appimage ? appimage->c_str() : nullptr, "/proc/self/exe");
    return target.ok() ? target.value() : std::filesystem::path();
}

void add_app_services(ShellServices& services) {
    services.add("shell/app/version",
                 [](const json::Json&, lib::Respond respond) { respond(lib::answer_value(std::string(kVersion))); });
    services.add("shell/app/name",
                 [](const json::Json&, lib::Respond respond) { respond(lib::answer_value(std::string(kProductName))); });
}

void add_process_services(ShellServices& services, std::filesystem::path restart_path) {
    services.add("shell/process/restart", [path = std::move(restart_path)](const json::Json&, lib::Respond respond) {
        restart(path, respond);
    });
}

}  // namespace paceloom::shell
