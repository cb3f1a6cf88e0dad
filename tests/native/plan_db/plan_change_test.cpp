/*
 * Applies lists of plan writes to a stored plan and checks that they take effect in order and as
 * one unit, and that single writes are read from JSON by their kind. The store tests begin with
 * the same small plan, pass the writes to apply_plan_change and read the outcome back through
 * get_plan. Where a write is refused, a text dump of the database taken before the call is
 * compared with one taken after it, so a change left behind in a table the plan reader never looks
 * at would show too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/record.h"
#include "plan_db/plan_change.h"
#include "plan_db/store.h"
#include "support/test_db.h"

namespace paceloom::plan_db {
namespace {

constexpr std::int64_t kPlan = 1;

// The members are filled by position: id, name, date, lane, distance, priority, then the two
// optional ones left unset. A member added to Race anywhere but at the end shifts these values.
Race race(std::string id, std::string date) {
    return Race{std::move(id), "Race", std::move(date), "run", 10000, "A", std::nullopt, std::nullopt};
}

// The start week has to be a Monday and the length 1 to 104 weeks, or the store refuses the block.
// Tests that need a refusal change the returned block afterwards.
Block block(std::string id, std::string start_week) {
    Block b;
    b.id = std::move(id);
    b.lane = "run";
    b.kind = "base";
    // Reads b.id because id has already been moved from. The refusal test expects this name,
    // 'Block b9', in its error text.
    b.name = "Block " + b.id;
    b.start_week = std::move(start_week);
    b.weeks = 4;
    b.start_km = 20;
    b.peak_km = 30;
    b.cutback_factor = 0.7;
    return b;
}

Goal race_goal(std::string id, std::string race_id) { return Goal{RaceGoal{std::move(id), "Sub 40", std::move(race_id), 2400}}; }
Goal habit(std::string id) { return Goal{ConsistencyGoal{std::move(id), "Steady", "run", 20}}; }

PlanWrite save(Race r) { return PlanWrite{std::move(r)}; }
PlanWrite save(Goal g) { return PlanWrite{std::move(g)}; }
PlanWrite save(Block b) { return PlanWrite{std::move(b)}; }
// A deletion carries just the kind of record and its id, so it can name a record that a save in
// the same list replaces.
PlanWrite remove(PlanWrite::Deletes what, std::string id) { return PlanWrite{PlanWrite::Deletion{what, std::move(id)}}; }

// The user's plan before a change: a race with its goal between two other goals, and two run blocks.
sqlite::Connection stored_plan() {
    auto conn = testing::migrated_memory_db();
    Plan plan;
    plan.races = {race("r1", "2026-10-04")};
    plan.goals = {habit("g0"), race_goal("g1", "r1"), habit("g2")};
    plan.blocks = {block("b1", "2026-06-01"), block("b2", "2026-08-03")};
    // An exception of 0 km is a stored value of its own and differs from having no exception for
    // that week.
    plan.commute = Commute{12, {{"2026-06-08", 0}}};
    // EXPECT is used since the ASSERT macros return without a value and so cannot stand in a
    // function that returns a connection.
    EXPECT_TRUE(replace_plan(conn, kPlan, plan).ok());
    return conn;
}

// Every row of every table, each value as SQLite quotes it (texts, reals and blobs exactly), in rowid
// order: equal dumps are equal stores.
std::string store_dump(sqlite::Connection& conn) {
    auto tables = conn.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    std::vector<std::string> names;
    while (tables.value().step().value()) names.push_back(tables.value().text(0).value());
    std::string dump;
    for (const auto& table : names) {
        auto columns = conn.prepare("SELECT name FROM pragma_table_info(?1)");
        columns.value().bind(1, std::string_view(table));
        // Builds one expression that joins a whole row into a single text. For columns id and name
        // it becomes quote(rowid) || ',' || quote("id") || ',' || quote("name"). quote turns NULL
        // into the word NULL; without it a single NULL column would make the whole joined row
        // NULL. With the rowid in front, a row deleted and inserted again under another rowid also
        // counts as a change.
        std::string row = "quote(rowid)";
        while (columns.value().step().value()) row += " || ',' || quote(\"" + columns.value().text(0).value() + "\")";
        auto rows = conn.prepare("SELECT " + row + " FROM \"" + table + "\" ORDER BY rowid");
        // The heading is written for empty tables too.
        dump += table + ":\n";
        while (rows.value().step().value()) dump += rows.value().text(0).value() + "\n";
    }
    return dump;
}

std::vector<std::string> goal_ids(sqlite::Connection& conn) {
    std::vector<std::string> ids;
    for (const auto& goal : get_plan(conn, kPlan).value().plan.goals) ids.push_back(goal.id());
    return ids;
}

// A plan file accepted over the race: the race, its goal and the first block leave, the file's race, goal
// and blocks arrive.
const std::vector<PlanWrite> kAccept = {
    remove(PlanWrite::Deletes::Goal, "g1"), remove(PlanWrite::Deletes::Block, "b1"),
    remove(PlanWrite::Deletes::Race, "r1"), save(race("r9", "2026-10-11")),
    save(race_goal("g9", "r9")),           save(block("b8", "2026-06-01")),
    save(block("b9", "2026-07-06")),
};

TEST(PlanChange, StoresEveryWriteInItsOrder) {
    auto conn = stored_plan();
    ASSERT_TRUE(apply_plan_change(conn, kPlan, kAccept).ok());
    const Plan plan = get_plan(conn, kPlan).value().plan;
    ASSERT_EQ(plan.races.size(), 1u);
    EXPECT_EQ(plan.races[0].id, "r9");
    // g1 left with the old race, and g9 comes last because a newly written goal goes behind those
    // already stored.
    EXPECT_EQ(goal_ids(conn), (std::vector<std::string>{"g0", "g2", "g9"}));
    std::vector<std::string> blocks;
    for (const auto& b : plan.blocks) blocks.push_back(b.id);
    // Blocks come back by start week within their lane, not in the order of the writes: b8 starts
    // on 2026-06-01, b9 on 2026-07-06 and b2 on 2026-08-03.
    EXPECT_EQ(blocks, (std::vector<std::string>{"b8", "b9", "b2"}));
    EXPECT_EQ(plan.commute, (Commute{12, {{"2026-06-08", 0}}}));
}

// The store lists goals in the order they were written: deleting the goals from a place on and writing
// them again in their old order puts a restored goal back where it stood.
TEST(PlanChange, GoalsWrittenAgainTakeTheOrderOfTheWrites) {
    auto conn = stored_plan();
    ASSERT_TRUE(apply_plan_change(conn, kPlan, std::vector{remove(PlanWrite::Deletes::Goal, "g1")}).ok());
    // g2 has to be deleted first. Saving over a goal that is still stored keeps its place, so
    // without the deletion the result would be g0, g2, g1.
    const std::vector<PlanWrite> back = {remove(PlanWrite::Deletes::Goal, "g2"), save(race_goal("g1", "r1")),
                                         save(habit("g2"))};
    ASSERT_TRUE(apply_plan_change(conn, kPlan, back).ok());
    EXPECT_EQ(goal_ids(conn), (std::vector<std::string>{"g0", "g1", "g2"}));
}

TEST(PlanChange, ARefusedWriteAnywhereLeavesTheStoreAsItWas) {
    Block too_long = block("b9", "2026-07-06");
    // One week more than the longest block the store takes, 104.
    too_long.weeks = 105;
    const struct {
        const char* what;
        // Null when the store's own rules do the refusing. RAISE(ABORT) undoes just the statement
        // that fired the trigger and leaves an open transaction open, so the writes before it
        // vanish only if apply_plan_change rolls them back.
        const char* trigger;
        std::vector<PlanWrite> writes;
        std::string error;
    } cases[] = {
        {"a race insert refused by the database, after three deletions",
         "CREATE TRIGGER t BEFORE INSERT ON race BEGIN SELECT RAISE(ABORT, 'race inserts refused'); END", kAccept,
         "race inserts refused"},
        {"the last write refused", "CREATE TRIGGER t BEFORE INSERT ON block WHEN NEW.id = 'b9' "
                                   "BEGIN SELECT RAISE(ABORT, 'no b9'); END",
         kAccept, "no b9"},
        {"a deletion refused", "CREATE TRIGGER t BEFORE DELETE ON block BEGIN SELECT RAISE(ABORT, 'kept'); END",
         kAccept, "kept"},
        {"a deleted race's goals refused", "CREATE TRIGGER t BEFORE DELETE ON goal WHEN OLD.id = 'g1' "
                                           "BEGIN SELECT RAISE(ABORT, 'goal kept'); END",
         std::vector{remove(PlanWrite::Deletes::Block, "b1"), remove(PlanWrite::Deletes::Race, "r1")}, "goal kept"},
        {"a record the store's rules refuse", nullptr,
         std::vector{remove(PlanWrite::Deletes::Block, "b1"), save(block("b8", "2026-06-01")), save(too_long)},
         "block 'Block b9' must last 1\u2013104 weeks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, since a trigger would otherwise stay in force for the
        // cases after it.
        auto conn = stored_plan();
        if (c.trigger) testing::must_exec(conn, c.trigger);
        const std::string before = store_dump(conn);
        auto applied = apply_plan_change(conn, kPlan, c.writes);
        ASSERT_FALSE(applied.ok());
        EXPECT_EQ(applied.error(), c.error);
        EXPECT_EQ(store_dump(conn), before);
        // Nothing was left open: the next write commits on its own.
        EXPECT_TRUE(set_commute_km(conn, kPlan, 3).ok());
        EXPECT_EQ(get_plan(conn, kPlan).value().plan.commute.km_per_week, 3);
    }
}

TEST(PlanChange, ReadsEachWriteByItsKind) {
    // The text must be valid JSON, as the parse result is unwrapped unchecked; the errors compared
    // below come from PlanWrite::from_json alone.
    const auto read = [](const char* text) { return PlanWrite::from_json(json::parse(text).value()); };
    EXPECT_EQ(read(R"({"kind":"deleteRace","id":"r1"})").value(), remove(PlanWrite::Deletes::Race, "r1"));
    EXPECT_EQ(read(R"({"id":"g1","kind":"deleteGoal"})").value(), remove(PlanWrite::Deletes::Goal, "g1"));
    EXPECT_EQ(read(R"({"kind":"saveGoal","goal":{"kind":"consistency","id":"g0","label":"Steady","lane":"run",)"
                   R"("minWeeklyKm":20}})")
                  .value(),
              save(habit("g0")));
    // The kind decides which member is looked for: saveBlock wants `block`, so a `race` member
    // beside it does not help. Once the member is found, the record's own reader reports what is
    // wrong inside it, as with the race that has an id but no name.
    const struct {
        const char* text;
        std::string error;
    } refused[] = {
        {R"(["deleteRace","r1"])", "invalid type: sequence, expected a plan write"},
        {R"({"id":"r1"})", "missing field `kind`"},
        {R"({"kind":"dropRace","id":"r1"})",
         "unknown variant `dropRace`, expected one of `saveRace`, `saveGoal`, `saveBlock`, `deleteRace`, "
         "`deleteGoal`, `deleteBlock`"},
        {R"({"kind":"deleteBlock"})", "missing field `id`"},
        {R"({"kind":"deleteBlock","id":7})", "invalid type: integer, expected a string"},
        {R"({"kind":"saveBlock","race":{}})", "missing field `block`"},
        {R"({"kind":"saveRace","race":{"id":"r1"}})", "missing field `name`"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        auto write = read(c.text);
        ASSERT_FALSE(write.ok());
        EXPECT_EQ(write.error(), c.error);
    }
}

}  // namespace
}  // namespace paceloom::plan_db
