// One program per data folder: the claim of the first start, a later start that has the first raise its
// window, one that waits while the holder ends (a restart), one that gives up on a holder that never
// answers, and a lock file that cannot be taken, named with the reason.
#include "lib/single_instance.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace paceloom::lib {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using paceloom::testing::TempDir;

// Turns a failed claim into an exception, which gtest reports as a failure. An empty result
// therefore has one meaning for the tests below: another claim holds the folder.
std::optional<InstanceLock> claim(const fs::path& dir) {
    auto claimed = InstanceLock::try_claim(dir);
    if (!claimed.ok()) throw std::runtime_error(claimed.error());
    return std::move(claimed).value();
}

// The holder's side of the window: answers every request until stopped, as the program's event loop does.
class AnsweringHolder {
public:
    explicit AnsweringHolder(InstanceLock lock)
        : lock_(std::move(lock)), loop_([this] {
              // Runs on its own thread as soon as the constructor starts it, so everything it
              // touches must be initialised by then.
              while (!stop_) {
                  pollfd wait{lock_.requests_fd(), POLLIN, 0};
                  // The 20 ms limit lets the loop look at `stop_` again when no request comes;
                  // with an endless wait the join in the destructor might never return.
                  if (::poll(&wait, 1, 20) == 1) {
                      // Counted before the answer goes out: once the asking side has its answer,
                      // the count already includes that request, and a test can compare it without
                      // waiting.
                      ++raised;
                      answer_raise_requests(lock_.requests_fd());
                  }
              }
          }) {}
    ~AnsweringHolder() {
        // The flag must be set before the join. The members go only after this body, so the lock
        // and its descriptor outlive the thread that polls them.
        stop_ = true;
        loop_.join();
    }
    // Atomic because the loop thread writes it while the test thread reads it.
    std::atomic<int> raised{0};

private:
    InstanceLock lock_;
    std::atomic<bool> stop_{false};
    // Declared last, since members are initialised in order of declaration: the thread uses
    // `lock_`, `stop_` and `raised` from its first turn.
    std::thread loop_;
};

TEST(SingleInstance, TheFirstStartHoldsTheFolderUntilItEnds) {
    TempDir one, other;
    auto first = claim(one.path());
    ASSERT_TRUE(first);
    EXPECT_GE(first->requests_fd(), 0);
    // The second claim comes from the same process and is refused all the same, so most of these
    // tests need no child process.
    EXPECT_FALSE(claim(one.path()));
    // A link to the folder is the same folder; another folder is free.
    fs::create_symlink(one.path(), other.path() / "link");
    EXPECT_FALSE(claim(other.path() / "link"));
    // This claim is a temporary and is released again at the end of the statement.
    EXPECT_TRUE(claim(other.path()));
    first.reset();
    EXPECT_TRUE(claim(one.path()));
}

TEST(SingleInstance, ALaterStartHasTheRunningOneRaiseItsWindowAndEnds) {
    TempDir dir;
    AnsweringHolder holder(std::move(*claim(dir.path())));
    auto later = claim_or_raise(dir.path(), 5s);
    ASSERT_TRUE(later.ok()) << later.error();
    // A good result without a lock tells the later start that the running one has answered and
    // that it should end; a result with a lock means that it now holds the folder.
    EXPECT_FALSE(later.value());
    EXPECT_EQ(holder.raised, 1);
    // Asked after the count was checked, because this request raises the window once more.
    EXPECT_TRUE(ask_to_raise(dir.path(), 1s));
}

// A restart starts the new program while the old one, its event loop already ended, still holds the folder.
TEST(SingleInstance, ALaterStartWaitsForAHolderThatIsEndingAndThenHoldsTheFolder) {
    TempDir dir;
    // Held with nobody answering its requests, like a program whose event loop has ended.
    auto ending = claim(dir.path());
    // Needs its own thread, because the call blocks until the folder is free, an answer comes or
    // its time is up.
    auto later = std::async(std::launch::async, [&] { return claim_or_raise(dir.path(), 10s); });
    // Still waiting after 300 ms, so the lack of an answer alone does not end the call while its
    // 10 s last.
    EXPECT_EQ(later.wait_for(300ms), std::future_status::timeout);
    ending.reset();
    auto claimed = later.get();
    ASSERT_TRUE(claimed.ok()) << claimed.error();
    ASSERT_TRUE(claimed.value());
    EXPECT_FALSE(claim(dir.path()));
}

