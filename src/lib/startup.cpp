#include "lib/startup.h"

#include <system_error>

#include <unistd.h>

#include <fmt/format.h>

#include "db/activities.h"
#include "db/schema.h"
#include "files_import/activity_files.h"
#include "lib/errors.h"
#include "lib/store_commands.h"

namespace paceloom::lib {

Status setup_hook(App& app) {
    auto dir = app_data_dir(app.identifier());
    if (!dir.ok()) return dir.failure();
    const std::filesystem::path& path = dir.value();

    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        return Error{fmt::format("cannot create the data directory {}: {}", path.string(), err(error).text)};
    }

    // SQLite writes its journal beside the database: in a folder the user may not write, every save fails.
    if (::access(path.c_str(), W_OK) != 0) {
        return Error{fmt::format("the data directory {} is read-only for you, so nothing could be saved", path.string())};
    }

    const auto db_path = path / kDatabaseFile;
    auto conn = db::open(db_path.string());
    if (!conn.ok()) {
        return Error{fmt::format("cannot open the database {}: {}", db_path.string(), conn.error())};
    }

    // A write of an activity file that the end of the last run cut short leaves its ".part" file, and an
    // import ended before its commit leaves the files it had copied for rows that were never stored; no
    // write can be under way before the state is registered. Ids that cannot be read remove nothing.
    files_import::remove_part_files(path);
    if (auto row_ids = db::activity_ids(conn.value()); row_ids.ok()) {
        files_import::remove_files_without_rows(path, row_ids.value());
    }
    auto state = std::make_shared<AppState>(path, std::move(conn).value());
    app.manage(state);
    // The page asks for the activity list first, as soon as WebKit has started its processes and read the
    // page's document: read it meanwhile, on the ordered lane, so that it goes ahead of every command.
    app.ordered().submit([state] { read_activities_ahead(*state); });
    return {};
}

}  // namespace paceloom::lib
