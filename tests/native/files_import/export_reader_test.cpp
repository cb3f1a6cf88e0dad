/*
 * Checks how an activity export, a zip or an unpacked folder, is read. Most tests build an input
 * in the fixture's temporary directory, then call read_export for the CSV text and the list of
 * activity names, or read_file with the same archive and one name for that file's unpacked bytes.
 * Without an archive, read_file takes the name as a path of its own. Errors are compared as whole
 * strings, so a changed wording fails here. Sparse files and long runs of zeros reach the size
 * limits with little on disk.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "files_import/export_reader.h"
#include "json/writer.h"
#include "support/archive_builder.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::files_import {
namespace {

namespace fs = std::filesystem;
using testing::fit_bytes;
using testing::gzip;
using testing::write_bytes;
using testing::write_zip;

// The quoted date holds a comma and the text names activities/1.fit.gz, which make_folder_export
// never creates: the file list comes from the folder or archive itself, not from the CSV rows.
const std::string kCsv = "Activity ID,Activity Date,Filename\n1,\"May 1, 2024\",activities/1.fit.gz\n";

// Turns an unexpected success into "(ok)", so a comparison with an expected message fails readably
// and error() is asked only of a failed result.
std::string error_of(const Result<std::string>& result) { return result.ok() ? "(ok)" : result.error(); }

// resize_file needs an existing file, hence the empty write first. The grown part reads as zeros
// and, where the file system supports holes, takes up no space.
void make_sparse_file(const fs::path& path, std::size_t size) {
    write_bytes(path, "");
    fs::resize_file(path, size);
}

class ExportReader : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so names such as export.zip and bomb.zip
    // can be used again in other tests.
    testing::TempDir dir;

    // A folder export: activities.csv and activities/ with a few files, one in a sub-folder.
    fs::path make_folder_export() {
        const auto root = dir / "export";
        fs::create_directories(root / "activities" / "sub");
        write_bytes(root / "activities.csv", kCsv);
        write_bytes(root / "activities" / "a.fit", fit_bytes(1));
        write_bytes(root / "activities" / "b.tcx.gz", gzip("<tcx/>"));
        // This file and sub/deep.fit must stay out of the listing: one for its extension, the
        // other for its depth, although .fit is an accepted type.
        write_bytes(root / "activities" / "notes.txt", "n");
        write_bytes(root / "activities" / "sub" / "deep.fit", fit_bytes(2));
        return root;
    }
};

TEST_F(ExportReader, ZipExportListsActivityFilesInArchiveOrder) {
    const auto zip = dir / "export.zip";
    write_zip(zip, {{"activities/", "", true, true},
                    {"activities/1.fit.gz", gzip(fit_bytes(1)), false},
                    {"__MACOSX/activities/._1.fit", "mac"},
                    {"activities/2.GPX", "<gpx/>"},
                    {"activities/readme.txt", "skip me"},
                    {"__MACOSX/activities.csv", "not this one"},
                    {"activities.csv", kCsv}});
    auto index = read_export(zip);
    ASSERT_TRUE(index.ok()) << index.error();
    // Comparing the dumped JSON checks the keys, the CSV and the order of the files in one go.
    // 2.GPX is listed with its capitals kept, so the extension is matched regardless of case.
    EXPECT_EQ(json::dump(index.value().to_json()),
              "{\"csv\":" + json::dump(kCsv) + ",\"files\":[\"activities/1.fit.gz\",\"activities/2.GPX\"]}");
    // The name keeps its .gz, but the bytes come back without the gzip layer.
    EXPECT_EQ(read_file(zip, "activities/1.fit.gz").value(), fit_bytes(1));
    EXPECT_EQ(read_file(zip, "activities/2.GPX").value(), "<gpx/>");
}

TEST_F(ExportReader, ZipWithATopLevelFolderKeepsTheFullEntryNames) {
    const auto zip = dir / "Strava Export.ZIP";
    // The two CSV entries differ in their full names, so the refusal of repeated names does not
    // apply and the later one supplies the text.
    write_zip(zip, {{"export_9/activities.csv", "old"},
                    {"export_9/activities/7.fit", fit_bytes(7)},
                    {"export_9/sub/activities.csv", kCsv}});
    auto index = read_export(zip);
    ASSERT_TRUE(index.ok()) << index.error();
    EXPECT_EQ(index.value().csv, kCsv);  // the last CSV entry wins
    EXPECT_EQ(index.value().files, std::vector<std::string>{"export_9/activities/7.fit"});
    EXPECT_EQ(read_file(zip, "export_9/activities/7.fit").value(), fit_bytes(7));
    // The top-level folder belongs to the name: a caller must pass on exactly what read_export
    // listed.
    EXPECT_EQ(error_of(read_file(zip, "activities/7.fit")), "activities/7.fit is not in the export");
}

TEST_F(ExportReader, FolderExportListsOnlyTheDirectContentOfActivities) {
    const auto root = make_folder_export();
    auto index = read_export(root);
    ASSERT_TRUE(index.ok()) << index.error();
    EXPECT_EQ(index.value().csv, kCsv);
    auto files = index.value().files;
    // Directory iteration has no defined order, so a copy is sorted before comparing; the zip
    // tests rely on archive order instead.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"activities/a.fit", "activities/b.tcx.gz"}));
    EXPECT_EQ(read_file(root, "activities/a.fit").value(), fit_bytes(1));
    EXPECT_EQ(read_file(root, "activities/b.tcx.gz").value(), "<tcx/>");

    // The CSV alone makes a folder an export: without activities/ the result is an empty list, not
    // an error.
    fs::remove_all(root / "activities");
    index = read_export(root);
    ASSERT_TRUE(index.ok()) << index.error();
    EXPECT_TRUE(index.value().files.empty());
}

TEST_F(ExportReader, ExportErrors) {
    write_zip(dir / "mac.zip", {{"__MACOSX/activities.csv", kCsv}, {"activities/1.fit", "x"}});
    // The CSV name is matched with its case, unlike the extensions of activity files.
    write_zip(dir / "upper.zip", {{"Activities.csv", kCsv}});
    // 0xE9 opens a three-byte sequence in UTF-8, so followed by a newline it is invalid.
    write_zip(dir / "latin1.zip", {{"activities.csv", "Caf\xE9\n"}});
    write_bytes(dir / "damaged.zip", "PK\x03\x04 this is not really an archive");
    write_bytes(dir / "export.tar", "x");
    // A stored entry whose first data byte (after the 30-byte local header and the name) is changed.
    write_zip(dir / "crc.zip", {{"activities.csv", kCsv, false}});
    std::string damaged = testing::read_text_file(dir / "crc.zip");
    // The name has 14 characters, so this is offset 44, the "A" of "Activity", which becomes "a".
    // The text keeps its length and stays valid UTF-8, leaving the checksum as the only thing that
    // can fail. It must be a stored entry: in a compressed one the same flip could break the
    // unpacking first.
    damaged[30 + std::string("activities.csv").size()] ^= 0x20;
    write_bytes(dir / "crc.zip", damaged);
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "latin1");
    // In a folder, a CSV that is not UTF-8 gives the same message as a missing one, while a zip
    // reports the encoding.
    write_bytes(dir / "latin1" / "activities.csv", "Caf\xE9\n");
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"mac.zip", "This zip has no activities.csv: is it a Strava export?"},
        {"upper.zip", "This zip has no activities.csv: is it a Strava export?"},
        {"latin1.zip", "stream did not contain valid UTF-8"},
        {"damaged.zip", "not a zip file: Not a zip archive"},
        {"crc.zip", "CRC error"},
        {"empty", "This folder has no activities.csv: is it a Strava export?"},
        {"latin1", "This folder has no activities.csv: is it a Strava export?"},
        {"export.tar", "Pick the Strava export zip or its unzipped folder."},
        {"missing.zip", "Pick the Strava export zip or its unzipped folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto index = read_export(dir / c.path);
        ASSERT_FALSE(index.ok());
        EXPECT_EQ(index.error(), c.error);
    }
}

TEST_F(ExportReader, ReadFileErrors) {
    const auto zip = dir / "export.zip";
    write_zip(zip, {{"activities.csv", kCsv}, {"activities/bad.fit.gz", "not gzip at all"}});
    write_bytes(dir / "damaged.zip", "garbage");
    const auto root = make_folder_export();
    write_bytes(dir / "outside.fit", fit_bytes());
    // "export2" begins with "export", so a check that merely compared path strings by prefix would
    // take this file for one inside the root.
    fs::create_directories(dir / "export2");
    write_bytes(dir / "export2" / "x.fit", fit_bytes());
    // The link's own path lies inside the export; only resolving it shows that its target does
    // not.
    fs::create_symlink(dir / "outside.fit", root / "activities" / "link.fit");
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe.fit").c_str(), 0600), 0);
    // /dev/zero never ends, and the link's name passes the extension check, so the kind of the
    // target has to be looked at.
    fs::create_symlink("/dev/zero", dir / "zero.fit");
    fs::create_directories(dir / "folder.fit");

    struct Case {
        std::optional<fs::path> archive;
        std::string entry;
        std::string error;
    };
    // The first two names are not in the zip either, yet the error is about their type: the
    // extension is judged before the lookup. An absolute entry is tried against the root too,
    // because joining a path with an absolute one drops the left side.
    const Case cases[] = {
        {zip, "activities/notes.txt", "activities/notes.txt: not a FIT, GPX or TCX file"},
        {zip, "ride.fit.zip", "ride.fit.zip: not a FIT, GPX or TCX file"},
        {zip, "activities/missing.fit", "activities/missing.fit is not in the export"},
        {zip, "activities/bad.fit.gz", "activities/bad.fit.gz: incorrect header check"},
        {dir / "damaged.zip", "a.fit", "Not a zip archive"},
        {root, "activities/nope.fit", "activities/nope.fit is missing"},
        {root, "../outside.fit", "../outside.fit is outside the export"},
        {root, "../export2/x.fit", "../export2/x.fit is outside the export"},
        {root, "activities/link.fit", "activities/link.fit is outside the export"},
        {root, (dir / "outside.fit").string(), (dir / "outside.fit").string() + " is outside the export"},
        {std::nullopt, "/no/such/dir/a.fit", "/no/such/dir/a.fit: No such file or directory (os error 2)"},
        {std::nullopt, (dir / "pipe.fit").string(), (dir / "pipe.fit").string() + ": not a regular file"},
        {std::nullopt, (dir / "zero.fit").string(), (dir / "zero.fit").string() + ": not a regular file"},
        {std::nullopt, (dir / "folder.fit").string(), "Is a directory (os error 21)"},
        {std::nullopt, dir.path().string() + "/", dir.path().string() + "/: not a FIT, GPX or TCX file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(error_of(read_file(c.archive, c.entry)), c.error);
    }
}

TEST_F(ExportReader, GzipCompressedFitOnItsOwnIsReadBackUnpacked) {
    const auto path = dir / "ride.FIT.GZ";
    write_bytes(path, gzip(fit_bytes(3)));
    EXPECT_EQ(read_file(std::nullopt, path.string()).value(), fit_bytes(3));
    write_bytes(dir / "plain.fit", fit_bytes(4));
    EXPECT_EQ(read_file(std::nullopt, (dir / "plain.fit").string()).value(), fit_bytes(4));
}

TEST_F(ExportReader, PlainFilesAreReadUpToTheLimitAndRefusedBeyondIt) {
    const auto exact = dir / "exact.fit";
    const auto over = dir / "over.fit";
    // The limit is inclusive: kReadLimit bytes are read in full, one more is refused, and
    // read_file without an archive gives the same error as read_limited.
    make_sparse_file(exact, kReadLimit);
    make_sparse_file(over, kReadLimit + 1);
    EXPECT_EQ(read_limited(exact).value().size(), kReadLimit);
    EXPECT_EQ(error_of(read_limited(over)), over.string() + " is larger than 64 MB");
    EXPECT_EQ(error_of(read_file(std::nullopt, over.string())), over.string() + " is larger than 64 MB");
}

TEST_F(ExportReader, ZipBombEntriesAreCutAtTheLimitWithoutAnError) {
    // Unlike a plain file over the limit, an entry is cut to kReadLimit bytes and still succeeds.
    // The second entry is small inside the zip and grows only when its gzip layer is removed, so
    // the cut must hold for that output as well.
    const std::string zeros(kReadLimit + 4096, '\0');
    const auto zip = dir / "bomb.zip";
    write_zip(zip, {{"activities.csv", kCsv},
                    {"activities/big.fit", zeros},
                    {"activities/big.gpx.gz", gzip(zeros), false}});
    for (const char* entry : {"activities/big.fit", "activities/big.gpx.gz"}) {
        SCOPED_TRACE(entry);
        auto bytes = read_file(zip, entry);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(bytes.value().size(), kReadLimit);
    }
    EXPECT_LT(fs::file_size(zip), 1u << 20);
}

// activities.csv is read up to a bound a real export never reaches: a sparse file or a small zip entry
// that unpacks to gigabytes is refused at once, before it could fill memory.
TEST_F(ExportReader, AnActivitiesCsvBeyondItsLimitIsRefused) {
    const std::string refused = "This export's activities.csv is larger than 512 MB.";
    const auto folder = make_folder_export();
    // The shift is done in std::size_t because 6 << 30 does not fit a 32-bit int.
    make_sparse_file(folder / "activities.csv", std::size_t{6} << 30);
    EXPECT_EQ(read_export(folder).error(), refused);

    const auto bomb = dir / "bomb.zip";
    // One byte above the limit, so this pins the exact bound, where the 6 GiB folder file only
    // shows that a huge one is refused.
    write_bytes(bomb, testing::raw_zip({{"export/activities.csv", "", kCsvLimit + 1}}));
    EXPECT_LT(fs::file_size(bomb), 1u << 20);
    EXPECT_EQ(read_export(bomb).error(), refused);
}

// An entry whose headers claim 100 bytes but which unpacks to far more is refused one byte past its claim,
// whatever the read limit: the reading process stays small (measured in a child of its own).
TEST_F(ExportReader, AZipEntryThatUnpacksToMoreThanItClaimsIsRefusedAtItsClaim) {
    struct Case {
        const char* what;
        std::vector<testing::RawZipEntry> entries;
        std::function<std::string(const fs::path&)> read;
        std::string error;
    };
    // Twice the 64 MiB limit of a file, far beyond the memory bound below.
    const std::uint64_t unpacked = std::uint64_t{128} << 20;
    const std::vector<Case> cases = {
        {"activities.csv",
         {{"activities.csv", "", unpacked, 100}},
         [](const fs::path& zip) { return read_export(zip).error(); },
         "activities.csv: the entry unpacks to more than the 100 bytes the archive states for it"},
        {"activity file",
         {{"activities.csv", kCsv}, {"activities/1.fit", "", unpacked, 100}},
         [](const fs::path& zip) { return error_of(read_file(zip, "activities/1.fit")); },
         "activities/1.fit: the entry unpacks to more than the 100 bytes the archive states for it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto zip = dir / "lying.zip";
        write_bytes(zip, testing::raw_zip(c.entries));
        // Peak memory is a high-water mark of a whole process, so the large buffers of other tests
        // would count if it were measured here. The child hands back only its verdict as an exit
        // code; on failure the message below reads the zip again in this process to show the
        // actual error.
        const auto child = testing::run_in_child([&] { return c.read(zip) == c.error ? 0 : 1; });
        EXPECT_EQ(child.exit_code, 0) << c.read(zip);
        // Far below the read limits (64 MiB for a file, 512 MiB for the CSV) the old reads filled.
        EXPECT_LT(child.max_rss_bytes, std::uint64_t{40} << 20);
    }
}

// The CSV of a folder export is held to the rule of its activity files: a link out of the folder is refused.
TEST_F(ExportReader, AnActivitiesCsvLinkedFromOutsideTheFolderIsRefused) {
    const auto folder = make_folder_export();
    write_bytes(dir / "private.csv", "secret");
    // create_symlink fails if the name is already taken, so the CSV from make_folder_export has to
    // go first.
    fs::remove(folder / "activities.csv");
    fs::create_symlink(dir / "private.csv", folder / "activities.csv");
    EXPECT_EQ(read_export(folder).error(), "activities.csv is outside the export");

    // A link that stays inside is read as before.
    fs::remove(folder / "activities.csv");
    write_bytes(folder / "real.csv", kCsv);
    // A relative target is resolved from the link's own folder, so this means real.csv beside it,
    // whatever the working directory.
    fs::create_symlink("real.csv", folder / "activities.csv");
    EXPECT_EQ(read_export(folder).value().csv, kCsv);
}

// Reading a file by name finds the first entry of a name, while the CSV would be the last: an archive whose
// names repeat is refused as a whole.
TEST_F(ExportReader, AZipThatNamesTwoEntriesAlikeIsRefused) {
    for (const char* twice : {"activities/1.fit", "activities.csv"}) {
        SCOPED_TRACE(twice);
        const auto zip = dir / "twice.zip";
        std::vector<testing::RawZipEntry> entries = {{"activities.csv", kCsv}, {"activities/1.fit", fit_bytes(1)}};
        // The third entry repeats either the second or the first name, with other content, so the
        // rule is shown for an activity file and for the CSV.
        entries.push_back({twice, "other"});
        write_bytes(zip, testing::raw_zip(entries));
        EXPECT_EQ(read_export(zip).error(), std::string("This zip holds two entries named ") + twice + ".");
    }
}

}  // namespace
}  // namespace paceloom::files_import
