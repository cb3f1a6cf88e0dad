// The services as the bridge calls them, without a window: refusals before anything runs, the answers
// of the services that need no dialog, the updater's answers before any download, the ordered event
// channel, the restart target and the portal's colour-scheme values.
#include <glib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/version.h"
#include "json/writer.h"
#include "lib/worker_pool.h"
#include "shell/color_scheme.h"
#include "shell/host_config.h"
#include "shell/opener.h"
#include "shell/page_events.h"
#include "shell/process_services.h"
#include "shell/main_thread.h"
#include "shell/shell_services.h"
#include "shell/updater_service.h"
#include "support/temp_dir.h"

namespace paceloom::shell {
namespace {

using lib::Answer;

// Drives the shell's services the way the bridge does, by name and JSON body, and checks the
// answers that come back. A call passes the permission gate, then the lookup of a registered
// service, then the reading of its arguments, and may end on a worker thread. The remaining tests
// cover the pieces around that path: the JSON and scripts sent to the page, the hand-over of tasks
// to the GLib main loop, the restart target and the colour scheme.
Permissions product_permissions() {
    auto config = host_configuration();
    EXPECT_TRUE(config.ok()) << config.error();
    return config.value().permissions;
}

// Runs the main loop until `ready` or a few seconds have passed.
template <class Ready>
void iterate_until(Ready ready) {
    // The iteration does not block, so the loop polls and the deadline is honoured even when no
    // event arrives. On a timeout it simply returns, and the caller's own check has to notice that
    // `ready` never came true.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ready() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
}

// Registers the opener, app and updater services alone. Dialog, window and process services are
// absent, so a refusal that names them must come from the gate and not from a handler.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() : services(product_permissions()) {
        add_opener_service(services);
        add_app_services(services);
        updater::UpdaterOptions options;
        // No endpoints are filled in, which is what lets an update check fail with a known text
        // and without any network.
        options.current_version = kVersion;
        add_updater_services(services, options, workers, std::make_shared<PageEvents>([](const std::string&) {}));
    }

    // The answer, waiting for one that comes from a worker.
    std::optional<Answer> call(const std::string& name, const std::string& body) {
        // Answers may be set on a worker thread, so they travel through a promise. When handle()
        // returns false the name was not taken, and nullopt is returned without waiting for an
        // answer that will not come.
        std::promise<Answer> promise;
        auto answer = promise.get_future();
        const bool taken = services.handle({name, body}, [&](Answer a) { promise.set_value(std::move(a)); });
        if (!taken) return std::nullopt;
        EXPECT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        return answer.get();
    }

    // Declared before `services` and therefore destroyed after it, so the pool outlives the
    // updater services that were given it.
    lib::WorkerPool workers{2};
    ShellServices services;
};

TEST_F(ServicesTest, CommandsPassThroughAndServicesAnswer) {
    EXPECT_EQ(call("get_settings", ""), std::nullopt);
    EXPECT_EQ(call("shell/app/version", ""), Answer::json("\"" + std::string(kVersion) + "\""));
    EXPECT_EQ(call("shell/app/name", "{}"), Answer::json("\"Paceloom\""));
}

