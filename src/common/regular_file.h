// Reading files that the user or the page names, safely: only regular files are read (the check is made on
// the opened descriptor, so a FIFO or a device behind any name or link is refused without blocking), and
// a read can be bounded so that no file, however large or growing, exhausts memory.
//
//   auto file = RegularFile::open(path);
//   if (!file.ok()) return Error{path.string() + ": " + file.error()};
//   if (file.value().size() > kLimit) return Error{"too large"};
//   auto bytes = file.value().read_at_most(kLimit + 1);
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "common/result.h"

namespace paceloom {

inline constexpr std::string_view kControlCharacterInPath = "A file path may not hold control characters.";

// Refuses a path or file name sent by the page that holds a control character. It must come before any
// other check: a NUL ends the name at the system call, so "target.txt\0.paceloom" would pass a check of
// its extension and then open target.txt.
Status check_path_text(std::string_view path);

// The system's message for an error, then " (os error N)".
std::string os_error_text(const std::error_code& error);
std::string os_error_text(int errno_value);

// Writes every byte to an open descriptor, going on after short and interrupted writes; fails with
// os_error_text of the failing write.
Status write_all(int fd, std::string_view bytes);

inline constexpr std::string_view kSymbolicLink = "a symbolic link, not a file";

// Whether a symbolic link as the last component of a path is followed or refused.
enum class Links { Follow, Refuse };

// Read-only handle of one regular file; closed at scope end.
class RegularFile {
public:
    // Fails with the operating system's text, with "Is a directory" for a folder, with "not a regular
    // file" for FIFOs, sockets and devices, and with kSymbolicLink for a link that `links` refuses.
    static Result<RegularFile> open(const std::filesystem::path& path, Links links = Links::Follow);
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile();

    // The size the file had when it was opened.
    std::uint64_t size() const noexcept { return size_; }
    // Up to `max` bytes from the start; fewer when the file ends first. Errors are the system's text.
    Result<std::string> read_at_most(std::size_t max = std::numeric_limits<std::size_t>::max());
    // Hands the descriptor to a new owner (the zip reader); this object no longer closes it.
    int release() noexcept;

private:
    RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    std::uint64_t size_;
};

// The whole content of a regular file, without a size limit.
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace paceloom
