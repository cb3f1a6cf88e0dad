/*
 * Maps each command name the page may send to a typed function and runs it away from the calling
 * thread. A request enters through command_handler; dispatch finds its row and queues a job on the
 * ordered lane or the worker pool. That job decodes the arguments, calls the function and passes
 * the answer to `respond`. Jobs hold a plain pointer to their row and a reference to the App, so
 * both must outlive every queued job.
 */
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

// Asynchronous, besides the syncs and imports: the snapshot import (its work grows with the file) and the
// commands that need no database, which must not wait behind one that does.
constexpr CommandRow kCommands[] = {
    ordered_command<get_plan>("get_plan"),
    ordered_command<replace_plan>("replace_plan", {"plan"}),
    ordered_command<seed_plan_once>("seed_plan_once", {"plan"}),
    ordered_command<upsert_goal>("upsert_goal", {"goal"}),
    ordered_command<delete_goal>("delete_goal", {"id"}),
    ordered_command<upsert_race>("upsert_race", {"race"}),
    ordered_command<delete_race>("delete_race", {"id"}),
    ordered_command<upsert_block>("upsert_block", {"block"}),
    ordered_command<delete_block>("delete_block", {"id"}),
    ordered_command<set_commute_km>("set_commute_km", {"km"}),
    ordered_command<set_commute_exception>("set_commute_exception", {"weekStart", "km"}),
    ordered_command<apply_plan_change>("apply_plan_change", {"writes"}),
    ordered_command<list_week_edits>("list_week_edits"),
    ordered_command<save_week_edits>("save_week_edits", {"edits"}),
    ordered_command<list_fitness_tests>("list_fitness_tests"),
    ordered_command<upsert_fitness_test>("upsert_fitness_test", {"test"}),
    ordered_command<delete_fitness_test>("delete_fitness_test", {"id"}),
    ordered_command<list_ignored_findings>("list_ignored_findings"),
    ordered_command<set_finding_ignored>("set_finding_ignored", {"findingId", "ignored"}),
    ordered_command<get_settings>("get_settings"),
    ordered_command<set_setting>("set_setting", {"key", "value"}),
    ordered_command<set_settings>("set_settings", {"settings"}),
    ordered_command<list_activities>("list_activities"),
    ordered_command<list_activity_metrics>("list_activity_metrics"),
    ordered_command<save_activity_metrics>("save_activity_metrics", {"activityId", "version", "json"}),
    ordered_command<reset_all_data>("reset_all_data"),
    ordered_command<garmin_status>("garmin_status"),
    async_command<garmin_set_key>("garmin_set_key", {"key"}),
    async_command<garmin_clear_key>("garmin_clear_key"),
    async_command<garmin_sync>("garmin_sync", {"full", "today"}),
    ordered_command<garmin_files_status>("garmin_files_status", {"today"}),
    async_command<garmin_fetch_files>("garmin_fetch_files", {"today", "max"}),
    ordered_command<list_health>("list_health", {"from"}),
    async_command<read_strava_export>("read_strava_export", {"path"}),
    async_command<read_import_file>("read_import_file", {"archive", "entry"}),
    async_command<import_activity_items>("import_activity_items", {"archive", "items"}),
    async_command<read_activity_file>("read_activity_file", {"id"}),
    async_command<list_activity_file_ids>("list_activity_file_ids"),
    async_command<import_strava_snapshot>("import_strava_snapshot", {"path"}),
    async_command<share_files::read_share_file>("read_share_file", {"path"}),
    async_command<share_files::write_share_file>("write_share_file", {"path", "contents"}),
};

// Scans from the top, so of two rows with the same name only the first would ever run. The result
// points into the table's own storage, not at a copy.
const CommandRow* find_row(std::span<const CommandRow> table, std::string_view name) {
    for (const auto& row : table) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// A command that throws has failed without a result; its guards have already poisoned what they held.
Answer run_row(const CommandRow& row, const Request& request, App& app) noexcept {
    // An exception leaving this noexcept function would end the process, so both handlers turn it
    // into an error answer. A std::exception from garmin_sync, for example, becomes "the
    // background task of command garmin_sync failed: " followed by its what() text. Ordered
    // commands get the same wording.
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
    // Returning before anything is queued leaves the caller to answer an unknown name.
    if (row == nullptr) return false;
    WorkerPool& runner = row->runs == Runs::Ordered ? app.ordered() : app.workers();
    // The job may run after this call has returned, so it owns the request and a copy of `respond`
    // instead of referring to the parameters. If the job is destroyed without running, its copy of
    // `respond` goes with it, which can release the last hold on an AnswerOnce and so trigger the
    // dropped error.
    runner.submit([row, request = std::move(request), respond, &app] { respond(run_row(*row, request, app)); });
    return true;
}

bool command_handler(App& app, Request request, const Respond& respond) {
    return dispatch(command_table(), app, std::move(request), respond);
}

}  // namespace paceloom::lib
