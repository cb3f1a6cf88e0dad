#include "lib/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "common/regular_file.h"

namespace paceloom::lib {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockFile = "paceloom.lock";
constexpr char kConfirmation = '1';
// A program that ended a moment ago may still hold its socket's name while its lock is already gone.
constexpr int kBindAttempts = 20;
constexpr auto kBindPause = std::chrono::milliseconds(50);
constexpr auto kAnswerTimeout = std::chrono::milliseconds(1000);
constexpr auto kClaimPause = std::chrono::milliseconds(100);

// A name in the abstract socket namespace (no file to go stale), one per user and folder: the folder's
// device and inode, so two paths to one folder meet.
struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

std::optional<SocketAddress> socket_address(const fs::path& data_dir) {
    struct stat info {};
    if (::stat(data_dir.c_str(), &info) != 0) return std::nullopt;
    const auto name = fmt::format("paceloom/{}/{:x}/{:x}", ::getuid(), static_cast<std::uint64_t>(info.st_dev),
                                  static_cast<std::uint64_t>(info.st_ino));
    SocketAddress result;
    result.address.sun_family = AF_UNIX;
    // sun_path[0] stays '\0': that marks the abstract namespace. The name fits easily in the rest.
    name.copy(result.address.sun_path + 1, sizeof(result.address.sun_path) - 1);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return result;
}

OwnedFd listen_for_requests(const fs::path& data_dir) {
    const auto address = socket_address(data_dir);
    if (!address) return OwnedFd();
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        OwnedFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (listener.get() < 0) return OwnedFd();
        const auto* raw = reinterpret_cast<const sockaddr*>(&address->address);
        if (::bind(listener.get(), raw, address->length) == 0) {
            if (::listen(listener.get(), 16) != 0) return OwnedFd();
            return listener;
        }
        if (errno != EADDRINUSE) return OwnedFd();
        std::this_thread::sleep_for(kBindPause);
    }
    return OwnedFd();
}

// Why `path` (the lock file, or the folder when the file is missing) refuses this user, in plain words.
std::string refusal_reason(const fs::path& path, bool is_folder) {
    struct stat info {};
    const char* what = is_folder ? "the data folder" : "the lock file";
    if (::lstat(path.c_str(), &info) != 0) return fmt::format("{} {} cannot be examined", what, path.string());
    if (info.st_uid != ::geteuid()) {
        return fmt::format("{} {} belongs to another user (user id {}), so you may not write to it", what,
                           path.string(), info.st_uid);
    }
    return fmt::format("{} {} is read-only for you (mode {:04o})", what, path.string(), info.st_mode & 07777);
}

// What stops the lock file from being opened, in words a person can act on.
std::string open_failure_text(const fs::path& data_dir, const fs::path& lock_path, int error) {
    struct stat info {};
    const bool exists = ::lstat(lock_path.c_str(), &info) == 0;
    switch (error) {
        case EACCES:
        case EPERM:
            return refusal_reason(exists ? lock_path : data_dir, !exists);
        case EROFS:
            return fmt::format("the data folder {} is on a read-only file system", data_dir.string());
        case ELOOP:
            return fmt::format("the lock file {} is a symbolic link, which Paceloom does not follow; remove it",
                               lock_path.string());
        default:
            return os_error_text(error);
    }
}

// Only a program of this user may claim to have raised the window.
bool peer_is_this_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

OwnedFd::OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OwnedFd::~OwnedFd() {
    if (fd_ >= 0) ::close(fd_);
}

Result<std::optional<InstanceLock>> InstanceLock::try_claim(const fs::path& data_dir) {
    const auto path = data_dir / kLockFile;
    const auto failed = [&](const std::string& reason) {
        return Error{fmt::format("cannot lock the data directory {}: {}", data_dir.string(), reason)};
    };
    // Close-on-exec: WebKit's processes and a restarted program must not inherit the claim. A link in the
    // lock file's place is never followed: it could make this program create or lock a file elsewhere.
    OwnedFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.get() < 0) {
        const int error = errno;
        return failed(open_failure_text(data_dir, path, error));
    }
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return std::optional<InstanceLock>();
        return failed(os_error_text(errno));
    }
    return std::optional<InstanceLock>(InstanceLock(std::move(lock), listen_for_requests(data_dir)));
}

void answer_raise_requests(int requests_fd) noexcept {
    for (;;) {
        OwnedFd request(::accept4(requests_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (request.get() < 0) return;
        // One byte into an empty socket buffer; a start that gave up already only makes this fail.
        [[maybe_unused]] const auto sent = ::send(request.get(), &kConfirmation, 1, MSG_NOSIGNAL);
    }
}

bool ask_to_raise(const fs::path& data_dir, std::chrono::milliseconds timeout) {
    const auto address = socket_address(data_dir);
    if (!address) return false;
    OwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0) return false;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0) return false;
    if (!peer_is_this_user(fd.get())) return false;
    pollfd wait{fd.get(), POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(timeout.count())) != 1) return false;
    char answer = 0;
    return ::recv(fd.get(), &answer, 1, 0) == 1 && answer == kConfirmation;
}

Result<std::optional<InstanceLock>> claim_or_raise(const fs::path& data_dir, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        auto claimed = InstanceLock::try_claim(data_dir);
        if (!claimed.ok() || claimed.value()) return claimed;
        if (ask_to_raise(data_dir, kAnswerTimeout)) return std::optional<InstanceLock>();
        if (std::chrono::steady_clock::now() >= deadline) {
            return Error{fmt::format("Paceloom is already running on {}, but its window does not answer.",
                                     data_dir.string())};
        }
        std::this_thread::sleep_for(kClaimPause);
    }
}

}  // namespace paceloom::lib
