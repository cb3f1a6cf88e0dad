// A downloaded package on its way to being installed: a new file only its owner can read (mode 0600),
// removed again unless it was moved into place.
#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

namespace paceloom::updater {

class PrivateFile {
public:
    // A fresh file in `dir` named `prefix`, six random characters and `suffix`.
    static Result<PrivateFile> create(const std::filesystem::path& dir, const std::string& prefix,
                                      const std::string& suffix);
    PrivateFile(PrivateFile&& other) noexcept;
    PrivateFile& operator=(PrivateFile&&) = delete;
    PrivateFile(const PrivateFile&) = delete;
    ~PrivateFile();

    int fd() const noexcept { return fd_; }
    const std::filesystem::path& path() const noexcept { return path_; }

    // Sets the permission bits, flushes the file to disk and renames it over `target` (same file system),
    // which then keeps it.
    Status replace(const std::filesystem::path& target, unsigned mode);

private:
    PrivateFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::filesystem::path path_;
    bool kept_ = false;
};

}  // namespace paceloom::updater