// The cases show the order of the checks. "shell/no/such" is stopped by the gate, while
// "shell/updater/download" is permitted but has no handler and gets "not found". The opener reads
// its arguments before it judges the address, so a missing `url` is reported as such.
TEST_F(ServicesTest, RefusesWhatThePageMayNotAsk) {
    const struct {
        const char* name;
        const char* body;
        const char* error;
    } cases[] = {
        {"shell/dialog/ask", R"({"message":"Sure?"})", "shell/dialog/ask is not allowed for this page"},
        {"shell/dialog/confirm", R"({"message":"Sure?"})", "shell/dialog/confirm is not allowed for this page"},
        {"shell/window/set_title", R"({"title":"x"})", "shell/window/set_title is not allowed for this page"},
        {"shell/opener/reveal_item_in_dir", R"({"path":"/"})",
         "shell/opener/reveal_item_in_dir is not allowed for this page"},
        {"shell/no/such", "{}", "shell/no/such is not allowed for this page"},
        {"shell/updater/download", "{}", "shell service shell/updater/download not found"},
        {"shell/opener/open", R"({"url":"http://paceloom.app/"})", "This address is outside what the page may open."},
        {"shell/opener/open", R"({"url":"tel:+4930123456"})", "This address is outside what the page may open."},
        {"shell/opener/open", R"({"url":"file:///etc/passwd"})", "This address is outside what the page may open."},
        {"shell/opener/open", R"({"url":"mailto:feedback@paceloom.app.evil.example"})",
         "This address is outside what the page may open."},
        {"shell/opener/open", R"({})", "missing field `url`"},
        {"shell/opener/open", R"([1])", "shell/opener/open: the arguments are not an object"},
        {"shell/opener/open", R"({"url":)", "shell/opener/open: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.body);
        const auto answer = call(c.name, c.body);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->kind, Answer::Kind::Error);
        // Compares the beginning only, so the case with cut-off JSON fixes the service name in
        // front and leaves the rest of the message open.
        EXPECT_TRUE(answer->body.starts_with(c.error)) << answer->body;
    }
}

TEST_F(ServicesTest, UnreadableArgumentsAreNotRepeatedInTheError) {
    // The whole text is compared, which proves that nothing of the body, such as the query in its
    // address, leaks into the error.
    EXPECT_EQ(call("shell/opener/open", R"({"url":"https://example.org/?private" , oops})"),
              Answer::error("shell/opener/open: the arguments are not valid JSON"));
}

TEST_F(ServicesTest, InstallsOnlyWhatACheckFound) {
    // No check has run yet, so there is no found update to install; naming a version is not
    // enough.
    EXPECT_EQ(call("shell/updater/install", R"({"version":"0.11.0"})"),
              Answer::error("This update is no longer offered; check for updates again."));
    // A zero timeout and a missing one get the same answer, and they get it before the lack of an
    // update server is noticed.
    EXPECT_EQ(call("shell/updater/check", R"({"timeout":0})"),
              Answer::error("the update check needs a timeout of at least 1 ms"));
    EXPECT_EQ(call("shell/updater/check", R"({})"), Answer::error("the update check needs a timeout of at least 1 ms"));
    // Without release hosts the check fails on a worker with the updater's own text.
    EXPECT_EQ(call("shell/updater/check", R"({"timeout":15000})"), Answer::error("no update server is configured"));
}

TEST(UpdaterService, WritesTheUpdateAndItsEventsInThePagesForm) {
    updater::Update update;
    update.version = "0.11.0";
    update.current_version = "0.10.6";
    update.body = "## 0.11.0 · 2027-01-05\n- New";
    // An unknown date is written as null and not left out, so the page finds the same keys in both
    // cases.
    EXPECT_EQ(json::dump(update_json(update)),
              R"({"version":"0.11.0","date":null,"body":"## 0.11.0 · 2027-01-05\n- New","currentVersion":"0.10.6"})");
    update.date = "2027-01-05T10:00:00Z";
    EXPECT_EQ(update_json(update)["date"], "2027-01-05T10:00:00Z");

    using Kind = updater::DownloadEvent::Kind;
    // Each kind uses its own field of the event: Started the total length, null when unknown,
    // Progress the size of the chunk, and Finished neither, so it has no "data" at all.
    EXPECT_EQ(json::dump(download_event_json({Kind::Started, 1234, 0})),
              R"({"event":"Started","data":{"contentLength":1234}})");
    EXPECT_EQ(json::dump(download_event_json({Kind::Started, std::nullopt, 0})),
              R"({"event":"Started","data":{"contentLength":null}})");
    EXPECT_EQ(json::dump(download_event_json({Kind::Progress, std::nullopt, 512})),
              R"({"event":"Progress","data":{"chunkLength":512}})");
    EXPECT_EQ(json::dump(download_event_json({Kind::Finished, std::nullopt, 0})), R"({"event":"Finished"})");
}

TEST(PageEvents, ReachThePageInOrderWithTheAnswerLast) {
    // The `&&` in the script makes an event do nothing on a page that has not defined the
    // receiving function, where a bare call would throw.
    EXPECT_EQ(event_script("updater/progress", json::Json{{"event", "Finished"}}),
              R"(window.__paceloomEvent && window.__paceloomEvent("updater/progress", {"event":"Finished"});)");
    // A quote in the channel's name is escaped so that it cannot end the string early, and a null
    // payload is still passed as an argument.
    EXPECT_EQ(event_script("a\"</script>", nullptr),
              R"(window.__paceloomEvent && window.__paceloomEvent("a\"</script>", null);)");

    // This vector has no lock: the test relies on both the delivery and the final task running in
    // the main loop, on this thread, while the worker only queues them.
    std::vector<std::string> delivered;
    auto events = std::make_shared<PageEvents>([&](const std::string& script) { delivered.push_back(script); });
    constexpr int kEvents = 500;
    std::thread worker([&] {
        for (int i = 0; i < kEvents; ++i) events->post("c", i);
        // Queued behind the 500 events, so "answer" has to be entry 501. An answer that overtook
        // its events would tell the page that the work is over too early.
        events->then([&] { delivered.emplace_back("answer"); });
    });
    iterate_until([&] { return delivered.size() == kEvents + 1; });
    worker.join();
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kEvents + 1));
    // ASSERT stops at the first event out of order, where EXPECT could report hundreds.
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(delivered[i], event_script("c", i));
    EXPECT_EQ(delivered.back(), "answer");
}

// A thread that finds the main loop idle (before it starts, after it ends) must not run the task itself.
TEST(MainThread, TasksFromOtherThreadsRunOnlyInTheMainLoop) {
    const auto main_id = std::this_thread::get_id();
    std::atomic<bool> ran{false};
    std::thread::id ran_on;
    std::thread worker([&] {
        on_main_thread([&] {
            ran_on = std::this_thread::get_id();
            ran = true;
        });
    });
    // Joining before the loop has run once shows that the task was only queued: the worker is
    // finished and `ran` is still false.
    worker.join();
    EXPECT_FALSE(ran.load());
    iterate_until([&] { return ran.load(); });
    ASSERT_TRUE(ran.load());
    EXPECT_EQ(ran_on, main_id);

    bool at_once = false;
    // Called on the main thread itself, the task has to be done after at most one pass of the
    // loop.
    on_main_thread([&] { at_once = true; });
    g_main_context_iteration(nullptr, FALSE);
    EXPECT_TRUE(at_once);
}

// An AppImage path is taken when it is absolute, even though no such file exists here. A relative
// or null one falls back to the running program with its links resolved, and that fails if the
// program cannot be found.
TEST(Restart, StartsTheAppImageOrTheResolvedProgram) {
    testing::TempDir dir;
    const auto program = dir / "paceloom";
    {
        std::FILE* f = std::fopen(program.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::filesystem::create_symlink(program, dir / "link");
    // The temporary folder may itself lie behind a link, so the expected path is resolved too.
    const auto resolved = std::filesystem::canonical(program);

    EXPECT_EQ(choose_restart_target("/opt/Paceloom.AppImage", dir / "link").value(), "/opt/Paceloom.AppImage");
    EXPECT_EQ(choose_restart_target(nullptr, dir / "link").value(), resolved);
    EXPECT_EQ(choose_restart_target("Paceloom.AppImage", dir / "link").value(), resolved);
    EXPECT_FALSE(choose_restart_target(nullptr, dir / "missing").ok());
    EXPECT_TRUE(restart_target().is_absolute());
}

TEST(ColorScheme, ReadsThePortalsValues) {
    EXPECT_EQ(color_scheme_from_portal(0), ColorScheme::NoPreference);
    EXPECT_EQ(color_scheme_from_portal(1), ColorScheme::Dark);
    EXPECT_EQ(color_scheme_from_portal(2), ColorScheme::Light);
    // A value outside the known ones gives nullopt, which stays distinct from the portal's own "no
    // preference".
    EXPECT_EQ(color_scheme_from_portal(3), std::nullopt);
}

}  // namespace
}  // namespace paceloom::shell
