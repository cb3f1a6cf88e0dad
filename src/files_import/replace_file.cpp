#include "files_import/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "common/regular_file.h"

namespace paceloom::files_import {

namespace {

namespace fs = std::filesystem;

// Makes the rename itself durable; a folder that cannot be synced (some file systems) changes nothing.
void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A new, empty file beside `target` (a hidden name, so no listing of activity or share files sees it).
Result<std::pair<fs::path, int>> create_temporary(const fs::path& target, unsigned mode) {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        auto temporary = target;
        temporary.replace_filename(fmt::format(".{}-{:08x}.tmp", target.filename().native(), random()));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
                              static_cast<mode_t>(mode));
        if (fd >= 0) return std::pair{std::move(temporary), fd};
        if (errno != EEXIST || attempt == 8) return Error{os_error_text(errno)};
    }
}

}  // namespace

Status replace_file(const fs::path& target, std::string_view contents, FileMode mode) {
    auto created = create_temporary(target, mode.create);
    if (!created.ok()) return created.failure();
    const auto& [temporary, fd] = created.value();
    Status status = write_all(fd, contents);
    if (status.ok() && mode.exact && ::fchmod(fd, static_cast<mode_t>(*mode.exact)) != 0)
        status = Error{os_error_text(errno)};
    if (status.ok() && ::fsync(fd) != 0) status = Error{os_error_text(errno)};
    // Closing reports late write errors (a full disk on a network file system).
    if (::close(fd) != 0 && status.ok()) status = Error{os_error_text(errno)};
    if (status.ok() && ::rename(temporary.c_str(), target.c_str()) != 0) status = Error{os_error_text(errno)};
    if (!status.ok()) {
        ::unlink(temporary.c_str());
        return status;
    }
    sync_folder(target.parent_path());
    return {};
}

}  // namespace paceloom::files_import
