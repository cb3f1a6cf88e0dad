// Fitness tests: dated running tests (distance, duration, optional average heart rate over the last
// 20 minutes, notes) from which the page derives fitness and heart-rate zones; one row each in table
// fitness_test, shared by every plan.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"

namespace paceloom::training_db {

struct FitnessTest {
    std::string id;
    std::string date;
    double distance_m = 0;
    double duration_s = 0;
    std::optional<double> avg_hr_last20;
    std::optional<std::string> notes;

    static const std::array<std::string_view, 6> kFields;
    // An object, or an array of four to six members in field order.
    static Result<FitnessTest> from_json(const json::Json& value);
    // avgHrLast20 and notes only when present.
    json::Json to_json() const;

    bool operator==(const FitnessTest&) const = default;
};

// The first broken rule: a valid date, a positive distance and duration, a plausible running speed and a
// heart rate from 80 to 230.
Status validate_test(const FitnessTest& test);

// Every test, by date; a row that cannot be read is nothing in its place.
Result<std::vector<std::optional<FitnessTest>>> list_fitness_tests(sqlite::Connection& conn);
// Inserts the test or overwrites every column of the one with its id.
Status upsert_fitness_test(sqlite::Connection& conn, const FitnessTest& test);
Status delete_fitness_test(sqlite::Connection& conn, std::string_view id);

}  // namespace paceloom::training_db
