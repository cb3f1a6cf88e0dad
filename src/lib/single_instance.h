// One running program per data folder. The first start takes an exclusive lock on a file in the folder and
// listens on a local socket named after the folder; a later start on the same folder finds the lock taken,
// asks the first over that socket to bring its window forward, and ends. The kernel lets go of the lock
// when its holder ends, however it ends, so a crash never leaves the folder claimed.
//
//   auto claim = claim_or_raise(data_dir, std::chrono::seconds(20));
//   if (!claim.ok()) fail(claim.error());
//   if (!claim.value()) exit(0);                 // the running program has raised its window
//   watch(claim.value()->requests_fd());         // then answer_raise_requests() whenever it is readable
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "common/result.h"

namespace paceloom::lib {

// An open file descriptor, closed with its owner.
class OwnedFd {
public:
    explicit OwnedFd(int fd = -1) noexcept : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept;
    OwnedFd& operator=(OwnedFd&& other) noexcept;
    ~OwnedFd();
    int get() const noexcept { return fd_; }

private:
    int fd_;
};

// The claim of this process on a data folder, held while the object lives.
class InstanceLock {
public:
    // Nothing when another process holds the folder. Fails when the lock file cannot be opened or locked,
    // naming the folder or file that is not writable and why (another user's, read-only, a link); other
    // failures carry the system's text.
    static Result<std::optional<InstanceLock>> try_claim(const std::filesystem::path& data_dir);

    // Readable whenever a later start waits for the window to come forward; -1 when no socket could be set
    // up (the program then runs unraisable rather than not at all).
    int requests_fd() const noexcept { return listener_.get(); }

private:
    InstanceLock(OwnedFd lock, OwnedFd listener) : lock_(std::move(lock)), listener_(std::move(listener)) {}
    // Declared first, so it goes last: the socket is closed before the folder is let go.
    OwnedFd lock_;
    OwnedFd listener_;
};

// For the holder, once its window has been brought forward: confirms every request waiting on `requests_fd`.
void answer_raise_requests(int requests_fd) noexcept;

// For a later start: asks the holder to bring its window forward and waits up to `timeout` for it to confirm.
bool ask_to_raise(const std::filesystem::path& data_dir, std::chrono::milliseconds timeout);

// Claims the folder, or has the process holding it bring its window forward (then answers nothing). A holder
// that does not confirm may be ending (a restart starts the new program before the old one has gone): the
// claim is tried again until `patience` has passed, and then fails, saying so.
Result<std::optional<InstanceLock>> claim_or_raise(const std::filesystem::path& data_dir,
                                                    std::chrono::milliseconds patience);

}  // namespace paceloom::lib
