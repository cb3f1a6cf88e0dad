/*
 * Checks that export archives are kept open between reads, are noticed when they change on disk
 * and are closed after an idle time. The first two tests go through the ordinary read and import
 * functions, which reach the archives by path. The last one uses its own OpenExports with a short
 * idle time, so that it can watch lending and closing directly. Open archives are counted through
 * the process's descriptors.
 */
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "files_import/activity_files.h"
#include "files_import/activity_import.h"
#include "files_import/export_reader.h"
#include "files_import/open_exports.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::files_import {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::fit_bytes;
using testing::write_zip;

// Descriptors of this process open on `path`.
int descriptors_on(const fs::path& path) {
    // The links in this Linux directory hold resolved paths and are compared as text, so callers
    // pass a canonical path. The error_code overload matters because a descriptor can be gone by
    // the time its link is read; the empty path it then gives matches nothing.
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == path) ++count;
    }
    return count;
}

// The second activity has the same content in every export; callers vary the first one.
void write_export(const fs::path& zip, const std::string& fit) {
    write_zip(zip, {{"activities.csv", "id\n"}, {"activities/1.fit", fit}, {"activities/2.fit", fit_bytes(2)}});
}

ImportItem item(const std::string& id, const std::string& start, const std::string& file) {
    ImportItem item;
    item.row.id = id;
    item.row.start_local = start;
    item.row.sport_type = "Run";
    item.row.name = "Run";
    item.row.source = "strava-export";
    item.file = file;
    return item;
}

TEST(OpenExports, OneArchiveServesTheIndexAndEveryReadOfAnExport) {
    testing::TempDir dir;
    const auto zip = fs::canonical(dir.path()) / "export.zip";
    write_export(zip, fit_bytes(1));
    ASSERT_TRUE(read_export(zip).ok());
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(read_file(zip, "activities/1.fit").value(), fit_bytes(1));
        EXPECT_EQ(read_file(zip, "activities/2.fit").value(), fit_bytes(2));
        EXPECT_EQ(read_file(zip, "activities/3.fit").error(), "activities/3.fit is not in the export");
    }
    // The index and nine reads, three of them for an entry that does not exist, leave one
    // descriptor. It is still open after the calls have returned, so the reads shared it.
    EXPECT_EQ(descriptors_on(zip), 1);
}

TEST(OpenExports, AnExportChangedBetweenTwoImportsIsReadAnew) {
    testing::TempDir dir;
    const auto zip = dir / "export.zip";
    auto conn = testing::migrated_memory_db();
    const auto data = dir / "data";

    write_export(zip, "first version of the file");
    ASSERT_TRUE(import(conn, data, zip, {item("strava:1", "2024-05-01T07:30:00", "activities/1.fit")}).ok());
    EXPECT_EQ(read_activity_file(data, "strava:1").value(), "first version of the file");

    // Rewritten as a new file (what an archiver does), then changed in place with the same inode.
    write_export(zip, "second version, a longer one");
    auto again = import(conn, data, zip, {item("strava:1", "2024-05-01T07:30:00", "activities/1.fit")});
    ASSERT_TRUE(again.ok()) << again.error();
    // A file already stored for the id is replaced and counted, not skipped.
    EXPECT_EQ(again.value().files, 1);
    EXPECT_EQ(read_activity_file(data, "strava:1").value(), "second version, a longer one");

    const auto replacement = dir / "replacement.zip";
    write_export(replacement, "third");
    {
        // Truncating and rewriting keeps the inode, so the change has to be noticed by something
        // else. The block closes both streams before the read, which puts all bytes in the file
        // first.
        std::ifstream in(replacement, std::ios::binary);
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
    }
    EXPECT_EQ(read_file(zip, "activities/1.fit").value(), "third");

    // Gone: nothing is read from the archive still open on the removed file.
    fs::remove(zip);
    // The text differs from that for an absent entry, "is not in the export": here the archive
    // itself is gone.
    EXPECT_EQ(read_file(zip, "activities/1.fit").error(), "activities/1.fit is missing");
}

TEST(OpenExports, ArchivesAreLentOneCallerAtATimeAndClosedWhenIdle) {
    testing::TempDir dir;
    const auto zip = fs::canonical(dir.path()) / "export.zip";
    write_export(zip, fit_bytes(1));
    OpenExports exports(50ms);
    {
        // The first archive is still lent out when the second is asked for, so the same path is
        // opened twice. The block's end gives both back, which makes them idle.
        auto first = exports.acquire(zip);
        auto second = exports.acquire(zip);
        ASSERT_TRUE(first.ok() && second.ok());
        EXPECT_EQ(descriptors_on(zip), 2);
        EXPECT_EQ(first.value()->read_entry(*first.value()->locate("activities/1.fit")).value(), fit_bytes(1));
    }
    EXPECT_EQ(exports.idle_count(), 2u);
    // The idle time is 50 ms, yet the loop waits up to ten seconds so that a slow machine does not
    // fail the test. It ends as soon as the count reaches zero.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (exports.idle_count() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(exports.idle_count(), 0u);
    EXPECT_EQ(descriptors_on(zip), 0);

    auto damaged = dir / "damaged.zip";
    testing::write_bytes(damaged, "PK but nothing more");
    // The second argument is put before the archive's own error text.
    auto refused = exports.acquire(damaged, "not a zip file: ");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "not a zip file: Not a zip archive");
}

}  // namespace
}  // namespace paceloom::files_import
