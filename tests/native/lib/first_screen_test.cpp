// The kept first screen through the real handler and the real start-up: handed to the next start's entry
// document only while the store stands as it was when it was kept.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "db/schema.h"
#include "harness.h"
#include "lib/first_screen.h"
#include "support/test_db.h"

namespace paceloom::lib {
namespace {

using testing::StartedApp;

// Screens are kept through the command handler but read back straight from the data directory and
// the database, as start-up would do. Each test starts the application anew in its own temporary
// directory, so no screen or generation carries over.
class FirstScreen : public StartedApp {
protected:
    // The JSON text of the answer, left unparsed: it is compared as a string and pasted unquoted
    // into later requests.
    std::string generation() { return run("store_generation").body; }
    // Pastes its arguments into the JSON body without escaping, so `key` and `html` must already
    // be written as the inside of a JSON string.
    Answer keep(const std::string& generation, const std::string& key, const std::string& html) {
        return run("keep_first_screen", R"({"generation":)" + generation + R"(,"key":")" + key + R"(","html":")" +
                                            html + R"("})");
    }
    // What the entry document carries: the JSON inside the element, null when there is none.
    json::Json carried() {
        // The lock lasts until this function returns. The checks are EXPECT because ASSERT cannot
        // be used in a function that returns a value.
        auto conn = app.state()->db.lock();
        EXPECT_TRUE(conn.ok());
        const std::string element = first_screen_element(*conn.value(), app.state()->data_dir);
        if (element.empty()) return nullptr;
        const std::string open = R"(<script type="application/json" id="kept-first-screen">)";
        const std::string close = "</script>";
        EXPECT_TRUE(element.starts_with(open) && element.ends_with(close)) << element;
        // Nothing inside can end the element or open markup.
        const std::string inside = element.substr(open.size(), element.size() - open.size() - close.size());
        // The html itself contains `<`, so it has to be carried as a JSON escape that parsing
        // turns back into the same character.
        EXPECT_EQ(inside.find('<'), std::string::npos) << inside;
        auto parsed = json::parse(inside);
        EXPECT_TRUE(parsed.ok()) << inside;
        return parsed.ok() ? parsed.value() : json::Json();
    }
    // Writes by SQL, past the command handler, so a moved generation cannot be the work of a
    // command.
    void exec(const std::string& sql) {
        auto conn = app.state()->db.lock();
        ASSERT_TRUE(conn.ok());
        paceloom::testing::must_exec(*conn.value(), sql);
    }
};

TEST_F(FirstScreen, IsCarriedWhileTheStoreStandsAsKept) {
    EXPECT_EQ(carried(), nullptr);
    const std::string at = generation();
    const std::string html = R"(<p>Caf\u00e9 \"run\" <\/script><script>alert(1)<\/script><!-- x<\/p>)";
    EXPECT_EQ(keep(at, "k", html), Answer::json("true"));
    const json::Json expected = {{"key", "k"}, {"html", "<p>Caf\xC3\xA9 \"run\" </script><script>alert(1)</script><!-- x</p>"}};
    EXPECT_EQ(carried(), expected);
    // Keeping a screen must not count as a write, or it would make itself stale at once.
    EXPECT_EQ(generation(), at);

    // The next start hands it to its entry document.
    App restarted{"app.paceloom.test", workers};
    // This second App finds the same data directory through XDG_DATA_HOME, and its setup hook
    // returns the element.
    auto element = setup_hook(restarted);
    ASSERT_TRUE(element.ok()) << element.error();
    EXPECT_NE(element.value().find("kept-first-screen"), std::string::npos);

    EXPECT_EQ(run("set_setting", R"({"key":"theme","value":"light"})"), Answer::json("null"));
    EXPECT_NE(generation(), at);
    EXPECT_EQ(carried(), nullptr);
    // A screen drawn before that write shows a store that is gone.
    EXPECT_EQ(keep(at, "k", "<p>old</p>"), Answer::json("false"));
    EXPECT_EQ(carried(), nullptr);
}

TEST_F(FirstScreen, EveryWriteOfUserDataMovesTheGenerationButAMeasurement) {
    // The order matters: the UPDATE and the DELETEs need rows that earlier statements inserted.
    const std::string writes[] = {
        "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES ('a', '2026-03-02T07:00:00', 'Run', 'Easy', 'test')",
        "UPDATE activity SET name = 'Long' WHERE id = 'a'",
        "INSERT INTO daily_health (date, resting_hr) VALUES ('2026-03-02', 50)",
        "INSERT INTO race (id, plan_id, name, date, lane, priority) VALUES ('r', 1, 'City', '2026-09-01', 'run', 'A')",
        "INSERT INTO goal (id, plan_id, kind, data_json) VALUES ('g', 1, 'volume', '{}')",
        "INSERT INTO block (id, plan_id, lane, kind, name, start_week, weeks, start_km, peak_km, cutback_factor) "
        "VALUES ('b', 1, 'run', 'base', 'Base', '2026-03-02', 4, 30, 40, 0.7)",
        "INSERT INTO commute_exception (plan_id, week_start, km) VALUES (1, '2026-03-02', 0)",
        "INSERT INTO week_edit (plan_id, week_start, data_json) VALUES (1, '2026-03-02', '{}')",
        "INSERT INTO fitness_test (id, date, distance_m, duration_s) VALUES ('t', '2026-03-02', 5000, 1800)",
        "INSERT INTO ignored_finding (plan_id, finding_id) VALUES (1, 'f')",
        "UPDATE plan SET commute_km_per_week = 10",
        "INSERT INTO setting (key, value) VALUES ('units', 'km')",
        "DELETE FROM race",
        "DELETE FROM activity",
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write);
        const std::string before = generation();
        exec(write);
        EXPECT_NE(generation(), before);
    }
    // Read again after the loop, since its last write moved the generation.
    const std::string before = generation();
    exec("INSERT INTO activity_metrics (activity_id, version, json) VALUES ('a', 1, '{}')");
    EXPECT_EQ(generation(), before);
}

TEST_F(FirstScreen, ADamagedOrOversizedScreenIsNeverCarried) {
    const std::string at = generation();
    ASSERT_EQ(keep(at, "k", "<p>x</p>"), Answer::json("true"));
    // The generation is the current one, so only the cut-off JSON can be the reason for refusal.
    // The temporary stream closes at the end of the statement, so the file is complete before
    // `carried` reads it.
    std::ofstream(app.state()->data_dir / kFirstScreenFile) << R"({"generation":)" << at << R"(,"key":"k","html":)";
    EXPECT_EQ(carried(), nullptr);
    // Well-formed this time, but `key` is a number instead of a string.
    std::ofstream(app.state()->data_dir / kFirstScreenFile) << R"({"generation":)" << at << R"(,"key":1,"html":"x"})";
    EXPECT_EQ(carried(), nullptr);

    // One byte over the limit with a generation that is still current: size is answered as an
    // error, unlike a stale generation, which answers `false`.
    EXPECT_EQ(keep(at, "k", std::string(kMaxFirstScreenBytes + 1, 'x')), Answer::error(std::string(kFirstScreenTooLarge)));
}

}  // namespace
}  // namespace paceloom::lib