TEST(SingleInstance, ALaterStartGivesUpOnAHolderThatNeverAnswers) {
    TempDir dir;
    auto stuck = claim(dir.path());
    // `stuck` stays in scope during this call; if it were released, the later start would get the
    // folder instead of the error.
    auto later = claim_or_raise(dir.path(), 200ms);
    ASSERT_FALSE(later.ok());
    EXPECT_EQ(later.error(), "Paceloom is already running on " + dir.path().string() +
                                 ", but its window does not answer.");
}

TEST(SingleInstance, AFolderThatCannotHoldTheLockFileFails) {
    TempDir dir;
    // The claim does not create the data folder; it expects one that exists.
    auto claimed = InstanceLock::try_claim(dir.path() / "missing");
    ASSERT_FALSE(claimed.ok());
    EXPECT_EQ(claimed.error(), "cannot lock the data directory " + (dir.path() / "missing").string() +
                                   ": No such file or directory (os error 2)");
}

TEST(SingleInstance, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    TempDir dir;
    const auto lock = dir.path() / "paceloom.lock";
    // The link points at a name that does not exist. Opening it for creation and following it
    // would make that file, which the last check rules out.
    fs::create_symlink(dir.path() / "elsewhere", lock);
    auto claimed = InstanceLock::try_claim(dir.path());
    ASSERT_FALSE(claimed.ok());
    EXPECT_EQ(claimed.error(), "cannot lock the data directory " + dir.path().string() + ": the lock file " +
                                   lock.string() + " is a symbolic link, which Paceloom does not follow; remove it");
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
}

constexpr uid_t kNobody = 65534;

// The error text a start of another user (nobody) is given for `dir`, or "claimed".
std::string claim_error_as_nobody(const fs::path& dir) {
    // The child's exit code can carry only a number, so its error text comes back through a pipe.
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
    const auto child = testing::run_in_child([&] {
        ::close(pipe_fds[0]);
        // The group is changed first, because a process that has given up root may no longer
        // change its group.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 2;
        auto claimed = InstanceLock::try_claim(dir);
        const std::string text = claimed.ok() ? "claimed" : claimed.error();
        // The parent reads only after the child has ended, so the text has to fit in the pipe's
        // buffer; a message of a line or two does.
        return ::write(pipe_fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3;
    });
    ::close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    // The read ends with 0 once every write end is closed, which is why the parent closes its own
    // before this loop.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(pipe_fds[0]);
    if (child.exit_code != 0) throw std::runtime_error("child failed");
    return text;
}

TEST(SingleInstance, ALockFileOrFolderThisUserMayNotWriteIsNamedWithTheReason) {
    if (::geteuid() != 0) GTEST_SKIP() << "starting as another user needs root";
    TempDir dir;
    const auto lock = dir.path() / "paceloom.lock";
    const auto prefix = "cannot lock the data directory " + dir.path().string() + ": ";
    // Others must be able to enter the folder, or the child would fail before it got to the lock
    // file.
    fs::permissions(dir.path(), fs::perms(0755));
    std::ofstream(lock).put('\n');
    fs::permissions(lock, fs::perms(0644));
    EXPECT_EQ(claim_error_as_nobody(dir.path()),
              prefix + "the lock file " + lock.string() + " belongs to another user (user id 0), so you may not write to it");
    // Without a lock file the claim has to create one, so the folder's own permissions now decide
    // and the message names the folder.
    fs::remove(lock);
    EXPECT_EQ(claim_error_as_nobody(dir.path()),
              prefix + "the data folder " + dir.path().string() +
                  " belongs to another user (user id 0), so you may not write to it");
    // From here on the owner is the user who starts, so the reason changes from a foreign owner to
    // the mode.
    ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
    fs::permissions(dir.path(), fs::perms(0555));
    EXPECT_EQ(claim_error_as_nobody(dir.path()),
              prefix + "the data folder " + dir.path().string() + " is read-only for you (mode 0555)");
    // With the folder writable again, only the mode of the lock file is left to refuse the claim.
    fs::permissions(dir.path(), fs::perms(0755));
    std::ofstream(lock).put('\n');
    ASSERT_EQ(::chown(lock.c_str(), kNobody, kNobody), 0);
    fs::permissions(lock, fs::perms(0444));
    EXPECT_EQ(claim_error_as_nobody(dir.path()),
              prefix + "the lock file " + lock.string() + " is read-only for you (mode 0444)");
}

}  // namespace
}  // namespace paceloom::lib
