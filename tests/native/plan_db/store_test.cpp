/*
 * Runs the plan store against in-memory databases: replacing and seeding a whole plan, saving and
 * deleting single records, commute values, and reading rows that are damaged. Each test opens its
 * own migrated database, writes through the store's functions and checks what get_plan returns,
 * often as one JSON string compared before and after a refused call. Raw SQL and triggers bring
 * about what those functions would not do themselves, such as a blob in a text column or a failure
 * halfway through a replacement.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/schema.h"
#include "db/settings.h"
#include "json/writer.h"
#include "plan_db/store.h"
#include "support/test_db.h"

namespace paceloom::plan_db {
namespace {

// The migrated database already has a plan row with this id. The commute test depends on that,
// because setting the kilometres of a plan that does not exist changes nothing.
constexpr std::int64_t kPlan = 1;

// Distance, tentative and result time stay unset, so saving this over a fuller race with the same
// id must clear those columns.
Race race(std::string id, std::string date) {
    Race r;
    r.id = std::move(id);
    r.name = "Race " + r.id;
    r.date = std::move(date);
    r.lane = "run";
    r.priority = "B";
    return r;
}

// The start week must be a Monday and the lane one the store knows, or the block is refused. The
// optional members stay unset.
Block block(std::string id, std::string lane, std::string start_week) {
    Block b;
    b.id = std::move(id);
    b.lane = std::move(lane);
    b.kind = "base";
    b.name = "Block " + b.id;
    b.start_week = std::move(start_week);
    b.weeks = 4;
    b.start_km = 20;
    b.peak_km = 30;
    b.cutback_factor = 0.7;
    return b;
}

Goal race_goal(std::string id, std::string race_id) {
    return Goal{RaceGoal{std::move(id), "label", std::move(race_id), 3600}};
}

Goal habit(std::string id) { return Goal{ConsistencyGoal{std::move(id), "label", "run", 20}}; }

// Deliberately out of order so that sorting shows: r1 is dated after r2, the goals run g2, g1, g3,
// and the blocks mix two lanes with the later run block first. Block b1 has its optional members
// filled in, the others leave them unset; several tests rely on that difference.
Plan sample_plan() {
    Plan plan;
    Race berlin = race("r1", "2025-09-21");
    berlin.distance_m = 42195;
    // False, not unset, so that a round trip has to keep the two apart.
    berlin.tentative = false;
    berlin.result_time_s = 10800;
    plan.races = {berlin, race("r2", "2025-05-04")};
    plan.goals = {race_goal("g2", "r1"), habit("g1"),
                  Goal{LongTermGoal{"g3", "Sub 40", 10000, 2400, "2026-10-04"}}};
    Block focused = block("b1", "run", "2025-03-10");
    focused.overrides = {{"10", 1}, {"2", 35}};
    focused.weeks = 12;
    focused.cutback_every = 3;
    focused.notes = "notes";
    focused.focus = BlockFocus{"marathon", "endurance", "general", "base", 5};
    focused.runs_per_week = 4;
    focused.cutback_weeks = std::vector<std::uint32_t>{3, 7};
    plan.blocks = {focused, block("b2", "ride", "2025-06-02"), block("b3", "run", "2025-01-06")};
    plan.commute = Commute{25, {{"2025-03-10", 0}, {"2025-01-06", 10}}};
    return plan;
}

std::vector<std::string> goal_ids(sqlite::Connection& conn, std::int64_t plan_id) {
    // Held in a local so that the goals stay alive while the loop runs over them.
    const Plan plan = get_plan(conn, plan_id).value().plan;
    std::vector<std::string> ids;
    for (const auto& goal : plan.goals) ids.push_back(goal.id());
    return ids;
}

// Turns the whole plan into one string for before-and-after comparisons. A failed read becomes
// text as well, so it shows up as a mismatch instead of ending the test.
std::string plan_json(sqlite::Connection& conn) {
    auto plan = get_plan(conn, kPlan);
    if (!plan.ok()) return "error: " + plan.error();
    return json::dump(plan.value().to_json());
}

TEST(PlanStore, AFreshDatabaseHasAnEmptyPlanEvenWithoutItsPlanRow) {
    auto conn = testing::migrated_memory_db();
    // There is no `unreadable` key here, though a plan with rows that could not be read has one.
    // Comparing with this text therefore also shows that no row was skipped.
    const std::string empty =
        R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":0.0,"exceptions":{}}})";
    EXPECT_EQ(plan_json(conn), empty);
    // Without its row the plan still reads as empty with 0 km, not as an error.
    testing::must_exec(conn, "DELETE FROM plan");
    EXPECT_EQ(plan_json(conn), empty);
}

TEST(PlanStore, ReplacedPlanReadsBackWithRacesByDateGoalsAsStoredAndBlocksByLaneThenWeek) {
    auto conn = testing::migrated_memory_db();
    const Plan plan = sample_plan();
    ASSERT_TRUE(replace_plan(conn, kPlan, plan).ok());

    auto stored = get_plan(conn, kPlan);
    ASSERT_TRUE(stored.ok()) << stored.error();
    Plan expected = plan;
    // By date, r2 on 2025-05-04 comes before r1 on 2025-09-21.
    expected.races = {plan.races[1], plan.races[0]};
    // By lane first, so the ride block b2 leads although it starts last; then the run blocks by
    // week, b3 in January and b1 in March.
    expected.blocks = {plan.blocks[1], plan.blocks[2], plan.blocks[0]};
    EXPECT_EQ(stored.value().plan, expected);
    EXPECT_FALSE(stored.value().unreadable.any());

    // Updating the first goal keeps its place; a new one comes last.
    ASSERT_TRUE(upsert_goal(conn, kPlan, Goal{ConsistencyGoal{"g2", "now a habit", "ride", 5}}).ok());
    ASSERT_TRUE(upsert_goal(conn, kPlan, habit("g0")).ok());
    // g2 stays first even though it turned from a race goal into a consistency goal: the id
    // decides the place, not the content.
    EXPECT_EQ(goal_ids(conn, kPlan), (std::vector<std::string>{"g2", "g1", "g3", "g0"}));
}

// The second case breaks a block and a race at once and expects the race's message, which fixes
// the order in which the rules are checked.
TEST(PlanStore, AFailedReplacementLeavesTheStoredPlan) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Each one changes
        // a plan that would otherwise be accepted.
        void (*spoil)(Plan&);
        std::string message;
    } cases[] = {
        {"second block on a Tuesday", [](Plan& p) { p.blocks[1].start_week = "2025-06-03"; },
         "block 'Block b2' must start on a Monday (got 2025-06-03)"},
        {"race before block", [](Plan& p) { p.blocks[0].lane = "x"; p.races[0].priority = "D"; },
         "invalid priority 'D'"},
        {"negative commute", [](Plan& p) { p.commute.km_per_week = -1; }, "commute km must be \u2265 0"},
        {"exception on a Wednesday", [](Plan& p) { p.commute.exceptions["2025-03-12"] = 3; },
         "commute exception must be on a Monday (got 2025-03-12)"},
        {"negative exception", [](Plan& p) { p.commute.exceptions["2025-03-17"] = -3; },
         "commute km must be \u2265 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto conn = testing::migrated_memory_db();
        ASSERT_TRUE(replace_plan(conn, kPlan, sample_plan()).ok());
        const std::string before = plan_json(conn);
        Plan spoiled = sample_plan();
        // Dropping a race and the goals makes the new plan differ from the stored one in more than
        // the broken value, so a replacement carried out in part would show in the comparison. r1
        // remains, which the spoiling step needs when it changes races[0].
        spoiled.races.pop_back();
        spoiled.goals.clear();
        c.spoil(spoiled);
        auto replaced = replace_plan(conn, kPlan, spoiled);
        ASSERT_FALSE(replaced.ok());
        EXPECT_EQ(replaced.error(), c.message);
        EXPECT_EQ(plan_json(conn), before);
    }
}

TEST(PlanStore, ADatabaseFailureInsideTheReplacementRollsItBack) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(replace_plan(conn, kPlan, sample_plan()).ok());
    const std::string before = plan_json(conn);
    // The same plan was stored a moment ago, so it passes the store's rules and the refusal comes
    // from the database while b2 is being inserted. RAISE(ABORT) by itself would not undo the
    // statements before it.
    testing::must_exec(conn, "CREATE TRIGGER no_b2 BEFORE INSERT ON block WHEN NEW.id = 'b2' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto replaced = replace_plan(conn, kPlan, sample_plan());
    ASSERT_FALSE(replaced.ok());
    EXPECT_EQ(replaced.error(), "refused");
    EXPECT_EQ(plan_json(conn), before);
    // The connection is usable again: nothing was left open.
    EXPECT_TRUE(set_commute_km(conn, kPlan, 3).ok());
}

TEST(PlanStore, RepeatedIdsWithinAPlanKeepTheLaterRecord) {
    auto conn = testing::migrated_memory_db();
    Plan plan = sample_plan();
    Race later = race("r1", "2025-12-01");
    plan.races.push_back(later);
    ASSERT_TRUE(replace_plan(conn, kPlan, plan).ok());
    const auto races = get_plan(conn, kPlan).value().plan.races;
    ASSERT_EQ(races.size(), 2u);
    // The later r1 is dated 2025-12-01 and so sorts behind r2. Full equality also shows that the
    // distance and result time of the first r1 did not survive.
    EXPECT_EQ(races[1], later);
}

TEST(PlanStore, SeedsOnlyWhileThePlanSeededSettingIsMissing) {
    auto conn = testing::migrated_memory_db();
    Plan other = sample_plan();
    other.races.clear();

    auto first = seed_once(conn, kPlan, sample_plan());
    ASSERT_TRUE(first.ok()) << first.error();
    // True says that this call stored the plan. The second call below succeeds as well but answers
    // false and leaves the plan alone.
    EXPECT_TRUE(first.value());
    EXPECT_EQ(db::get_settings(conn).value().at("plan_seeded"), "1");
    const std::string seeded = plan_json(conn);

    auto second = seed_once(conn, kPlan, other);
    ASSERT_TRUE(second.ok());
    EXPECT_FALSE(second.value());
    EXPECT_EQ(plan_json(conn), seeded);

    auto fresh = testing::migrated_memory_db();
    // Only the presence of the setting counts, not its value: even "0" keeps the plan from being
    // seeded.
    ASSERT_TRUE(db::set_setting(fresh, "plan_seeded", "0").ok());
    EXPECT_FALSE(seed_once(fresh, kPlan, other).value());
    EXPECT_EQ(get_plan(fresh, kPlan).value().plan.blocks.size(), 0u);

    // A plan that breaks a rule seeds nothing and leaves the setting unwritten.
    auto broken = testing::migrated_memory_db();
    Plan invalid = sample_plan();
    invalid.races[0].lane = "swim";
    EXPECT_EQ(seed_once(broken, kPlan, invalid).error(), "unknown lane 'swim'");
    // With the setting still absent, a later call with a valid plan can seed.
    EXPECT_TRUE(db::get_settings(broken).value().empty());
}

TEST(PlanStore, UpsertingABlockReplacesEveryColumnAndRoundTripsTheJsonColumns) {
    auto conn = testing::migrated_memory_db();
    Block full = sample_plan().blocks[0];
    ASSERT_TRUE(upsert_block(conn, kPlan, full).ok());
    EXPECT_EQ(get_plan(conn, kPlan).value().plan.blocks, std::vector<Block>{full});

    // The same id as the full block but with no optional members, so a column the update forgot
    // would keep its old value and break the equality below.
    Block plain = block("b1", "run", "2025-03-10");
    ASSERT_TRUE(upsert_block(conn, kPlan, plain).ok());
    EXPECT_EQ(get_plan(conn, kPlan).value().plan.blocks, std::vector<Block>{plain});

    // Looks at the columns directly, because get_plan reads damaged overrides as empty too and
    // could not tell them from a proper "{}".
    auto stmt = conn.prepare("SELECT overrides_json, focus_json, cutback_weeks_json FROM block");
    ASSERT_TRUE(stmt.value().step().value());
    EXPECT_EQ(stmt.value().text(0).value(), "{}");
    EXPECT_EQ(stmt.value().type(1), sqlite::ColumnType::Null);
    EXPECT_EQ(stmt.value().type(2), sqlite::ColumnType::Null);
}

// Text in a JSON column that does not fit its member costs only that member, and the block is
// kept. A blob in such a column, or a week count that is not an integer within 32 unsigned bits,
// costs the whole block, which is then counted as unreadable.
TEST(PlanStore, ReadsABlocksJsonColumnsLenientlyButItsPlainColumnsStrictly) {
    const struct {
        const char* what;
        const char* sql;
        std::string expected;
    } cases[] = {
        {"overrides not JSON", "UPDATE block SET overrides_json = 'nope'", "overrides {}"},
        {"overrides not numbers", "UPDATE block SET overrides_json = '{\"1\":\"x\"}'", "overrides {}"},
        {"lighter week negative", "UPDATE block SET cutback_weeks_json = '[1,-1]'", "no cutbackWeeks"},
        {"focus without distance", "UPDATE block SET focus_json = '{\"stage\":\"general\"}'", "no focus"},
        {"focus as a blob", "UPDATE block SET focus_json = x'7b7d' WHERE id = 'b1'", "left out"},
        {"weeks beyond u32", "UPDATE block SET weeks = 4294967296 WHERE id = 'b1'", "left out"},
        {"weeks as text", "UPDATE block SET weeks = 'four' WHERE id = 'b1'", "left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto conn = testing::migrated_memory_db();
        ASSERT_TRUE(replace_plan(conn, kPlan, sample_plan()).ok());
        testing::must_exec(conn, c.sql);
        const auto plan = get_plan(conn, kPlan).value();
        if (plan.unreadable.any()) {
            EXPECT_EQ(plan.unreadable, UnreadableRows{.blocks = 1});
            EXPECT_EQ(plan.plan.blocks.size(), 2u);
            // Reaching this branch is itself the outcome, so the case has to be one that expects
            // it.
            EXPECT_EQ("left out", c.expected);
            continue;
        }
        const Block& stored = plan.plan.blocks.back();  // b1, the focused block
        // Names the first member found missing. b1 starts with all three set, so whatever is
        // missing was lost to the case's update. The updates without a WHERE touch the other
        // blocks as well, but those are not looked at.
        std::string seen = stored.overrides.empty() ? "overrides {}"
                           : !stored.cutback_weeks  ? "no cutbackWeeks"
                           : !stored.focus          ? "no focus"
                                                    : "unchanged";
        EXPECT_EQ(seen, c.expected);
    }
}

// Shows that one bad row does not make the plan unreadable: it is skipped and counted under its
// kind.
TEST(PlanStore, LeavesOutAndCountsEachRowItCannotReadAndReadsTheRest) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(replace_plan(conn, kPlan, sample_plan()).ok());
    for (const char* sql : {
             "UPDATE race SET name = x'00' WHERE id = 'r1'",
             R"(UPDATE goal SET data_json = '{"kind":"consistency","id":"g1","lane":"run","minWeeklyKm":1}' )"
             "WHERE id = 'g1'",
             "UPDATE goal SET data_json = x'7b7d' WHERE id = 'g3'",
             "UPDATE block SET start_km = 'ten' WHERE id = 'b2'",
             "UPDATE commute_exception SET km = x'01' WHERE week_start = '2025-03-10'",
             "UPDATE plan SET commute_km_per_week = 'lots'",
         }) {
        testing::must_exec(conn, sql);
    }
    const auto stored = get_plan(conn, kPlan).value();
    // Two goals fail, g1 for its missing label and g3 for its blob. The two under commute are the
    // exception of 2025-03-10 and the plan's own weekly kilometres.
    EXPECT_EQ(stored.unreadable, (UnreadableRows{.races = 1, .goals = 2, .blocks = 1, .commute = 2}));
    EXPECT_EQ(stored.plan.races.size(), 1u);
    EXPECT_EQ(stored.plan.goals.size(), 1u);
    EXPECT_EQ(stored.plan.blocks.size(), 2u);
    // Unreadable weekly kilometres fall back to 0, while the intact exception is kept.
    EXPECT_EQ(stored.plan.commute, (Commute{0, {{"2025-01-06", 10}}}));
    const auto answer = stored.to_json();
    EXPECT_EQ(json::dump(answer.at("unreadable")), R"({"races":1,"goals":2,"blocks":1,"commute":2})");
    EXPECT_EQ(answer.at("races").size(), 1u);
}

TEST(PlanStore, DeletingARaceDeletesItsRaceGoalsOfEveryPlanFirst) {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn, "INSERT INTO plan (id, name) VALUES (2, 'Other')");
    ASSERT_TRUE(upsert_race(conn, kPlan, race("r1", "2025-09-21")).ok());
    ASSERT_TRUE(upsert_goal(conn, kPlan, race_goal("mine", "r1")).ok());
    ASSERT_TRUE(upsert_goal(conn, 2, race_goal("other plan", "r1")).ok());
    // r10 begins with r1, so this goal survives only if the race id is compared as a whole. It
    // also shows that a goal can be saved for a race that is not stored.
    ASSERT_TRUE(upsert_goal(conn, kPlan, race_goal("other race", "r10")).ok());
    ASSERT_TRUE(upsert_goal(conn, kPlan, Goal{LongTermGoal{"long", "", 1, 1, "2026-01-01"}}).ok());
    testing::must_exec(conn, "INSERT INTO goal (id, plan_id, kind, data_json) "
                             "VALUES ('broken', 1, 'race', '{\"raceId\":\"r1\"}')");

    // Takes no plan id, which is why the goal stored under plan 2 goes as well.
    ASSERT_TRUE(delete_race(conn, "r1").ok());
    EXPECT_EQ(get_plan(conn, kPlan).value().unreadable.goals, 1);  // the unreadable goal was kept
    testing::must_exec(conn, "DELETE FROM goal WHERE id = 'broken'");
    EXPECT_EQ(goal_ids(conn, kPlan), (std::vector<std::string>{"other race", "long"}));
    EXPECT_TRUE(get_plan(conn, kPlan).value().plan.races.empty());
    EXPECT_TRUE(get_plan(conn, 2).value().plan.goals.empty());

    // Deleting something that is not there counts as success, for races, goals and blocks alike.
    EXPECT_TRUE(delete_race(conn, "r1").ok());
    EXPECT_TRUE(delete_goal(conn, "nothing").ok());
    EXPECT_TRUE(delete_block(conn, "nothing").ok());
}

TEST(PlanStore, ARaceWithoutItsGoalFailsWhenTheGoalCannotBeDeleted) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(upsert_race(conn, kPlan, race("r1", "2025-09-21")).ok());
    ASSERT_TRUE(upsert_goal(conn, kPlan, race_goal("g1", "r1")).ok());
    testing::must_exec(conn, "CREATE TRIGGER keep_goals BEFORE DELETE ON goal "
                             "BEGIN SELECT RAISE(ABORT, 'goals are kept'); END");
    EXPECT_EQ(delete_race(conn, "r1").error(), "goals are kept");
    // The race must outlive the failed deletion of its goal; otherwise g1 would be left pointing
    // to a race that is gone.
    EXPECT_EQ(get_plan(conn, kPlan).value().plan.races.size(), 1u);
}

TEST(PlanStore, CommuteValuesAndExceptions) {
    auto conn = testing::migrated_memory_db();
    ASSERT_TRUE(set_commute_km(conn, kPlan, 0).ok());
    ASSERT_TRUE(set_commute_km(conn, kPlan, 42.5).ok());
    EXPECT_EQ(set_commute_km(conn, kPlan, -0.5).error(), "commute km must be \u2265 0");
    EXPECT_TRUE(set_commute_km(conn, 99, 1).ok());  // no such plan: nothing changes

    // No value means remove the exception, and removing one that was never set succeeds.
    EXPECT_TRUE(set_commute_exception(conn, kPlan, "2025-03-10", std::nullopt).ok());
    // The day is checked even when removing: 2025-03-16 is a Sunday.
    EXPECT_EQ(set_commute_exception(conn, kPlan, "2025-03-16", std::nullopt).error(),
              "commute exception must be on a Monday (got 2025-03-16)");
    EXPECT_EQ(set_commute_exception(conn, kPlan, "2025-03-17", -1).error(), "commute km must be \u2265 0");
    // 0 is kept as an exception of its own, unlike std::nullopt, which deletes the row.
    ASSERT_TRUE(set_commute_exception(conn, kPlan, "2025-03-10", 0).ok());
    ASSERT_TRUE(set_commute_exception(conn, kPlan, "2025-03-17", 5).ok());
    // A second value for the same week replaces the first, so 7 is read back and not 5.
    ASSERT_TRUE(set_commute_exception(conn, kPlan, "2025-03-17", 7).ok());
    EXPECT_EQ(get_plan(conn, kPlan).value().plan.commute,
              (Commute{42.5, {{"2025-03-10", 0}, {"2025-03-17", 7}}}));

    ASSERT_TRUE(set_commute_exception(conn, kPlan, "2025-03-10", std::nullopt).ok());
    EXPECT_EQ(get_plan(conn, kPlan).value().plan.commute, (Commute{42.5, {{"2025-03-17", 7}}}));

    ASSERT_TRUE(db::reset_all(conn).ok());
    EXPECT_EQ(get_plan(conn, kPlan).value().plan.commute, Commute{});
}

TEST(PlanStore, WritesRefusedByValidationTouchNothing) {
    auto conn = testing::migrated_memory_db();
    Race bad_race = race("r1", "2025-09-21");
    // A name of nothing but blanks counts as empty.
    bad_race.name = " ";
    EXPECT_EQ(upsert_race(conn, kPlan, bad_race).error(), "race name is empty");
    EXPECT_EQ(upsert_goal(conn, kPlan, Goal{LongTermGoal{"g", "", 1, 1, "October"}}).error(),
              "invalid date 'October'");
    Block bad_block = block("b1", "run", "2025-03-10");
    bad_block.weeks = 105;
    EXPECT_EQ(upsert_block(conn, kPlan, bad_block).error(), "block 'Block b1' must last 1\u2013104 weeks");
    // One look at the whole plan covers the three refusals above: no race, goal or block was
    // stored.
    EXPECT_EQ(plan_json(conn),
              R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":0.0,"exceptions":{}}})");
}

}  // namespace
}  // namespace paceloom::plan_db
