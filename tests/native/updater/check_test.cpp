/*
 * Checks how the updater asks the release hosts for a newer version and what it reports back. A
 * test scripts the answers of a main and a second local host, runs a check with options pointing
 * at them, then compares the offered update or the error text, and in several cases the requests
 * the hosts received. A check has three outcomes: an update, success without an update, or an
 * error that names the hosts and their reasons.
 */
#include <gtest/gtest.h>

#include "updater/release_host.h"

namespace paceloom::updater {
namespace {

using namespace std::chrono_literals;
using testing::HostAnswer;
using testing::ReleaseHosts;

// Ample for a host on the same machine. The held-host case uses a shorter limit, because it has to
// run out.
constexpr auto kTimeout = 15000ms;

// GoogleTest builds a new fixture for each test, so scripted answers and recorded requests do not
// carry over between tests.
class CheckTest : public ::testing::Test {
protected:
    ReleaseHosts hosts;
    // Offers 0.11.0, which is newer than the 0.10.6 that the tests run as.
    const std::string manifest = ReleaseHosts::manifest("0.11.0", "https://r.example/p", "c2ln");
};

TEST_F(CheckTest, AsksTheMainHostWithVersionSystemAndProcessor) {
    hosts.main.answer(testing::kManifestPath, {200, manifest});
    const auto found = Updater(hosts.options()).check(kTimeout);
    ASSERT_TRUE(found.ok()) << found.error();
    // The host configuration's form of the same endpoint asks the same.
    const std::string endpoint =
        hosts.main.origin() + "/releases/latest.json?v={{current_version}}&os={{target}}&arch={{arch}}";
    // The placeholders must be filled in before the request goes out, giving 0.10.6, linux and
    // x86_64.
    const auto templated = Updater(hosts.options({endpoint})).check(kTimeout);
    ASSERT_TRUE(templated.ok()) << templated.error();
    ASSERT_TRUE(found.value().has_value());
    const Update& update = *found.value();
    EXPECT_EQ(update.version, "0.11.0");
    EXPECT_EQ(update.date, "2026-12-20T10:00:00Z");
    EXPECT_EQ(update.body, "## 0.11.0 · 2026-12-20\n- Faster");
    EXPECT_EQ(update.current_version, "0.10.6");
    const std::string asked = "/releases/latest.json?v=0.10.6&os=linux&arch=x86_64";
    // One entry per check, with the query included, so both forms of the endpoint led to the same
    // request.
    EXPECT_EQ(hosts.main.requests(), (std::vector<std::string>{asked, asked}));
    // The second host is left alone when the main one gives a usable answer.
    EXPECT_TRUE(hosts.second.requests().empty());
}

// A manifest that cannot be read counts as a failed host, just like a refused connection, an error
// status or a timeout, so the second host is asked.
TEST_F(CheckTest, FallsBackToTheSecondHost) {
    struct Case {
        const char* name;
        std::optional<HostAnswer> main_answer;  // none: nothing listens on the main host
        bool held = false;                      // the main host never answers within the timeout
    };
    const Case cases[] = {
        {"refused connection", std::nullopt},
        {"server error", HostAnswer{500, "oops"}},
        {"unreadable manifest", HostAnswer{200, "<html>"}},
        {"timeout", HostAnswer{200, "{}"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New hosts for each case keep a hold or a request count from leaking into the next; the
        // count of 1 below depends on it.
        ReleaseHosts fresh;
        fresh.second.answer(testing::kManifestPath, {200, manifest});
        // Without a scripted answer the main host is an address that refuses connections.
        std::string main_origin = testing::closed_origin();
        if (c.main_answer) {
            fresh.main.answer(testing::kManifestPath, *c.main_answer);
            main_origin = fresh.main.origin();
        }
        if (c.held) fresh.main.hold(testing::kManifestPath);
        // The second host still gets its turn after the main one has used up the 500 ms, so the
        // limit is not one budget shared by both.
        const auto timeout = c.held ? 500ms : kTimeout;
        const auto found = Updater(fresh.options({main_origin, fresh.second.origin()})).check(timeout);
        ASSERT_TRUE(found.ok()) << found.error();
        ASSERT_TRUE(found.value().has_value());
        EXPECT_EQ(found.value()->version, "0.11.0");
        EXPECT_EQ(fresh.second.requests().size(), 1u);
    }
}

// An answer without a newer version is a valid result and not a failure, so it must not send the
// updater on to the second host.
TEST_F(CheckTest, NoneWhenNothingIsNewer) {
    struct Case {
        const char* name;
        HostAnswer answer;
    };
    // Versions are compared as numbers, part by part: as text "0.9.9" would sort after "0.10.6"
    // and be offered as an update.
    const Case cases[] = {
        {"204", HostAnswer{204, ""}},
        {"same version", HostAnswer{200, ReleaseHosts::manifest("0.10.6", "https://r/p", "s")}},
        {"older version", HostAnswer{200, ReleaseHosts::manifest("0.9.9", "https://r/p", "s")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hosts.main.answer(testing::kManifestPath, c.answer);
        const auto found = Updater(hosts.options()).check(kTimeout);
        ASSERT_TRUE(found.ok()) << found.error();
        EXPECT_FALSE(found.value().has_value());
    }
    // Covers all three cases at once, since they share the fixture's hosts.
    EXPECT_TRUE(hosts.second.requests().empty());
}

// The host without its scheme, as the error names it.
std::string host_of(const std::string& origin) { return origin.substr(origin.find("://") + 3); }

TEST_F(CheckTest, FailsWithEachHostsReasonInAFewWords) {
    struct Case {
        const char* name;
        HostAnswer answer;
        const char* reason;
    };
    // The manifest cut to 60 characters and the HTML page come with status 200, so it is the
    // content that gives them away. "0.11" is refused for having two parts instead of three, and
    // an empty platforms object for lacking an entry for this installation.
    const Case cases[] = {
        {"server error", {500, "oops"}, "HTTP status 500"},
        {"cut-off manifest", {200, manifest.substr(0, 60)}, "the answer is not a readable release manifest"},
        {"not a manifest", {200, "<html><body>Captive portal</body></html>"},
         "the answer is not a readable release manifest"},
        {"unreadable version", {200, ReleaseHosts::manifest("0.11", "https://r/p", "s")},
         "the offered version is not a version number"},
        {"no package", {200, R"({"version":"0.11.0","platforms":{}})"},
         "the new release has no deb package for this installation"},
    };
    const std::string main = host_of(hosts.main.origin());
    const std::string second = host_of(hosts.second.origin());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both hosts get the same answer, because the check fails only when neither of them is
        // usable.
        hosts.main.answer(testing::kManifestPath, c.answer);
        hosts.second.answer(testing::kManifestPath, c.answer);
        const auto both = Updater(hosts.options()).check(kTimeout);
        ASSERT_FALSE(both.ok());
        // The same reason from both hosts is said once.
        EXPECT_EQ(both.error(), main + " and " + second + ": " + c.reason);
    }

    hosts.main.answer(testing::kManifestPath, {503, ""});
    const std::string closed = testing::closed_origin();
    const auto differing = Updater(hosts.options({hosts.main.origin(), closed})).check(kTimeout);
    ASSERT_FALSE(differing.ok());
    // Different reasons are listed host by host in the order asked, joined by a semicolon.
    EXPECT_EQ(differing.error(), main + ": HTTP status 503; " + host_of(closed) + ": no connection to the server");
}

TEST_F(CheckTest, NamesTheHostAskedNotTheEndpointTemplate) {
    hosts.main.answer(testing::kManifestPath, {503, ""});
    const std::string endpoint =
        hosts.main.origin() + "/releases/latest.json?v={{current_version}}&os={{target}}&arch={{arch}}";
    // With a single endpoint there is no fallback, so the error holds one host and its reason. It
    // must show the address without the path or the placeholders.
    const auto found = Updater(hosts.options({endpoint})).check(kTimeout);
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error(), host_of(hosts.main.origin()) + ": HTTP status 503");
}

// A real manifest is a few KB: a host sending far more is refused without its answer being kept whole.
TEST_F(CheckTest, RefusesAnAnswerAboveTheSizeCap) {
    // A manifest of exactly `bytes`, its notes filling what the rest leaves.
    const auto manifest_of = [](std::size_t bytes) {
        const std::string head = R"({"version":"0.11.0","notes":")";
        const std::string tail = R"(","platforms":{"linux-x86_64-deb":{"url":"https://r/p","signature":"s"}}})";
        // The filler makes up the exact length. The sizes are unsigned, so `bytes` must not be
        // smaller than head and tail together.
        return head + std::string(bytes - head.size() - tail.size(), 'y') + tail;
    };
    const std::string main = host_of(hosts.main.origin());
    // A chunked answer does not announce its length, so the cap has to hold for the bytes as they
    // arrive as well as for a stated length.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with its length");
        // The cap is inclusive: a manifest of exactly kMaxTextBytes is still read, and one more
        // byte is refused below.
        hosts.main.answer(testing::kManifestPath, {200, manifest_of(kMaxTextBytes), chunked});
        const auto at_cap = Updater(hosts.options({hosts.main.origin()})).check(kTimeout);
        ASSERT_TRUE(at_cap.ok()) << at_cap.error();
        EXPECT_TRUE(at_cap.value().has_value());

