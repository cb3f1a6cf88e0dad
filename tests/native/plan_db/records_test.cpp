/*
 * Pins down the JSON form of races, goals, blocks and whole plans: the keys they need, the order
 * they are written in, what happens to absent or null values, and the exact error texts. Most
 * cases take one path: the text is parsed, read by the record's from_json, written by to_json and
 * dumped compactly, so a single string comparison covers reading and writing together. Goals have
 * a second path that starts from raw text, tested apart because it also has to refuse repeated
 * keys and text after the end. No database is involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/writer.h"
#include "plan_db/plan.h"
#include "plan_db/race_goal.h"

namespace paceloom::plan_db {
namespace {

// Inputs have to be well-formed JSON: the result is unwrapped here, so a syntax error never
// reaches the "error: " answers of round_trip.
json::Json parse(const std::string& text) { return json::parse(text).value(); }

// Reads a record from JSON text and writes it back compactly, or answers the reader's error.
template <class T>
std::string round_trip(const std::string& text) {
    auto record = T::from_json(parse(text));
    // The prefix lets one expected string stand for either outcome, with no way to confuse an
    // error text with written JSON.
    if (!record.ok()) return "error: " + record.error();
    return json::dump(record.value().to_json());
}

// `expected` holds either the compact JSON written back or "error: " followed by the reader's
// message, compared character by character.
struct Case {
    const char* what;
    std::string input;
    std::string expected;
};

// Takes a plain function pointer, so a round_trip instance for any record type fits without making
// this a template. EXPECT lets the remaining cases run after a mismatch, and the trace names the
// case that failed.
void check_all(std::string (*trip)(const std::string&), std::initializer_list<Case> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(trip(c.input), c.expected);
    }
}

// An unset distance is written as null, while unset `tentative` and `resultTimeS` are left out
// altogether. A `tentative` of false is set, so it is written. Null on input counts as unset for
// all three. Distances and times are reals, which is why 42195 comes back as 42195.0.
TEST(RaceJson, WritesDistanceAlwaysAndTheOtherOptionsOnlyWhenSet) {
    // Errors have a fixed precedence. A value of the wrong type is reported before a missing key,
    // so {"name":5} complains about the integer although `id` is absent. Among wrong types the
    // first in the object's own order wins: the text in `resultTimeS` stands ahead of the integer
    // in `tentative`. Among missing keys the record's order decides, so with just `priority`
    // given, `id` is named. An array lists the members in the record's order; `priority` is the
    // sixth and required, so five elements are too few, six to eight will do and nine are too
    // many.
    check_all(round_trip<Race>, {
        {"required keys only",
         R"({"priority":"B","lane":"run","date":"2025-10-12","name":"Berlin","id":"r1"})",
         R"({"id":"r1","name":"Berlin","date":"2025-10-12","lane":"run","distanceM":null,"priority":"B"})"},
        {"every key, foreign and case-shifted keys dropped",
         R"({"id":"r1","name":"B","date":"d","lane":"ride","distanceM":42195,"priority":"A",)"
         R"("tentative":false,"resultTimeS":10800.5,"DistanceM":1,"extra":[1]})",
         R"({"id":"r1","name":"B","date":"d","lane":"ride","distanceM":42195.0,"priority":"A",)"
         R"("tentative":false,"resultTimeS":10800.5})"},
        {"nulls are none", R"({"id":"r","name":"n","date":"d","lane":"l","priority":"p",)"
                           R"("distanceM":null,"tentative":null,"resultTimeS":null})",
         R"({"id":"r","name":"n","date":"d","lane":"l","distanceM":null,"priority":"p"})"},
        {"array of six", R"(["r","n","d","l",5000,"C"])",
         R"({"id":"r","name":"n","date":"d","lane":"l","distanceM":5000.0,"priority":"C"})"},
        {"array of eight", R"(["r","n","d","l",null,"C",true,1200])",
         R"({"id":"r","name":"n","date":"d","lane":"l","distanceM":null,"priority":"C",)"
         R"("tentative":true,"resultTimeS":1200.0})"},
        {"missing priority", R"({"id":"r","name":"n","date":"d","lane":"l"})",
         "error: missing field `priority`"},
        {"first missing in order", R"({"priority":"A"})", "error: missing field `id`"},
        {"number as text", R"({"id":"r","name":"n","date":"d","lane":"l","priority":"A","distanceM":"5"})",
         "error: invalid type: string, expected f64"},
        {"a wrong type outranks a missing key", R"({"name":5})", "error: invalid type: integer, expected a string"},
        {"the first unreadable member in the object's order",
         R"({"id":"r","priority":"A","resultTimeS":"1","name":"n","date":"d","lane":"l","tentative":1})",
         "error: invalid type: string, expected f64"},
        {"not an object", "7", "error: invalid type: integer, expected struct Race"},
        {"array too short", R"(["r","n","d","l",5000])",
         "error: invalid length 5, expected struct Race with 8 elements"},
        {"array too long", R"(["r","n","d","l",5000,"C",true,1,2])",
         "error: invalid length 9, expected struct Race with 8 elements"},
    });
}

// The tag picks the variant, and the members are then those of that variant alone: a race goal
// drops `byDate` and `distanceM` as foreign, though a long-term goal requires both.
TEST(GoalJson, ReadsTheTagAnywhereAndWritesItFirst) {
    // The tag is settled before anything else, so an object with all the members of a race goal
    // but no `kind` fails on `kind`. Tags and keys are matched with their case: `LongTerm` is an
    // unknown variant, and `distancem` is dropped as foreign, which leaves `distanceM` missing. In
    // the array form the tag is the first element and the variant's members follow in order. As
    // with races, a wrong type is reported before a missing member.
    check_all(round_trip<Goal>, {
        {"race goal, tag last, foreign members dropped",
         R"({"id":"g1","label":"Sub 3","raceId":"r1","targetTimeS":10800,"byDate":"x","distanceM":1,)"
         R"("kind":"race"})",
         R"({"kind":"race","id":"g1","label":"Sub 3","raceId":"r1","targetTimeS":10800.0})"},
        {"long-term", R"({"kind":"longTerm","byDate":"2026-10-04","targetTimeS":2400,"distanceM":10000,)"
                      R"("label":"Sub 40","id":"g2"})",
         R"({"kind":"longTerm","id":"g2","label":"Sub 40","distanceM":10000.0,"targetTimeS":2400.0,)"
         R"("byDate":"2026-10-04"})"},
        {"consistency", R"({"kind":"consistency","id":"g3","label":"","lane":"ride","minWeeklyKm":12.5})",
         R"({"kind":"consistency","id":"g3","label":"","lane":"ride","minWeeklyKm":12.5})"},
        {"array form", R"(["race","g1","L","r1",600])",
         R"({"kind":"race","id":"g1","label":"L","raceId":"r1","targetTimeS":600.0})"},
        {"kind in other case", R"({"kind":"LongTerm","id":"g","label":"l"})",
         "error: unknown variant `LongTerm`, expected one of `race`, `longTerm`, `consistency`"},
        {"no kind", R"({"id":"g1","label":"L","raceId":"r1","targetTimeS":1})", "error: missing field `kind`"},
        {"empty object", "{}", "error: missing field `kind`"},
        {"kind not a string", R"({"kind":1})", "error: invalid type: integer, expected variant identifier"},
        {"missing member in order", R"({"kind":"longTerm","id":"g","label":"l","targetTimeS":1,"byDate":"d"})",
         "error: missing field `distanceM`"},
        {"case-shifted member", R"({"kind":"longTerm","id":"g","label":"l","distancem":1,"targetTimeS":1,)"
                                R"("byDate":"d"})",
         "error: missing field `distanceM`"},
        {"real as text", R"({"kind":"race","id":"g","label":"l","raceId":"r","targetTimeS":"1"})",
         "error: invalid type: string, expected f64"},
        {"null member", R"({"kind":"race","id":"g","label":null,"raceId":"r","targetTimeS":1})",
         "error: invalid type: null, expected a string"},
        {"a wrong type outranks a missing member", R"({"kind":"race","targetTimeS":"1"})",
         "error: invalid type: string, expected f64"},
        {"not an object", R"("race")", "error: invalid type: string, expected internally tagged enum Goal"},
    });
}

TEST(GoalJson, StoredTextReadsBackToTheSameTextAndRefusesRepeatsAndTrailingText) {
    // Written exactly as to_json_text writes it, with `kind` first, the members in order and
    // 2400.0 with its decimal, because the test compares the two texts for equality. Changing the
    // key order or the number format here breaks the comparison, not the reading.
    const std::string stored =
        R"({"kind":"longTerm","id":"g2","label":"Sub 40","distanceM":10000.5,"targetTimeS":2400.0,)"
        R"("byDate":"2026-10-04"})";
    // Space, carriage return, line feed and tab are the whitespace JSON allows, and they are
    // accepted on both sides of the object.
    auto goal = Goal::from_json_text(" \r\n\t" + stored + "\n\t ");
    ASSERT_TRUE(goal.ok()) << goal.error();
    EXPECT_EQ(goal.value().to_json_text(), stored);
    EXPECT_EQ(goal.value().id(), "g2");
    EXPECT_EQ(goal.value().kind(), "longTerm");

    // The text reader refuses a repeated key, be it the tag or a member of the variant. That
    // differs from the block cases below, which go through json::parse and where a second `weeks`
    // simply replaces the first.
    EXPECT_EQ(Goal::from_json_text(R"({"kind":"race","kind":"race","id":"g","label":"l","raceId":"r",)"
                                   R"("targetTimeS":1})")
                  .error(),
              "duplicate field `kind`");
    EXPECT_EQ(Goal::from_json_text(R"({"kind":"race","id":"g","id":"h","label":"l","raceId":"r",)"
                                   R"("targetTimeS":1})")
                  .error(),
              "duplicate field `id`");
    // A key of another variant is not this goal's member, so repeating it is harmless.
    EXPECT_TRUE(Goal::from_json_text(R"({"kind":"race","id":"g","label":"l","raceId":"r","targetTimeS":1,)"
                                     R"("byDate":1,"byDate":2})")
                    .ok());
    // The object is complete before the x, so this fails only because the reader insists that
    // nothing but whitespace follows.
    auto trailing = Goal::from_json_text(stored + "x");
    ASSERT_FALSE(trailing.ok());
    // Just the position part of the message is compared, which leaves the rest of its wording free
    // to change.
    EXPECT_NE(trailing.error().find("line 1, column"), std::string::npos) << trailing.error();
}

// `cutbackEvery` is written as null when unset and `overrides` as an empty object, whereas
// `notes`, `focus`, `runsPerWeek` and `cutbackWeeks` appear only when they have a value.
TEST(BlockJson, WritesCutbackEveryAndOverridesAlwaysAndTheRestOnlyWhenPresent) {
    // Left without its closing brace so that a case can append members before closing it.
    // Appending a second `weeks` works as a change of value, because the later one wins when the
    // text is parsed.
    const std::string minimal_in =
        R"({"id":"b","lane":"run","kind":"base","name":"Base","startWeek":"2025-03-10","weeks":4,)"
        R"("startKm":30,"peakKm":40.5,"cutbackFactor":0.7)";
    // Also left open. It differs from the input in the two members that are always written and in
    // 30 becoming 30.0.
    const std::string minimal_out =
        R"({"id":"b","lane":"run","kind":"base","name":"Base","startWeek":"2025-03-10","weeks":4,)"
        R"("startKm":30.0,"peakKm":40.5,"cutbackEvery":null,"cutbackFactor":0.7,"overrides":{})";
    // Override keys are texts and sort by their bytes, so "10" comes before "2"; the list in
    // `cutbackWeeks` keeps its given order, [3,1]. Null is fine for the optional members but not
    // for `overrides`, which may be absent yet must be a map when present. Whole numbers have to
    // fit 32 unsigned bits: 4294967295 passes and 4294967296 does not, and 4.0 is refused for
    // being written as a real. In the last case `startKm` is reported although `weeks` comes
    // earlier in the record, since the object's order counts.
    check_all(round_trip<Block>, {
        {"minimal", minimal_in + "}", minimal_out + "}"},
        {"nulls for the optional members",
         minimal_in + R"(,"cutbackEvery":null,"notes":null,"focus":null,"runsPerWeek":null,)"
                      R"("cutbackWeeks":null})",
         minimal_out + "}"},
        {"everything, overrides in byte order, foreign keys dropped at every level",
         minimal_in + R"(,"cutbackEvery":3,"overrides":{"2":35,"10":20.5},"notes":"n","x":1,)"
                      R"("focus":{"phase":"base","distance":"half","y":2},"runsPerWeek":5,)"
                      R"("cutbackWeeks":[3,1]})",
         R"({"id":"b","lane":"run","kind":"base","name":"Base","startWeek":"2025-03-10","weeks":4,)"
         R"("startKm":30.0,"peakKm":40.5,"cutbackEvery":3,"cutbackFactor":0.7,)"
         R"("overrides":{"10":20.5,"2":35.0},"notes":"n","focus":{"distance":"half","phase":"base"},)"
         R"("runsPerWeek":5,"cutbackWeeks":[3,1]})"},
        {"array of ten", R"(["b","run","base","Base","2025-03-10",4,30,40.5,null,0.7])", minimal_out + "}"},
        {"weeks 4.0", minimal_in + R"(,"weeks":4.0})", "error: invalid type: floating point, expected u32"},
        {"weeks -1", minimal_in + R"(,"weeks":-1})", "error: invalid value: integer `-1`, expected u32"},
        {"weeks 2^32", minimal_in + R"(,"weeks":4294967296})",
         "error: invalid value: integer `4294967296`, expected u32"},
        {"weeks 2^32-1", minimal_in + R"(,"weeks":4294967295})",
         R"({"id":"b","lane":"run","kind":"base","name":"Base","startWeek":"2025-03-10",)"
         R"("weeks":4294967295,"startKm":30.0,"peakKm":40.5,"cutbackEvery":null,"cutbackFactor":0.7,)"
         R"("overrides":{}})"},
        {"overrides null", minimal_in + R"(,"overrides":null})", "error: invalid type: null, expected a map"},
        {"override not a number", minimal_in + R"(,"overrides":{"1":"5"}})",
         "error: invalid type: string, expected f64"},
        {"negative lighter week", minimal_in + R"(,"cutbackWeeks":[1,-2]})",
         "error: invalid value: integer `-2`, expected u32"},
        {"focus without distance", minimal_in + R"(,"focus":{"stage":"general"}})",
         "error: missing field `distance`"},
        {"missing cutbackFactor", R"({"id":"b","lane":"run","kind":"k","name":"n","startWeek":"w",)"
                                  R"("weeks":1,"startKm":1,"peakKm":1})",
         "error: missing field `cutbackFactor`"},
        {"the first unreadable member in the object's order, before any missing key",
         R"({"startKm":"30","weeks":4.0,"focus":{}})", "error: invalid type: string, expected f64"},
    });
}

// Even an empty plan has to name its three lists and its commute. Within the commute only
// `kmPerWeek` is required; absent `exceptions` become an empty map, but null is refused, as with a
// block's overrides.
TEST(PlanJson, NeedsAllFourMembersAndWritesThemInOrder) {
    // An error from deep inside a plan arrives without a path: the missing `id` in the nested case
    // belongs to the goal, not to the plan. Wrong types again come first, so a commute of 5 is
    // reported although all three lists are missing. Exceptions are written in the order of their
    // week text, which for these dates is also the order in time.
    check_all(round_trip<Plan>, {
        {"empty plan",
         R"({"commute":{"kmPerWeek":20},"blocks":[],"goals":[],"races":[]})",
         R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":20.0,"exceptions":{}}})"},
        {"exceptions by week text, foreign keys dropped",
         R"({"races":[],"goals":[],"blocks":[],"x":1,)"
         R"("commute":{"kmPerWeek":0,"exceptions":{"2025-03-10":5,"2025-01-06":0},"y":2}})",
         R"({"races":[],"goals":[],"blocks":[],)"
         R"("commute":{"kmPerWeek":0.0,"exceptions":{"2025-01-06":0.0,"2025-03-10":5.0}}})"},
        {"array form", R"([[],[],[],[12]])",
         R"({"races":[],"goals":[],"blocks":[],"commute":{"kmPerWeek":12.0,"exceptions":{}}})"},
        {"without commute", R"({"races":[],"goals":[],"blocks":[]})", "error: missing field `commute`"},
        {"commute exceptions null", R"({"races":[],"goals":[],"blocks":[],)"
                                    R"("commute":{"kmPerWeek":1,"exceptions":null}})",
         "error: invalid type: null, expected a map"},
        {"innermost failure of a nested record",
         R"({"races":[],"goals":[{"kind":"race"}],"blocks":[],"commute":{"kmPerWeek":1}})",
         "error: missing field `id`"},
        {"races not a list", R"({"races":{},"goals":[],"blocks":[],"commute":{"kmPerWeek":1}})",
         "error: invalid type: map, expected a sequence"},
        {"a wrong commute outranks the missing lists", R"({"commute":5})",
         "error: invalid type: integer, expected struct Commute"},
    });
}

}  // namespace
}  // namespace paceloom::plan_db
