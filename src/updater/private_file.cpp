/*
 * Owns a temporary file from creation until it is renamed into place or deleted. The descriptor
 * and the kept_ flag decide what the destructor does, and a move hands both duties to the new
 * object.
 */
#include "updater/private_file.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/regular_file.h"

namespace paceloom::updater {

Result<PrivateFile> PrivateFile::create(const std::filesystem::path& dir, const std::string& prefix,
                                        const std::string& suffix) {
    const std::string pattern = (dir / (prefix + "XXXXXX" + suffix)).string();
    // mkostemps writes the chosen characters over the six X's, so it needs a writable,
    // null-terminated copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemps creates the file with mode 0600; close-on-exec keeps it out of the installer's process.
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        return Error{
            fmt::format("Could not create a file for the update in {}: {}", dir.string(), os_error_text(errno))};
    }
    return PrivateFile(fd, std::filesystem::path(name.data()));
}

// The source is left with descriptor -1 and kept_ true, so its destructor neither closes nor
// deletes what the new object now owns.
PrivateFile::PrivateFile(PrivateFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), kept_(std::exchange(other.kept_, true)) {}

PrivateFile::~PrivateFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
}

Status PrivateFile::replace(const std::filesystem::path& target, unsigned mode) {
    // Mode and content are settled before the rename, so the target name never refers to a file
    // that is not yet flushed or lacks its permissions.
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0 || ::fsync(fd_) != 0) {
        return Error{fmt::format("Could not prepare the update: {}", os_error_text(errno))};
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        return Error{fmt::format("Could not replace {}: {}", target.string(), os_error_text(errno))};
    }
    // Set only after the rename succeeded; on the failures above the destructor still removes the
    // temporary file.
    kept_ = true;
    return {};
}

}  // namespace paceloom::updater
