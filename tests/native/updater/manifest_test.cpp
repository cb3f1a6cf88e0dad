/*
 * Checks how version numbers are parsed and ordered, and how read_manifest turns a release host's
 * answer into an update offer. The manifest result has three outcomes that the tests keep apart:
 * an error, success without a value when the release is not newer, and success with an Update for
 * the requested package kind. The version rules feed the manifest rules, since an offer depends on
 * comparing the offered version with the running one.
 */
#include <gtest/gtest.h>

#include "updater/manifest.h"
#include "updater/semver.h"

namespace paceloom::updater {
namespace {

TEST(SemVer, OrdersByPrecedence) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Numeric identifiers compare as numbers, so alpha.2 comes before alpha.10, and they rank
    // below words, so 1.0.0-2 comes before 1.0.0-alpha. A pre-release ranks below its release, and
    // build metadata after "+" does not count.
    const Case cases[] = {
        {"0.10.0", "0.9.0", 1},          {"0.10.6", "0.10.6", 0},       {"1.0.0", "0.99.99", 1},
        {"1.0.0-rc.1", "1.0.0", -1},     {"1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"1.0.0-alpha.2", "1.0.0-alpha.10", -1}, {"1.0.0-2", "1.0.0-alpha", -1},
        {"1.0.0+build.7", "1.0.0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const auto a = parse_semver(c.a);
        const auto b = parse_semver(c.b);
        ASSERT_TRUE(a && b);
        const int order = compare(*a, *b);
        // Reduces the result to its sign, so compare may return any positive or negative number: 5
        // becomes 1 - 0 = 1 and -3 becomes 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
    }
}

TEST(SemVer, RefusesWhatIsNotAVersion) {
    // Besides a wrong number of parts, this covers a leading "v", leading zeros in a core number
    // or a numeric pre-release identifier, and empty identifiers as in "1.2.3-" and "a..b".
    for (const char* text : {"", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-a..b", "1.2.3-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_semver(text).has_value());
    }
}

// The addresses and signatures differ between the two kinds, so picking the wrong entry shows.
// There is no rpm entry on purpose: a refusal case below depends on that.
constexpr const char* kManifest = R"({
  "version": "0.11.0",
  "pub_date": "2026-12-20T10:00:00Z",
  "notes": "## 0.11.0 · 2026-12-20\n- Faster",
  "platforms": {
    "linux-x86_64-appimage": {"url": "https://r.example/p.AppImage", "signature": "c2ln"},
    "linux-x86_64-deb": {"url": "https://r.example/p.deb", "signature": "ZGVi"}
  }
})";

TEST(Manifest, ChoosesThePackageOfTheRunningKind) {
    const auto appimage = read_manifest(kManifest, "0.10.6", PackageKind::AppImage);
    ASSERT_TRUE(appimage.ok()) << appimage.error();
    ASSERT_TRUE(appimage.value().has_value());
    const Update& update = *appimage.value();
    EXPECT_EQ(update.version, "0.11.0");
    EXPECT_EQ(update.date, "2026-12-20T10:00:00Z");
    // In the raw string above, \n is two characters that the JSON parser turns into a line break,
    // which is why it equals the real line break here.
    EXPECT_EQ(update.body, "## 0.11.0 · 2026-12-20\n- Faster");
    EXPECT_EQ(update.current_version, "0.10.6");
    EXPECT_EQ(update.package.url, "https://r.example/p.AppImage");
    EXPECT_EQ(update.package.signature, "c2ln");

    const auto deb = read_manifest(kManifest, "0.10.6", PackageKind::Deb);
    ASSERT_TRUE(deb.ok() && deb.value().has_value());
    EXPECT_EQ(deb.value()->package.url, "https://r.example/p.deb");
    EXPECT_EQ(deb.value()->package.kind, PackageKind::Deb);
}

TEST(Manifest, NoneWhenTheReleaseIsNotNewer) {
    // An equal version counts as not newer, and an older release is not offered as a downgrade.
    // Neither is an error.
    for (const char* running : {"0.11.0", "0.12.0", "1.0.0"}) {
        SCOPED_TRACE(running);
        const auto found = read_manifest(kManifest, running, PackageKind::Deb);
        ASSERT_TRUE(found.ok()) << found.error();
        EXPECT_FALSE(found.value().has_value());
    }
}

TEST(Manifest, NotesAndDateMayBeAbsent) {
    const auto found = read_manifest(
        R"({"version":"0.11.0","platforms":{"linux-x86_64-rpm":{"url":"https://r/p.rpm","signature":"s"}}})",
        "0.10.6", PackageKind::Rpm);
    ASSERT_TRUE(found.ok()) << found.error();
    ASSERT_TRUE(found.value().has_value());
    // Missing fields must stay empty optionals rather than become empty strings.
    EXPECT_FALSE(found.value()->date.has_value());
    EXPECT_FALSE(found.value()->body.has_value());
}

TEST(Manifest, RefusesUnreadableAnswersInAFewWords) {
    constexpr const char* kUnreadable = "the answer is not a readable release manifest";
    constexpr const char* kNoVersion = "the offered version is not a version number";
    struct Case {
        std::string body;
        PackageKind kind;
        const char* error;
    };
    // The case with version "next" also lacks packages, so its error shows that the version is
    // judged before the packages are looked up. The last two cases are readable and newer, and
    // must report the missing package instead of answering that there is no update.
    const Case cases[] = {
        {"not json", PackageKind::Deb, kUnreadable},
        {R"({"version":"0.11.0","notes":"## 0.11.0 · 2027-01-05)", PackageKind::Deb, kUnreadable},
        {"[1,2,3]", PackageKind::Deb, kUnreadable},
        {R"({"platforms":{}})", PackageKind::Deb, kUnreadable},
        {R"({"version":"0.11.0","platforms":[]})", PackageKind::Deb, kUnreadable},
        {R"({"version":"0.11.0","platforms":{"linux-x86_64-deb":{"url":"https://r/p.deb"}}})", PackageKind::Deb,
         kUnreadable},
        {R"({"version":"next","platforms":{}})", PackageKind::Deb, kNoVersion},
        {kManifest, PackageKind::Rpm, "the new release has no rpm package for this installation"},
        {R"({"version":"0.11.0","platforms":{}})", PackageKind::AppImage,
         "the new release has no AppImage for this installation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto found = read_manifest(c.body, "0.10.6", c.kind);
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error(), c.error);
    }
}

// The version is drawn in the offer and on its button: a valid version of any length would stretch them.
TEST(Manifest, BoundsTheLengthOfTheOfferedVersion) {
    // Pastes the version into the JSON unescaped, so it must not contain quotes or backslashes.
    const auto with_version = [](const std::string& version) {
        return R"({"version":")" + version + R"(","platforms":{"linux-x86_64-deb":{"url":"https://r/p","signature":"s"}}})";
    };
    // "0.11.0+" has 7 characters, so the whole text is exactly kMaxVersionLength long. The padding
    // is build metadata, which keeps the version valid and newer than 0.10.6 at any length.
    const std::string longest = "0.11.0+" + std::string(kMaxVersionLength - 7, 'b');
    const auto read = read_manifest(with_version(longest), "0.10.6", PackageKind::Deb);
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(read.value().has_value());
    EXPECT_EQ(read.value()->version, longest);
    // One character over the limit pins the boundary; the 3000-character tail checks a length far
    // beyond it.
    for (const std::string& version : {longest + "b", "0.11.0+" + std::string(3000, 'b')}) {
        SCOPED_TRACE(version.size());
        const auto refused = read_manifest(with_version(version), "0.10.6", PackageKind::Deb);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), "the offered version is not a version number");
    }
}

}  // namespace
}  // namespace paceloom::updater
