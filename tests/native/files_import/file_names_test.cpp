/*
 * Checks how file names, formats and activity ids map onto one another. The tests run rows of
 * inputs through the functions and trace the input, so a failure names its row. An id becomes a
 * stem through stem_for_id, id_for_file leads from a stored name back to an id, and the last test
 * chains the two.
 */
#include <gtest/gtest.h>

#include "files_import/file_names.h"

namespace paceloom::files_import {
namespace {

TEST(FileNames, FormatIsDecidedByTheEndingAlone) {
    struct Case {
        const char* name;
        std::optional<Format> format;
    };
    // Case does not matter and one .gz is taken off before the ending is judged: X.FIT.GZ is FIT,
    // while x.fit.gz.gz still ends in .gz after that and has no format. The dot is part of the
    // ending, so .fit counts and xfit does not.
    const Case cases[] = {
        {"x.fit", Format::Fit},        {"X.FIT.GZ", Format::Fit},     {"a/b.tcx.gz", Format::Tcx},
        {"ride.gpx", Format::Gpx},     {"activities/2.GPX", Format::Gpx}, {"r.Fit.Gz", Format::Fit},
        {".fit", Format::Fit},         {"fit", std::nullopt},         {"x.fitx", std::nullopt},
        {"x.gz", std::nullopt},        {".gz", std::nullopt},         {"xfit", std::nullopt},
        {"ride.fit.zip", std::nullopt}, {"x.fit.gz.gz", std::nullopt}, {"readme.txt", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(format_of(c.name), c.format);
    }
}

TEST(FileNames, StemOfAnIdNeverLeavesTheFolder) {
    struct Case {
        const char* id;
        const char* stem;
    };
    // Replacement goes byte by byte: the two UTF-8 bytes of the last letter in the eighth row give
    // two hyphens, and the colon plus ../../ in the fourth give seven.
    const Case cases[] = {
        {"garmin:123456", "123456"},
        {"strava:123", "strava-123"},
        {"file:20240501T073000-10012", "file-20240501T073000-10012"},
        // A Garmin id is used as it is only when its rest is a number.
        {"garmin:../../etc/passwd", "garmin-------etc-passwd"},
        {"garmin:12a", "garmin-12a"},
        {"garmin:", "garmin-"},
        {"../x", "---x"},
        {"a/b\\c d\xC3\xA9", "a-b-c-d--"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(stem_for_id(c.id), c.stem);
    }
    // Unlike stem_for_id, file_stem keeps the garmin prefix even before a number.
    EXPECT_EQ(file_stem("garmin:123"), "garmin-123");
}

TEST(FileNames, FileNamesMapBackToIds) {
    struct Case {
        const char* name;
        std::optional<std::string> id;
    };
    // A bare number belongs to garmin, and so does an empty stem. Otherwise the first hyphen alone
    // turns back into the colon, which keeps the later one in the file id.
    const Case cases[] = {
        {"123456.fit", "garmin:123456"},
        {"strava-123.gpx", "strava:123"},
        {"file-20240501T073000-10012.tcx", "file:20240501T073000-10012"},
        {"garmin-12a.fit", "garmin:12a"},
        {".fit", "garmin:"},
        {"123456.unavailable", std::nullopt},
        {"123456.part", std::nullopt},
        {"Run.FIT", std::nullopt},
        {"123.fit.gz", std::nullopt},
        {"notes.fit", std::nullopt},
        {"noextension", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(id_for_file(c.name), c.id);
    }
}

TEST(FileNames, IdsOfTheThreeSourcesSurviveTheRoundTrip) {
    for (const std::string id : {"garmin:987", "strava:42", "file:20240501T073000-10012", "garmin:x1"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(id_for_file(stem_for_id(id) + ".fit"), id);
    }
}

}  // namespace
}  // namespace paceloom::files_import
