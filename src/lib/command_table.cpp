#include "lib/command_table.h"

#include <exception>

#include "lib/garmin_commands.h"
#include "lib/store_commands.h"

namespace paceloom::lib {

namespace {

constexpr CommandRow kCommands[] = {
    sync_command<get_settings>("get_settings"),
    sync_command<set_setting>("set_setting", {"key", "value"}),
    sync_command<list_activities>("list_activities"),
    sync_command<list_activity_metrics>("list_activity_metrics"),
    sync_command<save_activity_metrics>("save_activity_metrics", {"activityId", "version", "json"}),
    sync_command<garmin_status>("garmin_status"),
    async_command<garmin_set_key>("garmin_set_key", {"key"}),
    sync_command<garmin_clear_key>("garmin_clear_key"),
    async_command<garmin_sync>("garmin_sync", {"full", "today"}),
    sync_command<list_health>("list_health", {"from"}),
};

const CommandRow* find_row(std::span<const CommandRow> table, std::string_view name) {
    for (const auto& row : table) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// A command that throws has failed without a result; its guards have already poisoned what they held.
Answer run_row(const CommandRow& row, const Request& request, App& app) noexcept {
    try {
        return row.invoke(row, request, app);
    } catch (const std::exception& e) {
        return Answer::error(task_failed(row.name, e.what()).text);
    } catch (...) {
        return Answer::error(task_failed(row.name, "unknown failure").text);
    }
}

}  // namespace

std::span<const CommandRow> command_table() { return kCommands; }

bool dispatch(std::span<const CommandRow> table, App& app, Request request, const Respond& respond) {
    const CommandRow* row = find_row(table, request.command);
    if (row == nullptr) return false;
    if (row->runs == Runs::Sync) {
        respond(run_row(*row, request, app));
        return true;
    }
    app.workers().submit([row, request = std::move(request), respond, &app] {
        respond(run_row(*row, request, app));
    });
    return true;
}

bool command_handler(App& app, Request request, const Respond& respond) {
    return dispatch(command_table(), app, std::move(request), respond);
}

}  // namespace paceloom::lib
