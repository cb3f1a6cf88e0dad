/*
 * Opens paths, refuses what is not a regular file and reads the bytes up to a limit, with the path
 * check, the error texts and the write loop beside it. An opened RegularFile owns its descriptor
 * and closes it at the end of its life, unless a move or release() has taken it away. Reading
 * treats the size noted at opening as a first guess for the buffer and goes on to the real end of
 * the file or the limit.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fmt/format.h>

#include "common/text.h"

namespace paceloom {

Status check_path_text(std::string_view path) {
    if (text::has_control_characters(path)) return Error{std::string(kControlCharacterInPath)};
    return {};
}

std::string os_error_text(const std::error_code& error) {
    return fmt::format("{} (os error {})", error.message(), error.value());
}

std::string os_error_text(int errno_value) {
    return os_error_text(std::error_code(errno_value, std::generic_category()));
}

Status write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::write(fd, bytes.data(), bytes.size());
        // A signal arrived before any byte was taken, so the same bytes are offered again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{os_error_text(errno)};
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

Result<RegularFile> RegularFile::open(const std::filesystem::path& path, Links links) {
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer; the type check below then refuses it.
    const int nofollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | nofollow);
    if (fd < 0) {
        // Kept at once, because the lstat below may overwrite errno.
        const int reason = errno;
        struct stat info {};
        // ELOOP also comes from too many links among the folders of the path, so lstat confirms
        // that the last component itself is a link.
        if (reason == ELOOP && nofollow != 0 && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return Error{std::string(kSymbolicLink)};
        return Error{os_error_text(reason)};
    }
    // From here on the object owns the descriptor, and the early returns below close it.
    RegularFile file(fd, 0);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Error{os_error_text(errno)};
    // Opening a folder for reading succeeds, so its error has to be made here.
    if (S_ISDIR(info.st_mode)) return Error{os_error_text(EISDIR)};
    if (!S_ISREG(info.st_mode)) return Error{"not a regular file"};
    file.size_ = static_cast<std::uint64_t>(info.st_size);
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(other.fd_), size_(other.size_) {
    // Without this both objects would close the same descriptor.
    other.fd_ = -1;
}

int RegularFile::release() noexcept { return std::exchange(fd_, -1); }

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<std::string> RegularFile::read_at_most(std::size_t max) {
    // One byte beyond the known size lets the usual case see the end without growing the buffer.
    const auto expected = std::min<std::uint64_t>(size_, std::numeric_limits<std::size_t>::max() - 1) + 1;
    std::string bytes(std::min<std::size_t>(max, static_cast<std::size_t>(expected)), '\0');
    std::size_t used = 0;
    while (used < max) {
        // Reached when the file has more bytes than its size at opening promised. The buffer
        // doubles, to at least 64 KiB, but never beyond max.
        if (used == bytes.size()) bytes.resize(std::min(max, std::max<std::size_t>(bytes.size() * 2, 65536)));
        const auto n = ::read(fd_, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Error{os_error_text(errno)};
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    auto file = RegularFile::open(path);
    if (!file.ok()) return file.failure();
    return file.value().read_at_most();
}

}  // namespace paceloom
