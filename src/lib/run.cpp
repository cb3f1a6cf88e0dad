// Compiled into the program only (not the core library): it is where the core meets the GTK shell.
#include "lib/run.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "lib/app.h"
#include "lib/command_table.h"
#include "lib/single_instance.h"
#include "lib/startup.h"
#include "shell/application.h"
#include "shell/failure_dialog.h"
#include "shell/host_config.h"
#include "shell/painting.h"
#include "shell/process_services.h"

namespace paceloom::lib {

namespace {

constexpr std::size_t kConfigStackBytes = 8 * 1024 * 1024;
// glibc's own starting threshold for a buffer to get a mapping of its own.
constexpr int kOwnMappingBytes = 128 * 1024;
// How long a second start waits for a running program that does not answer: one that is ending (a restart
// starts the new program first) lets go of the folder within moments.
constexpr auto kRaisePatience = std::chrono::seconds(20);

// Large answers (the activity list is some 8 MB at ten years) are written, copied and freed on worker threads
// as they go out. Once such a buffer is freed, glibc by default raises its threshold to that size, so later
// ones are placed in the threads' arenas, whose freed pages stay with the process: copies of the list that
// nothing used. A fixed threshold gives every large buffer a mapping of its own, handed back when freed.
void hand_back_large_buffers() { mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes); }

// One line on standard error, and the same in a dialog when there is a display to show it on.
[[noreturn]] void fatal(const std::string& message, int status = EXIT_FAILURE) {
    std::fprintf(stderr, "paceloom: %s\n", message.c_str());
    std::fflush(stderr);
    shell::show_failure_dialog(message);
    std::exit(status);
}

void* build_configuration(void* out) noexcept {
    auto* config = static_cast<std::optional<Result<shell::HostConfig>>*>(out);
    try {
        config->emplace(shell::host_configuration());
    } catch (...) {
        config->reset();
    }
    return nullptr;
}

// The configuration is built once, on a thread of its own with a large stack, before anything runs.
shell::HostConfig host_configuration_on_large_stack() {
    std::optional<Result<shell::HostConfig>> config;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kConfigStackBytes);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attributes, build_configuration, &config);
    pthread_attr_destroy(&attributes);
    if (rc != 0) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
    pthread_join(thread, nullptr);
    if (!config) fatal("building the generated configuration failed", 101);
    if (!config->ok()) fatal("building the generated configuration failed: " + config->error(), 101);
    return std::move(*config).value();
}

// The shell's services: the update channel from the host configuration, the updater core's build
// settings for the rest.
shell::ServiceSettings shell_services(const shell::HostConfig& config, WorkerPool& workers,
                                      std::filesystem::path restart_path) {
    std::error_code error;
    std::filesystem::path temp_dir = std::filesystem::temp_directory_path(error);
    if (error) temp_dir = "/tmp";
    auto options = updater::product_options(shell::running_appimage(), std::move(temp_dir));
    options.endpoints = config.updater.endpoints;
    options.public_key = config.updater.public_key;
    return {workers, std::move(restart_path), std::move(options)};
}

// A second start on the data folder of a running program brings that program's window forward and ends
// here. Where the folder cannot be made, nothing is claimed: the setup hook fails on it and says why.
std::optional<InstanceLock> claim_data_folder(const std::string& identifier) {
    auto dir = app_data_dir(identifier);
    std::error_code error;
    if (!dir.ok() || (std::filesystem::create_directories(dir.value(), error), error)) return std::nullopt;
    auto claim = claim_or_raise(dir.value(), kRaisePatience);
    if (!claim.ok()) fatal(claim.error());
    if (!claim.value()) {
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    }
    return std::move(claim).value();
}

}  // namespace

void run() {
    hand_back_large_buffers();
    shell::choose_painting();
    const shell::HostConfig config = host_configuration_on_large_stack();
    // Held until the process ends (run() never returns).
    const std::optional<InstanceLock> instance = claim_data_folder(config.identifier);
    const std::filesystem::path restart_path = shell::restart_target();
    // Enough threads that a long sync never holds up an import. Neither object is ever destroyed:
    // workers may still be running when the window closes, and the process ends without waiting for them.
    auto* workers = new WorkerPool(std::max(8u, std::thread::hardware_concurrency()));
    auto* app = new App(config.identifier, *workers);

    const auto status = shell::run_application(
        config, shell_services(config, *workers, restart_path), [app] { return setup_hook(*app); },
        [app](Request request, const Respond& respond) {
            return command_handler(*app, std::move(request), respond);
        },
        instance ? instance->requests_fd() : -1);
    if (!status.ok()) fatal("error while running the application: " + status.error());
    // Workers may still be inside a sync or an import: running the library's exit handlers (TLS clean-up
    // among them) under their feet could crash the process on its way out, so leave without them.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace paceloom::lib
