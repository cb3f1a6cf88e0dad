/*
 * Checks how a share file's path is judged and how its text is read and written, for the most part
 * on real files in a temporary folder. share_path decides by the extension, and reading and
 * writing refuse a wrong one with the same message. Reading refuses a symbolic link outright,
 * while writing follows one whose target has the extension too. The write tests also check what a
 * failure leaves behind. One of them changes the file-size limit and a signal handler for the
 * whole process, so it has to put both back.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "share_files/share_files.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::share_files {
namespace {

namespace fs = std::filesystem;
using testing::read_text_file;
using testing::write_bytes;

constexpr const char* kRefused = "Only .paceloom files can be shared.";

// The extension comes from the last path component, once a trailing slash or a final /. is
// dropped. Something must stand before its dot: .paceloom alone is a name without an extension,
// while ..paceloom has a single dot in front and passes.
TEST(SharePath, OnlyTheLastExtensionCountsWithAsciiCaseFolded) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"/home/a/plan.paceloom", true},
        {"plan.PaceLoom", true},
        {"PLAN.PACELOOM", true},
        {"plan.json.paceloom", true},
        {"/home/a/plan.paceloom/", true},
        {"/home/a/plan.paceloom/.", true},
        {"..paceloom", true},
        {"plan.paceloom.json", false},
        {"plan.paceloom.bak", false},
        {"plan", false},
        {".paceloom", false},
        {"/home/a/.paceloom", false},
        {"plan.", false},
        {"", false},
        {"/", false},
        {"/home/a/plan.paceloom/..", false},
        {"plan.pace", false},
        {"plan.paceloomx", false},
        {"plan.pacel\xC3\xB6om", false},   // "ö" is not folded, and the length differs
        {"plan.PACEL\xC4\xB0OM", false},   // nor is a non-ASCII capital
        {"plan.pace\xffoom", false},       // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto checked = share_path(c.path);
        EXPECT_EQ(checked.ok(), c.accepted);
        if (!checked.ok()) {
            EXPECT_EQ(checked.error(), kRefused);
        }
    }
}

// The file exists and holds plain text, so the refusals can come only from its name, whose last
// extension is .bak. The final read shows that the refused write left the content alone.
TEST(ShareFiles, ReadAndWriteApplyTheExtensionRuleBeforeTouchingAnything) {
    testing::TempDir dir;
    const auto path = (dir / "plan.paceloom.bak").string();
    write_bytes(path, "{}");
    auto text = read_share_file(path);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), kRefused);
    auto written = write_share_file(path, "changed");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), kRefused);
    EXPECT_EQ(read_text_file(path), "{}");
}

TEST(ShareFiles, SizeLimitHoldsAtItsBoundary) {
    testing::TempDir dir;
    const auto exact = (dir / "exact.paceloom").string();
    const auto over = (dir / "over.paceloom").string();
    ASSERT_TRUE(write_share_file(exact, std::string(kShareFileLimit, 'a')).ok());
    EXPECT_EQ(read_share_file(exact).value().size(), kShareFileLimit);

    auto refused = write_share_file(over, std::string(kShareFileLimit + 1, 'a'));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "The file would be too large.");
    EXPECT_FALSE(fs::exists(over));
    // The same refusal over an existing file, which must keep its full size: the length has to be
    // checked before the old content is given up.
    EXPECT_FALSE(write_share_file(exact, std::string(kShareFileLimit + 1, 'b')).ok());
    EXPECT_EQ(fs::file_size(exact), kShareFileLimit);

    // One byte over is refused by its size, before any of it is read: a sparse file shows that.
    write_bytes(over, "");
    fs::resize_file(over, kShareFileLimit + 1);
    auto text = read_share_file(over);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), "This file is too large to be a Paceloom plan or progress file.");
}

TEST(ShareFiles, ReadErrors) {
    testing::TempDir dir;
    write_bytes(dir / "latin1.paceloom", "{\"name\":\"Caf\xE9\"}");
    fs::create_directories(dir / "folder.paceloom");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe.paceloom").c_str(), 0600), 0);
    // Reading /dev/zero never reaches an end, so following this link would not stop by itself.
    fs::create_symlink("/dev/zero", dir / "zero.paceloom");
    // A link is refused wherever it leads: a private file, or even a share file.
    write_bytes(dir / "private.txt", "secret");
    write_bytes(dir / "real.paceloom", "{}");
    fs::create_symlink(dir / "private.txt", dir / "private.paceloom");
    fs::create_symlink("real.paceloom", dir / "alias.paceloom");
    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.paceloom", "No such file or directory (os error 2)"},
        {"latin1.paceloom", "stream did not contain valid UTF-8"},
        {"folder.paceloom", "Is a directory (os error 21)"},
        {"pipe.paceloom", "not a regular file"},
        {"zero.paceloom", "a symbolic link, not a file"},
        {"private.paceloom", "a symbolic link, not a file"},
        {"alias.paceloom", "a symbolic link, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = (dir / c.name).string();
        auto text = read_share_file(path);
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error(), "Cannot read " + path + ": " + c.reason);
    }
}

// Each text is shorter than the one before, so bytes left over from an older text would show up in
// the read. The escapes are the three UTF-8 bytes of an en dash, and the last write shows that an
// empty share file is allowed.
TEST(ShareFiles, WriteReplacesTheWholeFile) {
    testing::TempDir dir;
    const auto path = (dir / "Progress.PACELOOM").string();
    ASSERT_TRUE(write_share_file(path, "a much longer earlier text").ok());
    ASSERT_TRUE(write_share_file(path, "{\"v\":\"\xE2\x80\x93\"}").ok());
    EXPECT_EQ(read_share_file(path).value(), "{\"v\":\"\xE2\x80\x93\"}");
    ASSERT_TRUE(write_share_file(path, "").ok());
    EXPECT_EQ(read_share_file(path).value(), "");
}

TEST(ShareFiles, WriteErrors) {
    testing::TempDir dir;
    fs::create_directories(dir / "folder.paceloom");
    ASSERT_EQ(mkfifo((dir / "pipe.paceloom").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {(dir / "no" / "such" / "plan.paceloom").string(), "No such file or directory (os error 2)"},
        {(dir / "folder.paceloom").string(), "Is a directory (os error 21)"},
        // Never opened, so no wait for a reader.
        {(dir / "pipe.paceloom").string(), "not a regular file"},
        // Relative to wherever the program was started: refused, never written there.
        {"plan.paceloom", "the path is not absolute"},
        {"./shared/plan.paceloom", "the path is not absolute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto written = write_share_file(c.path, "{}");
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error(), "Cannot write " + c.path + ": " + c.reason);
    }
    // A relative path would resolve against the working directory, so a stray file from the
    // refused write would appear there.
    EXPECT_FALSE(fs::exists("plan.paceloom"));
}

// Only the file itself is left in the folder: no temporary file survives a write, failed or not.
std::vector<std::string> folder_names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no set order, so sorting keeps the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

// A write that fails part-way (here the file-size limit stands in for a full disk) leaves the old file
// whole; a successful one keeps the file's permissions.
TEST(ShareFiles, WriteIsAtomic) {
    testing::TempDir dir;
    const auto path = (dir / "plan.paceloom").string();
    ASSERT_TRUE(write_share_file(path, "{\"weeks\":12}").ok());
    // This mode must survive the later write: a new file put in place of the old one would
    // otherwise bring its own permissions.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with EFBIG instead, the error 27 expected below.
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, because an ordinary process can't raise its hard limit
    // again. The 100000 bytes are well past 4096, so the write can't be completed.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto failed = write_share_file(path, std::string(100000, 'x'));
    // Limit and handler are put back before the result is asserted, because a failed ASSERT leaves
    // the test at once and the small limit would then hit the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Cannot write " + path + ": File too large (os error 27)");
    EXPECT_EQ(read_text_file(path), "{\"weeks\":12}");
    EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"plan.paceloom"});

    ASSERT_TRUE(write_share_file(path, "{\"weeks\":16}").ok());
    EXPECT_EQ(read_text_file(path), "{\"weeks\":16}");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"plan.paceloom"});
}

// A link is followed only to a file that carries the share extension too; the link itself stays.
TEST(ShareFiles, WriteThroughALinkNeedsTheExtensionOnItsTarget) {
    testing::TempDir dir;
    write_bytes(dir / "notes.txt", "keep me");
    write_bytes(dir / "shared.paceloom", "{}");
    // The link's own name passes the extension rule, so the refusal below has to come from the
    // name of its target.
    fs::create_symlink(dir / "notes.txt", dir / "evil.paceloom");
    fs::create_symlink("shared.paceloom", dir / "link.paceloom");

    auto refused = write_share_file((dir / "evil.paceloom").string(), "{\"x\":1}");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), kRefused);
    EXPECT_EQ(read_text_file(dir / "notes.txt"), "keep me");

    ASSERT_TRUE(write_share_file((dir / "link.paceloom").string(), "{\"x\":2}").ok());
    // A rename onto the link's path would turn the link into a plain file and leave
    // shared.paceloom as it was, so both are checked.
    EXPECT_TRUE(fs::is_symlink(dir / "link.paceloom"));
    EXPECT_EQ(read_text_file(dir / "shared.paceloom"), "{\"x\":2}");
}

}  // namespace
}  // namespace paceloom::share_files
