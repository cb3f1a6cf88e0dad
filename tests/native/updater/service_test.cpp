// The updater as the page's services reach it, against the scripted release hosts: what a check answers
// decides what an install may take.
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "lib/worker_pool.h"
#include "shell/page_events.h"
#include "shell/shell_services.h"
#include "shell/updater_service.h"
#include "updater/release_host.h"

namespace paceloom::shell {
namespace {

using lib::Answer;
using testing::HostAnswer;
using testing::ReleaseHosts;

// Calls the services by name, as the page does, with one release host and a PageEvents sink that
// drops what it is given.
class UpdaterServiceTest : public ::testing::Test {
protected:
    UpdaterServiceTest() {
        add_updater_services(services, hosts.options({hosts.main.origin()}), workers,
                             std::make_shared<PageEvents>([](const std::string&) {}));
    }

    // The answer, running the main loop meanwhile: an install answers from it, after its last event.
    Answer call(const std::string& name, const std::string& body) {
        std::optional<Answer> answer;
        EXPECT_TRUE(services.handle({name, body}, [&](Answer a) { answer = std::move(a); }));
        // The 20 seconds outlast the 15-second timeout the checks ask for, so a slow check can
        // still report its own error. The loop polls without blocking, so the deadline is noticed
        // even when no event arrives.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
        return answer.value_or(Answer::error("no answer"));
    }

    // hosts comes first because the constructor takes its options from it, and it is destroyed
    // last, after the services and the workers.
    ReleaseHosts hosts;
    lib::WorkerPool workers{2};
    ShellServices services{Permissions{"main", {"updater:check", "updater:download-and-install"}, {}}};
};

TEST_F(UpdaterServiceTest, AFailedCheckWithdrawsTheEarlierOffer) {
    const std::string package = "/download/paceloom.deb";
    const struct {
        const char* name;
        HostAnswer answer;
    } cases[] = {
        {"no package for this installation", {200, R"({"version":"0.11.0","platforms":{}})"}},
        {"server error", {500, ""}},
        {"unreadable version", {200, ReleaseHosts::manifest("0.11", hosts.main.origin() + package, "c2ln")}},
    };
    // Each case first obtains a valid offer, so the refusal below can only come from the second
    // check having withdrawn it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hosts.main.answer(testing::kManifestPath,
                          {200, ReleaseHosts::manifest("0.11.0", hosts.main.origin() + package, "c2ln")});
        const Answer offered = call("shell/updater/check", R"({"timeout":15000})");
        ASSERT_EQ(offered.kind, Answer::Kind::Json) << offered.text();

        hosts.main.answer(testing::kManifestPath, c.answer);
        EXPECT_EQ(call("shell/updater/check", R"({"timeout":15000})").kind, Answer::Kind::Error);
        const Answer install = call("shell/updater/install", R"({"version":"0.11.0"})");
        EXPECT_EQ(install, Answer::error("This update is no longer offered; check for updates again."))
            << install.text();
        // The list covers the requests of all rounds so far. Manifest addresses carry a "?for="
        // query, so the targets are compared by prefix; a match would mean that the refused
        // install had still fetched the package.
        const auto asked = hosts.main.requests();
        EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [&](const std::string& target) {
            return target.starts_with(package);
        }));
    }
}

}  // namespace
}  // namespace paceloom::shell
