#include "lib/reset_command.h"

#include <system_error>

#include "db/schema.h"
#include "files_import/activity_files.h"
#include "garmin/key.h"
#include "lib/errors.h"

namespace paceloom::lib {

namespace fs = std::filesystem;

Status remove_activity_files(const fs::path& data_dir) {
    const fs::path dir = files_import::activity_files_dir(data_dir);
    std::error_code error;
    // An entry whose metadata cannot be read (nothing there, or a link to nothing) is left as it is.
    const auto target = fs::status(dir, error);
    if (error || !fs::exists(target)) return {};
    const auto entry = fs::symlink_status(dir, error);
    if (error) return err(error);
    if (fs::is_symlink(entry)) {
        fs::remove(dir, error);
    } else if (fs::is_directory(entry)) {
        // remove_all removes links inside the tree, never what they point at.
        fs::remove_all(dir, error);
    } else {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) return err(error);
    return {};
}

Status reset_all_data(AppState& state) {
    if (state.sync_lock.poisoned()) return poisoned_lock();
    // The reset runs on the ordered lane: waiting there for a sync that may take minutes would hold up every
    // command of the page behind it, so a running sync or fetch refuses the reset instead.
    auto sync = state.sync_lock.try_lock();
    if (!sync) return Error{std::string(kResetDuringSync)};
    auto conn = state.db.lock();
    if (!conn.ok()) return conn.failure();
    // Starting over is how a user frees space from the program, so it must work on a full disk: the files,
    // which hold most of the space and need none to go, are removed first, then the database is emptied.
    // A step that fails does not keep the others from erasing what they can; the first failure is answered.
    Status first_failure;
    const auto note = [&](Status step) {
        if (!step.ok() && first_failure.ok()) first_failure = std::move(step);
    };
    note(remove_activity_files(state.data_dir));
    note(garmin::clear_key(state.data_dir));
    note(db::reset_all(*conn.value()));
    return first_failure;
}

}  // namespace paceloom::lib
