// JSON nested far too deeply, as arguments, as a stored text or as a snapshot line, is refused with a clear
// error before any recursive walk could run out of stack: the process lives on and nothing is stored.
#include <string>

#include <gtest/gtest.h>

#include "harness.h"
#include "support/test_db.h"

namespace paceloom::lib {
namespace {

using testing::StartedApp;

// An array nested `depth` levels deep: "[[[…]]]".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string week_edits_with(const std::string& edit_value) {
    return R"({"edits":{"weekStart":"2025-03-10","sessions":{"s1":{"x":)" + edit_value + R"(}},"added":[]}})";
}

TEST_F(StartedApp, ArgumentsNestedTooDeeplyAreRefusedNamingTheCommand) {
    struct Case {
        const char* command;
        std::string body;
    };
    const std::string deep = nested(100000);  // about 200 KB of body
    const Case cases[] = {
        {"save_week_edits", week_edits_with(nested(20000))},  // what JSON.stringify on the page can make
        {"save_week_edits", week_edits_with(deep)},
        {"set_setting", R"({"key":"k","value":"v","extra":)" + deep + "}"},
        {"replace_plan", R"({"plan":)" + deep + "}"},
        {"import_activity_items", R"({"archive":null,"items":)" + deep + "}"},
        {"read_share_file", deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(run(c.command, c.body),
                  Answer::error(std::string("the arguments of command ") + c.command + " are nested too deeply"));
    }
    EXPECT_EQ(run("list_week_edits"), Answer::json("[]"));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
    EXPECT_EQ(run("list_activities"), Answer::json("[]"));
}

// 512 levels in all are read; one more is refused. The arguments object, "edits", "sessions" and the edit
// itself are four of them.
TEST_F(StartedApp, TheDepthLimitHoldsAtItsBoundary) {
    EXPECT_EQ(run("save_week_edits", week_edits_with(nested(509))),
              Answer::error("the arguments of command save_week_edits are nested too deeply"));
    EXPECT_EQ(run("save_week_edits", week_edits_with(nested(508))), Answer::json("null"));
    EXPECT_EQ(run("list_week_edits"),
              Answer::json(R"([{"weekStart":"2025-03-10","sessions":{"s1":{"x":)" + nested(508) + R"(}},"added":[]}])"));
}

// A stored text nested too deeply (written by another program, say) is left out of the list: null in its place.
TEST_F(StartedApp, StoredWeekEditsNestedTooDeeplyAreLeftOut) {
    {
        auto conn = app.state()->db.lock();
        ASSERT_TRUE(conn.ok());
        ::paceloom::testing::must_exec(*conn.value(),
                                       "INSERT INTO week_edit (plan_id, week_start, data_json) VALUES (1, '2025-03-10', "
                                       "'{\"weekStart\":\"2025-03-10\",\"sessions\":{\"s1\":{\"x\":" +
                                           nested(100000) + "}},\"added\":[]}')");
    }
    EXPECT_EQ(run("list_week_edits"), Answer::json("[null]"));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));
}

}  // namespace
}  // namespace paceloom::lib
