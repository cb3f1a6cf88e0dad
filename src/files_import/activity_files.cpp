/*
 * Finds, reads, lists, stores and clears the activity files under the data directory. Storing goes
 * through a ".part" file and a rename, and the two clean-up functions remove what unfinished work
 * left behind. Lookup, storing and the check against rows share the stem that stem_for_id derives
 * from an id. Directory walks stop without reporting at the first error.
 */
#include "files_import/activity_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "common/regular_file.h"
#include "common/text.h"

namespace paceloom::files_import {

namespace fs = std::filesystem;

namespace {

Status write_file(const fs::path& path, std::string_view bytes) {
    // O_TRUNC lets a new attempt overwrite a ".part" file left by an earlier one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return Error{os_error_text(errno)};
    auto written = write_all(fd, bytes);
    // The descriptor is closed whether or not the write succeeded. A close error counts only after
    // a good write, so the earlier error is the one reported.
    if (::close(fd) != 0 && written.ok()) return Error{os_error_text(errno)};
    return written;
}

}  // namespace

fs::path activity_files_dir(const fs::path& data_dir) { return data_dir / "activity-files"; }

std::optional<fs::path> find_file(const fs::path& data_dir, std::string_view id) {
    const auto stem = stem_for_id(id);
    for (const auto format : {Format::Fit, Format::Gpx, Format::Tcx}) {
        auto path = activity_files_dir(data_dir) / (stem + "." + std::string(extension_of(format)));
        std::error_code error;
        if (fs::exists(path, error)) return path;
    }
    return std::nullopt;
}

Result<std::string> read_activity_file(const fs::path& data_dir, const std::string& id) {
    const auto missing = [&] { return Error{"No file for " + id + " yet"}; };
    const auto path = find_file(data_dir, id);
    if (!path) return missing();
    auto bytes = read_whole_file(*path);
    if (!bytes.ok()) return missing();
    return bytes;
}

std::vector<std::string> list_activity_file_ids(const fs::path& data_dir) {
    std::vector<std::string> ids;
    std::error_code error;
    fs::directory_iterator it(activity_files_dir(data_dir), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const auto name = it->path().filename().native();
        if (!text::valid_utf8(name)) continue;
        auto id = id_for_file(name);
        if (id) ids.push_back(std::move(*id));
    }
    return ids;
}

void remove_part_files(const fs::path& data_dir) {
    std::error_code error;
    fs::directory_iterator it(activity_files_dir(data_dir), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const auto& path = it->path();
        std::error_code ignored;
        // symlink_status does not follow links, so a link to a directory is removed as a link.
        // Real directories are skipped because fs::remove would delete an empty one.
        if (path.extension() == ".part" && !fs::is_directory(fs::symlink_status(path, ignored)))
            fs::remove(path, ignored);
    }
}

void remove_files_without_rows(const fs::path& data_dir, const std::unordered_set<std::string>& row_ids) {
    std::unordered_set<std::string> stems;
    // With stem "42" in the set, 42.fit and 42.gpx both stay.
    for (const auto& id : row_ids) stems.insert(stem_for_id(id));
    std::vector<fs::path> strays;
    std::error_code error;
    fs::directory_iterator it(activity_files_dir(data_dir), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const auto& path = it->path();
        std::error_code ignored;
        if (!id_for_file(path.filename().native()) || fs::is_directory(fs::symlink_status(path, ignored))) continue;
        if (!stems.contains(path.stem().native())) strays.push_back(path);
    }
    // Removal waits until the walk has ended, so the directory is not changed under its own
    // iterator.
    for (const auto& path : strays) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

Status store_activity_file(const fs::path& dir, std::string_view id, Format format, std::string_view bytes) {
    const auto stem = stem_for_id(id);
    // Being in the same directory keeps the rename within one file system, where it replaces an
    // existing target in one step. The name carries no format, so two stores for one stem must not
    // overlap. Storing stem "42" as Fit writes 42.part, then 42.fit; an older 42.gpx stays.
    const auto part = dir / (stem + ".part");
    if (auto written = write_file(part, bytes); !written.ok()) return written;
    checkpoint("part written");
    std::error_code error;
    fs::rename(part, dir / (stem + "." + std::string(extension_of(format))), error);
    if (error) return Error{os_error_text(error)};
    return {};
}

}  // namespace paceloom::files_import
