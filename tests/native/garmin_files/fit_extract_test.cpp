// What becomes an activity's FIT file out of a Garmin download: a FIT file as it is, or the first ".fit"
// entry of a ZIP archive in central-directory order, with the archive reader's errors when it cannot be had.
#include "garmin/fit_extract.h"

#include <gtest/gtest.h>

#include "zip_bytes.h"

namespace paceloom::garmin {
namespace {

using testing::fit_bytes;
using testing::zip_bytes;
using testing::ZipEntry;

std::string extracted(std::string bytes) {
    auto fit = extract_fit(std::move(bytes));
    return fit.ok() ? fit.value() : "error: " + fit.error();
}

TEST(ExtractFit, PlainFitFileIsKeptUnchanged) {
    EXPECT_EQ(extracted(fit_bytes(7)), fit_bytes(7));
    // The tag alone at bytes 8-11 is enough; nothing else of the header is checked.
    EXPECT_EQ(extracted(std::string("12345678.FIT")), "12345678.FIT");
}

TEST(ExtractFit, FitEntryOfAnArchive) {
    const std::string inner = "fit content of 123";
    struct Case {
        std::vector<ZipEntry> entries;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"ACTIVITY/123_ACTIVITY.FIT", inner}}, inner},
        {{{"123_ACTIVITY.fit", inner, false}}, inner},
        {{{"ACTIVITY/", "", true, true}, {"notes.txt", "x"}, {"a.Fit", inner}, {"b.fit", "second"}}, inner},
        {{{"b.fit", "second"}, {"a.fit", inner}}, "second"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extracted(zip_bytes(c.entries)), c.expected) << c.entries.front().name;
    }
}

TEST(ExtractFit, ArchivesWithoutAUsableFitEntry) {
    EXPECT_EQ(
        extracted(zip_bytes({{"ACTIVITY/123.gpx", "gpx"}, {"fit", "x"}, {"a.fitx", "x"}, {"fit/", "x"}})),
        "error: the download has no .fit file");
    EXPECT_EQ(extracted(testing::empty_zip()), "error: the download has no .fit file");
}

TEST(ExtractFit, BytesThatAreNeitherFitNorZip) {
    for (const std::string& bytes :
         {std::string(), std::string("short.FIT"), std::string("<html>not found</html>")}) {
        const auto text = extracted(bytes);
        EXPECT_TRUE(text.starts_with("error: not a zip or FIT file: ")) << text;
        EXPECT_GT(text.size(), std::string("error: not a zip or FIT file: ").size()) << text;
    }
}

TEST(ExtractFit, AnEntryThatCannotBeOpenedEndsTheSearch) {
    const std::vector<ZipEntry> entries = {{"readme.txt", "read me", false}, {"a.fit", "fit", false}};
    // bzip2 (12) is a method this libzip may decode, but no Garmin download uses it.
    EXPECT_EQ(extracted(testing::with_method(zip_bytes(entries), 12)),
              "error: Compression method not supported");
    const auto broken = extracted(testing::with_broken_first_local_header(zip_bytes(entries)));
    EXPECT_TRUE(broken.starts_with("error: ")) << broken;
    EXPECT_NE(broken, "error: the download has no .fit file");
}

TEST(ExtractFit, AChecksumMismatchInTheFitEntryIsAnError) {
    const std::string content = "stored fit content";
    const auto text =
        extracted(testing::with_corrupt_content(zip_bytes({{"a.fit", content, false}}), content));
    EXPECT_EQ(text, "error: CRC error");
}

// A small download whose FIT entry unpacks past the size limit of an activity file is refused, without
// unpacking more than that.
TEST(ExtractFit, AnEntryThatUnpacksBeyondTheLimitIsRefused) {
    const auto bomb = testing::raw_zip({{"activity.fit", "", kMaxFitBytes + 1}});
    EXPECT_LT(bomb.size(), 1u << 20);
    EXPECT_EQ(extracted(bomb), "error: the .fit file in the download is larger than 64 MB");
    EXPECT_EQ(extracted(testing::raw_zip({{"activity.fit", "", kMaxFitBytes}})).size(), kMaxFitBytes);
}

}  // namespace
}  // namespace paceloom::garmin
