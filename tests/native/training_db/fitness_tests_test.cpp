/*
 * Checks how a fitness test is read from and written to JSON, which values validation refuses, and
 * how tests are stored, listed and deleted. The JSON and validation cases are tables that compare
 * whole strings, so the exact wording of an error is part of what they pin down. The store test is
 * one sequence on a single in-memory database, and its later steps rely on the rows left by the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db/schema.h"
#include "json/writer.h"
#include "support/test_db.h"
#include "training_db/fitness_tests.h"

namespace paceloom::training_db {
namespace {

// A valid starting point: 5000 m in 1200 s is about 4.17 m/s, well inside the accepted speeds, so
// changing one field breaks just the rule a case aims at.
FitnessTest five_k(std::string id = "t1", std::string date = "2024-03-02") {
    return FitnessTest{std::move(id), std::move(date), 5000, 1200, std::nullopt, std::nullopt};
}

// Output keys come in a fixed order whatever the input order, unknown keys such as "x" are
// dropped, and whole distances and durations gain ".0". An array is read by position and may leave
// off the two optional fields at its end. When several fields are missing, the first in field
// order is named: without id and distanceM, the error is about id.
TEST(FitnessTestJson, LeavesOutAbsentHeartRateAndNotes) {
    const struct {
        const char* what;
        std::string input;
        std::string expected;
    } cases[] = {
        {"four keys", R"({"durationS":1200,"distanceM":5000,"date":"2024-03-02","id":"t1","x":1})",
         R"({"id":"t1","date":"2024-03-02","distanceM":5000.0,"durationS":1200.0})"},
        {"nulls are absent", R"({"id":"t","date":"d","distanceM":1,"durationS":2,"avgHrLast20":null,)"
                             R"("notes":null})",
         R"({"id":"t","date":"d","distanceM":1.0,"durationS":2.0})"},
        {"all six", R"({"id":"t","date":"d","distanceM":1.5,"durationS":2,"avgHrLast20":172,"notes":"n"})",
         R"({"id":"t","date":"d","distanceM":1.5,"durationS":2.0,"avgHrLast20":172.0,"notes":"n"})"},
        {"array of four", R"(["t","d",1,2])", R"({"id":"t","date":"d","distanceM":1.0,"durationS":2.0})"},
        {"array of five", R"(["t","d",1,2,150])",
         R"({"id":"t","date":"d","distanceM":1.0,"durationS":2.0,"avgHrLast20":150.0})"},
        {"array of three", R"(["t","d",1])", "error: invalid length 3, expected struct FitnessTest with 6 elements"},
        {"first missing in order", R"({"durationS":1,"date":"d"})", "error: missing field `id`"},
        {"missing duration", R"({"id":"t","date":"d","distanceM":1})", "error: missing field `durationS`"},
        {"distance as text", R"({"id":"t","date":"d","distanceM":"5","durationS":1})",
         "error: invalid type: string, expected f64"},
        {"not a record", R"("t")", "error: invalid type: string, expected struct FitnessTest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // value() takes it for granted that the input is well-formed JSON, so the errors compared
        // here come from from_json.
        auto test = FitnessTest::from_json(json::parse(c.input).value());
        EXPECT_EQ(test.ok() ? json::dump(test.value().to_json()) : "error: " + test.error(), c.expected);
    }
}

// The date is checked before the numbers, as the case with both broken shows. The speed limits are
// inclusive: 1500 m in 1000 s (1.5 m/s) and 7000 m in 1000 s (7 m/s) pass, while 5000 / 12000 =
// 0.42, 3456 / 450 = 7.68 and 300 / 210 = 1.43 m/s fail. A heart rate of 80 or 230 passes too.
TEST(FitnessTestValidation, ReportsTheFirstBrokenRule) {
    const struct {
        const char* what;
        std::function<void(FitnessTest&)> change;
        std::string expected;
    } cases[] = {
        {"5.0 m/s", [](FitnessTest& t) { t.duration_s = 1000; }, ""},
        {"exactly 1.5 m/s", [](FitnessTest& t) { t.distance_m = 1500; t.duration_s = 1000; }, ""},
        {"exactly 7 m/s", [](FitnessTest& t) { t.distance_m = 7000; t.duration_s = 1000; }, ""},
        {"bad date first", [](FitnessTest& t) { t.date = "2024-13-01"; t.duration_s = 0; },
         "invalid test date '2024-13-01'"},
        {"zero duration", [](FitnessTest& t) { t.duration_s = 0; }, "test distance and duration must be positive"},
        {"negative distance", [](FitnessTest& t) { t.distance_m = -5; },
         "test distance and duration must be positive"},
        {"too slow", [](FitnessTest& t) { t.duration_s = 12000; },
         "5.00 km in 3:20:00 isn't a plausible running test."},
        {"too fast", [](FitnessTest& t) { t.distance_m = 3456; t.duration_s = 450; },
         "3.46 km in 7:30 isn't a plausible running test."},
        {"seconds as typed", [](FitnessTest& t) { t.distance_m = 300; t.duration_s = 210; },
         "0.30 km in 3:30 isn't a plausible running test."},
        {"HR 80", [](FitnessTest& t) { t.avg_hr_last20 = 80; }, ""},
        {"HR 230", [](FitnessTest& t) { t.avg_hr_last20 = 230; }, ""},
        {"HR 79.9", [](FitnessTest& t) { t.avg_hr_last20 = 79.9; }, "average HR 79.9 is out of range"},
        {"HR 250", [](FitnessTest& t) { t.avg_hr_last20 = 250; }, "average HR 250 is out of range"},
        {"HR 72.5", [](FitnessTest& t) { t.avg_hr_last20 = 72.5; }, "average HR 72.5 is out of range"},
        {"HR written out in full, never with an exponent", [](FitnessTest& t) { t.avg_hr_last20 = 1e-05; },
         "average HR 0.00001 is out of range"},
        {"large HR in full", [](FitnessTest& t) { t.avg_hr_last20 = 1.25e20; },
         "average HR 125000000000000000000 is out of range"},
        {"negative HR in full", [](FitnessTest& t) { t.avg_hr_last20 = -2.5e-7; },
         "average HR -0.00000025 is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one change does not carry over into the next.
        FitnessTest test = five_k();
        c.change(test);
        auto status = validate_test(test);
        // An empty expected text stands for a test that is accepted.
        EXPECT_EQ(status.ok() ? "" : status.error(), c.expected);
    }
}

using Listed = std::vector<std::optional<FitnessTest>>;

TEST(FitnessTestStore, OverwritesByIdListsByDateAndDeletes) {
    auto conn = testing::migrated_memory_db();
    // t1 is stored first but has the later date, so listing by insertion or by id would give the
    // wrong order.
    FitnessTest later = five_k("t1", "2024-05-01");
    later.avg_hr_last20 = 171.5;
    later.notes = "windy";
    ASSERT_TRUE(upsert_fitness_test(conn, later).ok());
    ASSERT_TRUE(upsert_fitness_test(conn, five_k("t2", "2024-01-10")).ok());
    EXPECT_EQ(list_fitness_tests(conn).value(), (Listed{five_k("t2", "2024-01-10"), later}));

    // The new t1 has no heart rate or notes, so the old 171.5 and "windy" must vanish, and its
    // earlier date now puts it ahead of t2.
    ASSERT_TRUE(upsert_fitness_test(conn, five_k("t1", "2023-12-01")).ok());  // every column replaced
    EXPECT_EQ(list_fitness_tests(conn).value(),
              (Listed{five_k("t1", "2023-12-01"), five_k("t2", "2024-01-10")}));

    FitnessTest slow = five_k("t3");
    slow.duration_s = 12000;
    // Storing validates first: t3 is refused with the validator's own message and is absent from
    // the list below.
    EXPECT_EQ(upsert_fitness_test(conn, slow).error(), "5.00 km in 3:20:00 isn't a plausible running test.");
    ASSERT_TRUE(delete_fitness_test(conn, "t1").ok());
    // Deleting an id that has no row counts as success.
    ASSERT_TRUE(delete_fitness_test(conn, "missing").ok());
    EXPECT_EQ(list_fitness_tests(conn).value(), Listed{five_k("t2", "2024-01-10")});

    // A test that cannot be read is nothing in its place; the others are read.
    ASSERT_TRUE(upsert_fitness_test(conn, five_k("t4", "2024-06-01")).ok());
    // A blob in notes makes t2 unreadable, but its date is intact, so its empty entry still sorts
    // ahead of t4.
    testing::must_exec(conn, "UPDATE fitness_test SET notes = x'00' WHERE id = 't2'");
    EXPECT_EQ(list_fitness_tests(conn).value(), (Listed{std::nullopt, five_k("t4", "2024-06-01")}));
}

}  // namespace
}  // namespace paceloom::training_db
