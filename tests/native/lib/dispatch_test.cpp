// The command handler driven directly: name lookup, argument decoding in row order with the strict
// readers, answer framing of each value kind, ordered commands answered one at a time in arrival order and
// asynchronous ones from the worker pool, none on the calling thread.
#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "db/activities.h"
#include "lib/errors.h"
#include "harness.h"

namespace paceloom::lib {
namespace {

using testing::call;

// One parameter of each scalar type the table decodes; they are unnamed because only the decoding
// matters. The empty Status is success without a value, which the cases below expect as JSON
// `null`.
Status numbers(double, std::int64_t, std::uint64_t, bool) { return {}; }
// Echoes what was decoded, so a case can tell an absent optional from a given one: `"a"`, `"b"`
// and 7 give `a|b|7`, while two nulls give `a|none|none`.
Result<std::string> texts(const std::string& text, const std::optional<std::string>& maybe,
                          const std::optional<double>& km) {
    return text + "|" + maybe.value_or("none") + "|" + (km ? std::to_string(int(*km)) : "none");
}
// The count goes out as JSON text that is already finished: an empty list answers `0` without
// quotes, where a std::string result such as that of `texts` is quoted.
Result<JsonText> rows(const std::vector<db::ActivityRow>& items) {
    return JsonText{std::to_string(items.size())};
}
// The explicit length of 2 keeps the leading zero byte; built from the literal alone, the string
// would be empty.
Result<Bytes> raw() { return Bytes{std::string("\x00\xff", 2)}; }
Result<bool> yes() { return true; }
Result<std::vector<std::string>> names() { return std::vector<std::string>{"a", "b"}; }
// Makes the running thread visible in the answer. The hash is returned as text, so it arrives as a
// quoted JSON string.
Result<std::string> on_thread() {
    return std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

// A command that blocks until the test opens the gate, and one that notes the order in which calls ran.
std::promise<void> gate_opened;
// Shared by every call of `wait_at_gate`. A promise can be set only once, so a single test may
// open this gate, and after that waiting on it returns at once for the rest of the process.
std::shared_future<void> gate = gate_opened.get_future().share();
Status wait_at_gate() {
    gate.wait();
    return {};
}
// Guards `noted`, which is appended to on whichever thread runs the command. The entries stay for
// the whole process, so a second test using `note` would find those of the first.
std::mutex noted_mutex;
std::vector<std::string> noted;
Status note(const std::string& text) {
    std::lock_guard<std::mutex> hold(noted_mutex);
    noted.push_back(text);
    return {};
}

// Keys are matched to the function's parameters by position, so their order here must follow the
// signature. `on_thread` and `yes` are registered once as ordered and once as asynchronous, which
// lets the tests compare both kinds of run on the same function.
const CommandRow kProbes[] = {
    ordered_command<numbers>("numbers", {"n", "i", "c", "b"}),
    ordered_command<texts>("texts", {"text", "maybe", "km"}),
    ordered_command<raw>("raw"),
    ordered_command<yes>("yes"),
    ordered_command<names>("names"),
    ordered_command<on_thread>("ordered_on_thread"),
    async_command<on_thread>("on_thread"),
    ordered_command<wait_at_gate>("ordered_gate"),
    ordered_command<note>("note", {"text"}),
    async_command<yes>("async_yes"),
};

struct Case {
    std::string command;
    std::string body;
    Answer expected;
};

TEST(Dispatch, DecodesArgumentsStrictlyInRowOrder) {
    // The pool is declared before the App built on it, because locals are destroyed in reverse
    // order and the pool has to outlive the App. The other tests keep the same order.
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    // The integer 1 is accepted for the double `n`, but 1.5 is refused for the integer `i`, and
    // strings are not converted to numbers or booleans. For an optional, null and absence differ:
    // `"maybe":null` decodes to no value, while leaving `maybe` out is a missing argument.
    const std::vector<Case> cases = {
        {"numbers", R"({"n":1,"i":-2,"c":3,"b":true})", Answer::json("null")},
        {"numbers", R"({"n":1.5,"i":1.5,"c":3,"b":true})",
         Answer::error("invalid argument `i` of command numbers: invalid type: floating point, expected i64")},
        {"numbers", R"({"n":1,"i":2,"c":-1,"b":true})",
         Answer::error("invalid argument `c` of command numbers: invalid value: negative integer, expected usize")},
        {"numbers", R"({"n":1,"i":2,"c":3,"b":"true"})",
         Answer::error("invalid argument `b` of command numbers: invalid type: string, expected a boolean")},
        {"numbers", R"({"n":1,"i":2,"b":true})", Answer::error("command numbers is missing its argument `c`")},
        // The first failing key in row order is named, whatever order the object has.
        {"numbers", R"({"b":"x","c":-1,"i":"x","n":1})",
         Answer::error("invalid argument `i` of command numbers: invalid type: string, expected i64")},
        {"numbers", R"({"n":"1","i":2,"c":3,"b":true,"extra":{"ignored":1}})",
         Answer::error("invalid argument `n` of command numbers: invalid type: string, expected f64")},
        {"numbers", "[1,2,3,4]", Answer::error("the arguments of command numbers are not a JSON object")},
        {"numbers", "{\"n\":", Answer::error("the arguments of command numbers are not a JSON object")},
        {"texts", R"({"text":"a","maybe":null,"km":null,"unknown":true})", Answer::json(R"("a|none|none")")},
        {"texts", R"({"text":"a","maybe":"b","km":7})", Answer::json(R"("a|b|7")")},
        {"texts", R"({"text":"a","maybe":1,"km":null})",
         Answer::error("invalid argument `maybe` of command texts: invalid type: integer, expected a string")},
        {"texts", R"({"text":"a","km":null})", Answer::error("command texts is missing its argument `maybe`")},
        // Commands without arguments ignore whatever they are sent.
        {"yes", "not json at all", Answer::json("true")},
        {"raw", "", Answer::bytes(std::string("\x00\xff", 2))},
        {"names", "{}", Answer::json(R"(["a","b"])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + c.body);
        // `call` returns an optional, so a command that no row took compares unequal here and
        // fails the case as well.
        EXPECT_EQ(call(app, kProbes, c.command, c.body), c.expected);
    }
}

TEST(Dispatch, ArgumentErrorsNeverRepeatTheValueSent) {
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    // The string stands where a double is expected, so the decoder has the sent text at hand when
    // it builds its message; the message may name the type but must not quote the value.
    const auto answer = call(app, kProbes, "numbers", R"({"n":"hunter2-secret","i":2,"c":3,"b":true})");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->kind, Answer::Kind::Error);
    EXPECT_EQ(answer->body.find("hunter2"), std::string::npos) << answer->body;
}

TEST(Dispatch, RecordArgumentsCarryTheirReadersMessage) {
    // A table of its own, since `rows` is needed only here. In the second call the item has an
    // `id` but no `start_local`, and the record reader's text must follow the usual prefix naming
    // argument and command.
    static const CommandRow table[] = {ordered_command<rows>("rows", {"items"})};
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    EXPECT_EQ(call(app, table, "rows", R"({"items":[]})"), Answer::json("0"));
    EXPECT_EQ(call(app, table, "rows", R"({"items":[{"id":"x"}]})"),
              Answer::error("invalid argument `items` of command rows: missing field `start_local`"));
    EXPECT_EQ(call(app, table, "rows", R"({"items":{}})"),
              Answer::error("invalid argument `items` of command rows: invalid type: map, expected a sequence"));
}

TEST(Dispatch, NamesMatchExactly) {
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    // Covers other letter case, a space on either side, a mere prefix of `yes` and the empty name.
    // `call` gives nullopt when `dispatch` returns false, so no answer is awaited for these.
    for (const char* name : {"Yes", "yes ", " yes", "YES", "ye", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(call(app, kProbes, name).has_value());
    }
}

TEST(Dispatch, NoCommandRunsOnTheCallingThread) {
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);
    // The quotes match the JSON framing of the command's string result. Without them the two texts
    // would differ even on the same thread, and the inequality below would prove nothing.
    const auto here = "\"" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + "\"";
    for (const char* command : {"on_thread", "ordered_on_thread"}) {
        SCOPED_TRACE(command);
        const auto answer = call(app, kProbes, command);
        ASSERT_TRUE(answer);
        // An error text would differ from `here` too, so the kind is checked first to show that
        // the command really ran.
        EXPECT_EQ(answer->kind, Answer::Kind::Json);
        EXPECT_NE(answer->body, here);
    }
}

// While one ordered command waits (for a lock, say), the handler returns at once, later ordered commands
// queue up and then run in the order they arrived, and asynchronous ones are answered meanwhile.
TEST(Dispatch, OrderedCommandsRunOneAtATimeInArrivalOrder) {
    // Two workers, so that `async_yes` still finds a free thread should the waiting gate command
    // occupy one.
    WorkerPool workers(2);
    App app("app.paceloom.test", workers);
    std::vector<std::future<Answer>> answers;
    // Dispatches without waiting and stores the future in sending order. The promise is held by a
    // shared pointer because it cannot be copied and must live on after `send` returns, until the
    // answer comes. A failed ASSERT leaves only this lambda, not the test.
    auto send = [&](const std::string& command, const std::string& body = "{}") {
        auto answered = std::make_shared<std::promise<Answer>>();
        answers.push_back(answered->get_future());
        ASSERT_TRUE(dispatch(kProbes, app, Request{command, body}, [answered](Answer a) { answered->set_value(a); }));
    };
    // The gate command has to be sent first, so that all 20 notes arrive behind it.
    send("ordered_gate");
    for (int i = 0; i < 20; ++i) send("note", R"({"text":")" + std::to_string(i) + R"("})");
    // `call` blocks until it is answered, so getting past this line with the gate still shut shows
    // that asynchronous commands do not queue behind ordered ones.
    EXPECT_EQ(call(app, kProbes, "async_yes"), Answer::json("true"));
    // The last note must still be unanswered after 50 ms; had the notes overtaken the gate
    // command, its future would be ready.
    EXPECT_EQ(answers.back().wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

    gate_opened.set_value();
    // Waiting for every answer also means every note has been written, which is why `noted` can be
    // read below without its mutex.
    for (auto& answer : answers) EXPECT_EQ(answer.get(), Answer::json("null"));
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(noted, expected);
}

TEST(CommandTable, HasUniqueNames) {
    std::set<std::string_view> seen;
    for (const auto& row : command_table()) EXPECT_TRUE(seen.insert(row.name).second) << row.name;
}

// The names, argument keys and kinds of run that the page's command wrappers rely on.
TEST(CommandTable, IsTheContractThePageCalls) {
    struct Expected {
        std::string_view name;
        Runs runs;
        std::vector<std::string_view> keys;
    };
    constexpr Runs O = Runs::Ordered;
    constexpr Runs A = Runs::Async;
    const std::vector<Expected> expected = {
        {"get_plan", O, {}},
        {"replace_plan", O, {"plan"}},
        {"seed_plan_once", O, {"plan"}},
        {"upsert_goal", O, {"goal"}},
        {"delete_goal", O, {"id"}},
        {"upsert_race", O, {"race"}},
        {"delete_race", O, {"id"}},
        {"upsert_block", O, {"block"}},
        {"delete_block", O, {"id"}},
        {"set_commute_km", O, {"km"}},
        {"set_commute_exception", O, {"weekStart", "km"}},
        {"apply_plan_change", O, {"writes"}},
        {"list_week_edits", O, {}},
        {"save_week_edits", O, {"edits"}},
        {"list_fitness_tests", O, {}},
        {"upsert_fitness_test", O, {"test"}},
        {"delete_fitness_test", O, {"id"}},
        {"list_ignored_findings", O, {}},
        {"set_finding_ignored", O, {"findingId", "ignored"}},
        {"get_settings", O, {}},
        {"set_setting", O, {"key", "value"}},
        {"set_settings", O, {"settings"}},
        {"list_activities", O, {}},
        {"list_activity_metrics", O, {}},
        {"save_activity_metrics", O, {"activityId", "version", "json"}},
        {"reset_all_data", O, {}},
        {"read_share_file", A, {"path"}},
        {"write_share_file", A, {"path", "contents"}},
        {"garmin_status", O, {}},
        {"garmin_set_key", A, {"key"}},
        {"garmin_clear_key", A, {}},
        {"garmin_sync", A, {"full", "today"}},
        {"garmin_files_status", O, {"today"}},
        {"garmin_fetch_files", A, {"today", "max"}},
        {"list_health", O, {"from"}},
        {"read_activity_file", A, {"id"}},
        {"list_activity_file_ids", A, {}},
        {"import_strava_snapshot", A, {"path"}},
        {"read_strava_export", A, {"path"}},
        {"read_import_file", A, {"archive", "entry"}},
        {"import_activity_items", A, {"archive", "items"}},
    };
    const auto table = command_table();
    EXPECT_EQ(table.size(), expected.size());
    for (const auto& want : expected) {
        SCOPED_TRACE(std::string(want.name));
        const auto row = std::find_if(table.begin(), table.end(), [&](const CommandRow& r) { return r.name == want.name; });
        // Ends the test before `row` is dereferenced when a command is absent.
        ASSERT_NE(row, table.end());
        EXPECT_EQ(row->runs, want.runs);
        std::vector<std::string_view> keys;
        // A row's key list may hold empty slots beyond its real keys; these are dropped before
        // comparing.
        for (const auto key : row->keys) {
            if (!key.empty()) keys.push_back(key);
        }
        // Compares order as well as names: `set_commute_exception` must list `weekStart` before
        // `km`, as the arguments are decoded in that order.
        EXPECT_EQ(keys, want.keys);
    }
}

TEST(Dispatch, MissingStateIsTheShellsOwnError) {
    WorkerPool workers(1);
    App app("app.paceloom.test", workers);  // no setup hook: nothing registered
    // `get_settings` takes no arguments, so nothing can fail ahead of the state lookup, and the
    // ordered command answers the bare error. The asynchronous one below wraps the same text in a
    // prefix.
    EXPECT_EQ(call(app, command_table(), "get_settings"),
              Answer::error("command get_settings needs the application state, which is not set up"));
    // An argument error still comes first: the state is fetched after the last argument.
    EXPECT_EQ(call(app, command_table(), "set_setting", R"({"key":"k"})"),
              Answer::error("command set_setting is missing its argument `value`"));
    // An asynchronous command's work fails as a task, and answers the task-failure text.
    EXPECT_EQ(call(app, command_table(), "garmin_set_key", R"({"key":"k"})"),
              Answer::error("the background task of command garmin_set_key failed: command garmin_set_key needs the "
                            "application state, which is not set up"));
}

}  // namespace
}  // namespace paceloom::lib
