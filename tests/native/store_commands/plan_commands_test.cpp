// The plan and training store commands through the real command table: answers as the page receives them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "lib/errors.h"
#include "lib/harness.h"
#include "support/test_db.h"

namespace paceloom::lib {
namespace {

using testing::StartedApp;

// Runs the plan and training commands by name with JSON bodies against a started app and compares
// the full text of each answer. Most tests write through one command and read back through
// another, so they cover argument reading, validation, storage and output together. Refused
// changes are followed by a read that must show the earlier state. The record texts below are
// shared as input and as expected output, so they are spelled exactly as the store writes them.
const Answer kNull = Answer::json("null");

// The form of a plan with nothing stored: the lists and the commute are present even when empty.
const std::string kEmptyPlan =
    R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":0.0,"exceptions":{}}})";

// Each number that is read back as a decimal is written as one here, 30.0 and not 30; otherwise
// the text could not serve as the expected answer too.
const std::string kBlock =
    R"({"id":"b1","lane":"run","kind":"base","name":"Base","startWeek":"2025-03-10","weeks":8,)"
    R"("startKm":30.0,"peakKm":45.0,"cutbackEvery":3,"cutbackFactor":0.7,"overrides":{"2":33.0}})";
const std::string kRace =
    R"({"id":"r1","name":"Spring 10k","date":"2025-05-04","lane":"run","distanceM":10000.0,"priority":"A"})";
// Refers to kRace by its id, which ties the two together when the race is deleted.
const std::string kGoal = R"({"kind":"race","id":"g1","label":"Sub 40","raceId":"r1","targetTimeS":2400.0})";

// The commute is given in whole numbers on purpose: 20 and 0 must come back as 20.0 and 0.0.
std::string plan_with(const std::string& block) {
    return R"({"plan":{"races":[)" + kRace + R"(],"goals":[)" + kGoal + R"(],"blocks":[)" + block +
           R"(],"commute":{"kmPerWeek":20,"exceptions":{"2025-03-17":0}}}})";
}

TEST_F(StartedApp, PlanCommandsWriteAndReadThePlan) {
    EXPECT_EQ(run("get_plan"), Answer::json(kEmptyPlan));
    EXPECT_EQ(run("seed_plan_once", plan_with(kBlock)), Answer::json("true"));
    // The second seed differs from the first, so the unchanged plan read below proves that it was
    // ignored and not merely repeated.
    EXPECT_EQ(run("seed_plan_once", R"({"plan":{"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":1}}})"),
              Answer::json("false"));
    const Answer seeded = Answer::json(R"({"races":[)" + kRace + R"(],"goals":[)" + kGoal + R"(],"blocks":[)" +
                                       kBlock + R"(],"commute":{"kmPerWeek":20.0,"exceptions":{"2025-03-17":0.0}}})");
    EXPECT_EQ(run("get_plan"), seeded);

    EXPECT_EQ(run("delete_race", R"({"id":"r1"})"), kNull);  // takes its race goal along
    EXPECT_EQ(run("delete_block", R"({"id":"b1"})"), kNull);
    // Null removes the week's exception. Zero is a value of its own: further down, km 0 stores an
    // exception of 0.0 for the same week.
    EXPECT_EQ(run("set_commute_exception", R"({"weekStart":"2025-03-17","km":null})"), kNull);
    EXPECT_EQ(run("set_commute_km", R"({"km":0})"), kNull);
    EXPECT_EQ(run("get_plan"), Answer::json(kEmptyPlan));

    // Building the plan record by record has to end in the same text as seeding it whole.
    EXPECT_EQ(run("upsert_race", R"({"race":)" + kRace + "}"), kNull);
    EXPECT_EQ(run("upsert_goal", R"({"goal":)" + kGoal + "}"), kNull);
    EXPECT_EQ(run("upsert_block", R"({"block":)" + kBlock + "}"), kNull);
    EXPECT_EQ(run("set_commute_km", R"({"km":20})"), kNull);
    EXPECT_EQ(run("set_commute_exception", R"({"weekStart":"2025-03-17","km":0})"), kNull);
    EXPECT_EQ(run("get_plan"), seeded);

    EXPECT_EQ(run("delete_goal", R"({"id":"g1"})"), kNull);
    // Deleting what is already gone succeeds, so a repeated request does no harm.
    EXPECT_EQ(run("delete_goal", R"({"id":"g1"})"), kNull);
    // Leaves out "exceptions", which is optional and is read as empty.
    EXPECT_EQ(run("replace_plan", R"({"plan":{"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":0}}})"),
              kNull);
    EXPECT_EQ(run("get_plan"), Answer::json(kEmptyPlan));
}

TEST_F(StartedApp, APlanChangeIsStoredWholeOrNotAtAll) {
    const std::string saves = R"({"writes":[{"kind":"saveRace","race":)" + kRace + R"(},{"kind":"saveGoal","goal":)" +
                              kGoal + R"(},{"kind":"saveBlock","block":)" + kBlock + "}]}";
    EXPECT_EQ(run("apply_plan_change", saves), kNull);
    const Answer stored = Answer::json(R"({"races":[)" + kRace + R"(],"goals":[)" + kGoal + R"(],"blocks":[)" + kBlock +
                                       R"(],"commute":{"kmPerWeek":0.0,"exceptions":{}}})");
    EXPECT_EQ(run("get_plan"), stored);

    // The two deletes come before the race with the invalid priority, so a store that applied the
    // writes one by one would already have lost b1 and r1 when it reached the error.
    EXPECT_EQ(run("apply_plan_change", R"({"writes":[{"kind":"deleteBlock","id":"b1"},{"kind":"deleteRace","id":"r1"},)"
                                       R"({"kind":"saveRace","race":{"id":"r2","name":"Late","date":"2025-06-01",)"
                                       R"("lane":"run","distanceM":null,"priority":"D"}}]})"),
              Answer::error("invalid priority 'D'"));
    // This list fails earlier, while the arguments are read, which is why the error names the
    // argument and the command; the one above carries the store's bare text.
    EXPECT_EQ(run("apply_plan_change", R"({"writes":[{"kind":"deleteBlock","id":"b1"},{"kind":"deleteGoal"}]})"),
              Answer::error("invalid argument `writes` of command apply_plan_change: missing field `id`"));
    EXPECT_EQ(run("get_plan"), stored);
}

TEST_F(StartedApp, ARaceDeleteTheStoreRefusesKeepsItsGoals) {
    EXPECT_EQ(run("upsert_race", R"({"race":)" + kRace + "}"), kNull);
    EXPECT_EQ(run("upsert_goal", R"({"goal":)" + kGoal + "}"), kNull);
    {
        // The inner scope gives the lock back before the next command needs it. The trigger makes
        // SQLite refuse the deletion of any race, a failure that validation cannot foresee.
        auto db = app.state()->db.lock();
        ::paceloom::testing::must_exec(*db.value(), "CREATE TRIGGER keep_races BEFORE DELETE ON race "
                                                    "BEGIN SELECT RAISE(ABORT, 'races are kept'); END");
    }
    EXPECT_EQ(run("delete_race", R"({"id":"r1"})"), Answer::error("races are kept"));
    // The goal is still there: deleting a race and its goals succeeds or fails as one step.
    EXPECT_EQ(run("get_plan"), Answer::json(R"({"races":[)" + kRace + R"(],"goals":[)" + kGoal +
                                            R"(],"blocks":[],"commute":{"kmPerWeek":0.0,"exceptions":{}}})"));
}

// Each body is well formed and breaks one rule. 2025-03-11 is a Tuesday, 105 weeks is one above
// the limit, and 5430 s is 1:30:30, too fast for 42.195 km. The race in 2099 has a believable time
// of 11292 s (3:08:12), so its date alone is the reason. At the other end, 12000 s (3:20:00) is
// too slow for 5 km.
TEST_F(StartedApp, ValidationTextsPassThroughUnchanged) {
    const struct {
        const char* command;
        std::string body;
        std::string text;
    } cases[] = {
        {"replace_plan", plan_with(R"({"id":"b","lane":"run","kind":"k","name":"Base","startWeek":"2025-03-11",)"
                                   R"("weeks":4,"startKm":1,"peakKm":1,"cutbackFactor":1})"),
         "block 'Base' must start on a Monday (got 2025-03-11)"},
        {"seed_plan_once", plan_with(R"({"id":"b","lane":"run","kind":"k","name":"Base","startWeek":"2025-03-10",)"
                                     R"("weeks":105,"startKm":1,"peakKm":1,"cutbackFactor":1})"),
         "block 'Base' must last 1\u2013104 weeks"},
        {"upsert_race", R"({"race":{"id":"r","name":"Marathon","date":"2025-10-12","lane":"run",)"
                        R"("distanceM":42195,"priority":"A","resultTimeS":5430}})",
         "Marathon in 1:30:30 isn't a plausible result."},
        {"upsert_race", R"({"race":{"id":"r","name":"Marathon","date":"2099-10-11","lane":"run",)"
                        R"("distanceM":42195,"priority":"A","resultTimeS":11292}})",
         "Marathon is still ahead: its result can be entered from its race day on."},
        {"upsert_goal", R"({"goal":{"kind":"longTerm","id":"g","label":"l","distanceM":1,"targetTimeS":1,)"
                        R"("byDate":"October"}})",
         "invalid date 'October'"},
        {"set_commute_km", R"({"km":-0.5})", "commute km must be \u2265 0"},
        {"set_commute_exception", R"({"weekStart":"2025-03-16","km":null})",
         "commute exception must be on a Monday (got 2025-03-16)"},
        {"save_week_edits", R"({"edits":{"weekStart":"2024-01-02"}})",
         "week edits must start on a Monday (got 2024-01-02)"},
        {"upsert_fitness_test", R"({"test":{"id":"t","date":"2024-01-01","distanceM":5000,"durationS":12000}})",
         "5.00 km in 3:20:00 isn't a plausible running test."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(run(c.command, c.body), Answer::error(c.text));
    }
    // Read after all the refusals, so a single record left behind by any of them would show.
    EXPECT_EQ(run("get_plan"), Answer::json(kEmptyPlan));
    EXPECT_EQ(run("get_settings"), Answer::json("{}"));  // a refused seed leaves plan_seeded unwritten
}

// Arguments are taken strictly: variant names are case-sensitive, the missing field is named, and
// the string "true" is not turned into a boolean.
TEST_F(StartedApp, RecordArgumentsAreReadByTheirRecordReaders) {
    EXPECT_EQ(run("upsert_goal", R"({"goal":{"kind":"LongTerm"}})"),
              Answer::error("invalid argument `goal` of command upsert_goal: unknown variant `LongTerm`, "
                            "expected one of `race`, `longTerm`, `consistency`"));
    EXPECT_EQ(run("upsert_block", R"({"block":{"id":"b"}})"),
              Answer::error("invalid argument `block` of command upsert_block: missing field `lane`"));
    EXPECT_EQ(run("set_finding_ignored", R"({"findingId":"f","ignored":"true"})"),
              Answer::error("invalid argument `ignored` of command set_finding_ignored: "
                            "invalid type: string, expected a boolean"));
}

TEST_F(StartedApp, TrainingCommandsWriteAndReadTheTrainingRecords) {
    EXPECT_EQ(run("list_week_edits"), Answer::json("[]"));
    EXPECT_EQ(run("save_week_edits", R"({"edits":{"weekStart":"2024-01-01","sessions":{"s":{"z":1,"a":2}}}})"),
              kNull);
    // The session's keys come back sorted, "a" before "z", and its numbers stay whole, while a
    // field with a fixed meaning such as distanceM below turns from 5000 into 5000.0. The "added"
    // list that was not sent is filled in as empty.
    EXPECT_EQ(run("list_week_edits"),
              Answer::json(R"([{"weekStart":"2024-01-01","sessions":{"s":{"a":2,"z":1}},"added":[]}])"));

    EXPECT_EQ(run("upsert_fitness_test",
                  R"({"test":{"id":"t1","date":"2024-01-06","distanceM":5000,"durationS":1200}})"),
              kNull);
    EXPECT_EQ(run("list_fitness_tests"),
              Answer::json(R"([{"id":"t1","date":"2024-01-06","distanceM":5000.0,"durationS":1200.0}])"));
    EXPECT_EQ(run("delete_fitness_test", R"({"id":"t1"})"), kNull);
    EXPECT_EQ(run("delete_fitness_test", R"({"id":"t1"})"), kNull);
    EXPECT_EQ(run("list_fitness_tests"), Answer::json("[]"));

    EXPECT_EQ(run("set_finding_ignored", R"({"findingId":"b","ignored":true})"), kNull);
    EXPECT_EQ(run("set_finding_ignored", R"({"findingId":"a","ignored":true})"), kNull);
    // Setting the flag to false takes the finding off the list, so only "a" remains.
    EXPECT_EQ(run("set_finding_ignored", R"({"findingId":"b","ignored":false})"), kNull);
    EXPECT_EQ(run("list_ignored_findings"), Answer::json(R"(["a"])"));
}

TEST_F(StartedApp, EveryStoreCommandAnswersTheLockErrorOnceTheDatabaseIsPoisoned) {
    auto state = app.state();
    try {
        // Never read, but needed: the exception leaves this block while the lock is held, and
        // releasing it during unwinding is what poisons it.
        auto held = state->db.lock();
        throw std::runtime_error("a task failed");
    } catch (const std::runtime_error&) {
    }
    const Answer poisoned = Answer::error(std::string(kPoisonedLockText));
    // The bodies are all valid, because an argument error would be answered without showing what
    // the lock does. Reads, writes, deletes of unknown ids and even the full reset must all give
    // the same error.
    const std::pair<const char*, std::string> commands[] = {
        {"get_plan", "{}"},
        {"replace_plan", plan_with(kBlock)},
        {"seed_plan_once", plan_with(kBlock)},
        {"upsert_goal", R"({"goal":)" + kGoal + "}"},
        {"delete_goal", R"({"id":"g"})"},
        {"upsert_race", R"({"race":)" + kRace + "}"},
        {"delete_race", R"({"id":"r"})"},
        {"upsert_block", R"({"block":)" + kBlock + "}"},
        {"delete_block", R"({"id":"b"})"},
        {"set_commute_km", R"({"km":1})"},
        {"set_commute_exception", R"({"weekStart":"2025-03-17","km":1})"},
        {"apply_plan_change", R"({"writes":[{"kind":"deleteBlock","id":"b"}]})"},
        {"list_week_edits", "{}"},
        {"save_week_edits", R"({"edits":{"weekStart":"2024-01-01"}})"},
        {"list_fitness_tests", "{}"},
        {"upsert_fitness_test", R"({"test":{"id":"t","date":"2024-01-01","distanceM":5000,"durationS":1200}})"},
        {"delete_fitness_test", R"({"id":"t"})"},
        {"list_ignored_findings", "{}"},
        {"set_finding_ignored", R"({"findingId":"f","ignored":true})"},
        {"reset_all_data", "{}"},
    };
    for (const auto& [command, body] : commands) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run(command, body), poisoned);
    }
}

}  // namespace
}  // namespace paceloom::lib