        hosts.main.answer(testing::kManifestPath, {200, manifest_of(kMaxTextBytes + 1), chunked});
        const auto over = Updater(hosts.options({hosts.main.origin()})).check(kTimeout);
        ASSERT_FALSE(over.ok());
        EXPECT_EQ(over.error(), main + ": the answer is larger than 64 KB");

        // A host's large error page says what went wrong by its status.
        hosts.main.answer(testing::kManifestPath, {404, std::string(kMaxTextBytes * 2, 'x'), chunked});
        const auto missing = Updater(hosts.options({hosts.main.origin()})).check(kTimeout);
        ASSERT_FALSE(missing.ok());
        // The page is twice the cap, yet the status is reported and not the size.
        EXPECT_EQ(missing.error(), main + ": HTTP status 404");
    }
}

// The package must match how the app was installed, since the manifest lists one per kind.
TEST_F(CheckTest, OffersThePackageOfTheRunningInstallation) {
    struct Case {
        const char* name;
        bool appimage;
        PackageKind system_package;
        const char* platform;
    };
    // In the first case system_package says Deb, but the AppImage path takes precedence.
    const Case cases[] = {
        {"AppImage", true, PackageKind::Deb, "linux-x86_64-appimage"},
        {"deb", false, PackageKind::Deb, "linux-x86_64-deb"},
        {"rpm", false, PackageKind::Rpm, "linux-x86_64-rpm"},
    };
    hosts.main.answer(testing::kManifestPath, {200, manifest});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = hosts.options();
        if (c.appimage) options.appimage = hosts.dir / "Paceloom.AppImage";
        options.system_package = c.system_package;
        const auto found = Updater(options).check(kTimeout);
        ASSERT_TRUE(found.ok()) << found.error();
        ASSERT_TRUE(found.value().has_value());
        // The manifest's package addresses end in their platform key, which shows which entry was
        // picked.
        EXPECT_EQ(found.value()->package.url, std::string("https://r.example/p?for=") + c.platform);
    }
}

}  // namespace
}  // namespace paceloom::updater
