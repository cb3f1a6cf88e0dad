#include "lib/command_table.h"

#include <exception>

#include "files_import/import_commands.h"
#include "lib/garmin_commands.h"
#include "lib/plan_commands.h"
#include "lib/reset_command.h"
#include "lib/store_commands.h"
#include "share_files/share_files.h"

namespace paceloom::lib {

namespace {

constexpr CommandRow kCommands[] = {
    sync_command<get_plan>("get_plan"),
    sync_command<replace_plan>("replace_plan", {"plan"}),
    sync_command<seed_plan_once>("seed_plan_once", {"plan"}),
    sync_command<upsert_goal>("upsert_goal", {"goal"}),
    sync_command<delete_goal>("delete_goal", {"id"}),
    sync_command<upsert_race>("upsert_race", {"race"}),
    sync_command<delete_race>("delete_race", {"id"}),
    sync_command<upsert_block>("upsert_block", {"block"}),
    sync_command<delete_block>("delete_block", {"id"}),
    sync_command<set_commute_km>("set_commute_km", {"km"}),
    sync_command<set_commute_exception>("set_commute_exception", {"weekStart", "km"}),
    sync_command<list_week_edits>("list_week_edits"),
    sync_command<save_week_edits>("save_week_edits", {"edits"}),
    sync_command<list_fitness_tests>("list_fitness_tests"),
    sync_command<upsert_fitness_test>("upsert_fitness_test", {"test"}),
    sync_command<delete_fitness_test>("delete_fitness_test", {"id"}),
    sync_command<list_ignored_findings>("list_ignored_findings"),
    sync_command<set_finding_ignored>("set_finding_ignored", {"findingId", "ignored"}),
    sync_command<get_settings>("get_settings"),
    sync_command<set_setting>("set_setting", {"key", "value"}),
    sync_command<list_activities>("list_activities"),
    sync_command<list_activity_metrics>("list_activity_metrics"),
    sync_command<save_activity_metrics>("save_activity_metrics", {"activityId", "version", "json"}),
    sync_command<reset_all_data>("reset_all_data"),
    sync_command<garmin_status>("garmin_status"),
    async_command<garmin_set_key>("garmin_set_key", {"key"}),
    sync_command<garmin_clear_key>("garmin_clear_key"),
    async_command<garmin_sync>("garmin_sync", {"full", "today"}),
    sync_command<garmin_files_status>("garmin_files_status", {"today"}),
    async_command<garmin_fetch_files>("garmin_fetch_files", {"today", "max"}),
    sync_command<list_health>("list_health", {"from"}),
    async_command<read_strava_export>("read_strava_export", {"path"}),
    async_command<read_import_file>("read_import_file", {"archive", "entry"}),
    async_command<import_activity_items>("import_activity_items", {"archive", "items"}),
    sync_command<read_activity_file>("read_activity_file", {"id"}),
    sync_command<list_activity_file_ids>("list_activity_file_ids"),
    sync_command<import_strava_snapshot>("import_strava_snapshot", {"path"}),
    sync_command<share_files::read_share_file>("read_share_file", {"path"}),
    sync_command<share_files::write_share_file>("write_share_file", {"path", "contents"}),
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
