/*
 * Converts fitness tests between JSON, the FitnessTest struct and rows of table fitness_test. JSON
 * from the page goes through from_json, which checks only the form, and reaches the table through
 * upsert_fitness_test, which runs validate_test before it prepares any SQL. Reading goes the other
 * way, from list_fitness_tests to to_json, and does not apply the plausibility rules again.
 */
#include "training_db/fitness_tests.h"

#include <string>

#include <fmt/format.h>

#include "common/calendar.h"
#include "common/clock_time.h"
#include "plan_db/record_form.h"

namespace paceloom::training_db {

// The order matters: from_json hands this list to short_array_as_object, which matches array
// members to names by position. The fields that may be absent therefore stand last.
const std::array<std::string_view, 6> FitnessTest::kFields = {"id",        "date",        "distanceM",
                                                              "durationS", "avgHrLast20", "notes"};

namespace {

// Both speed limits are themselves allowed. 1.5 m/s is about 11:07 per kilometre and 7 m/s about
// 2:23.
constexpr double kMinTestSpeed = 1.5;  // metres per second
constexpr double kMaxTestSpeed = 7.0;
constexpr double kMinHeartRate = 80;
constexpr double kMaxHeartRate = 230;

// The shortest digits that read back to the value, written out in full: fmt's shortest form switches to
// an exponent for very large or small values (1e-05), which the message must not show.
std::string plain_decimal(double value) {
    const std::string shortest = fmt::format("{}", value);
    const auto e = shortest.find('e');
    // Without an exponent the text is already plain; this also covers "nan" and "inf", which
    // contain no 'e'.
    if (e == std::string::npos) return shortest;
    const bool negative = shortest.front() == '-';
    std::string digits;
    // Keeps the digits alone, so the sign and the old decimal point are dropped here; the sign is
    // put back at the end.
    for (char c : shortest.substr(0, e)) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    // The decimal point stands after the first digit, moved by the exponent.
    const long point = 1 + std::stol(shortest.substr(e + 1));
    const auto size = static_cast<long>(digits.size());
    const auto zeros = [](long n) { return std::string(static_cast<std::size_t>(n), '0'); };
    std::string plain;
    // 1e-05 has the digits "1" and point -4, which gives "0." and four zeros before the 1:
    // 0.00001. 1.5e+20 has the digits "15" and point 21, so 19 zeros follow them.
    if (point <= 0) plain = "0." + zeros(-point) + digits;
    else if (point >= size) plain = digits + zeros(point - size);
    else plain = digits.insert(static_cast<std::size_t>(point), ".");
    return negative ? "-" + plain : plain;
}

}  // namespace

Result<FitnessTest> FitnessTest::from_json(const json::Json& value) {
    // An array must hold at least id, date, distanceM and durationS; avgHrLast20 and notes may be
    // cut off its end.
    constexpr std::size_t kRequiredInArray = 4;
    const json::Json record = plan_db::short_array_as_object(value, kRequiredInArray, kFields);
    auto opened = json::RecordReader::open(record, "FitnessTest", kFields);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    FitnessTest test;
    json::MemberReads reads(reader);
    reads.take("id", reader.text("id"), test.id);
    reads.take("date", reader.text("date"), test.date);
    reads.take("distanceM", reader.number("distanceM"), test.distance_m);
    reads.take("durationS", reader.number("durationS"), test.duration_s);
    reads.take("avgHrLast20", reader.optional_number("avgHrLast20"), test.avg_hr_last20);
    reads.take("notes", reader.optional_text("notes"), test.notes);
    // The test is returned only when no member failed to read, so a half-filled one never gets
    // out.
    if (reads.failed()) return reads.error();
    return test;
}

json::Json FitnessTest::to_json() const {
    json::Json out = json::Json::object();
    out["id"] = id;
    out["date"] = date;
    out["distanceM"] = distance_m;
    out["durationS"] = duration_s;
    // An absent value leaves its key out altogether instead of writing null.
    if (avg_hr_last20) out["avgHrLast20"] = *avg_hr_last20;
    if (notes) out["notes"] = *notes;
    return out;
}

Status validate_test(const FitnessTest& test) {
    // Asked first because it brings its own message for a date outside the range; the check below
    // then catches what is left, such as malformed text.
    if (auto outside = calendar::outside_stored_dates("test date", test.date)) return Error{*outside};
    if (!calendar::is_stored_date(test.date)) {
        return Error{fmt::format("invalid test date '{}'", test.date)};
    }
    // Written as a negated "greater than zero" so that NaN fails as well. It must come before the
    // speed is computed, since it rules out a division by zero.
    if (!(test.duration_s > 0 && test.distance_m > 0)) {
        return Error{"test distance and duration must be positive"};
    }
    // 5000 m in 1500 s is 3.33 m/s and passes; 5000 m in 600 s is 8.33 m/s and is refused.
    const double speed = test.distance_m / test.duration_s;
    if (!(speed >= kMinTestSpeed && speed <= kMaxTestSpeed)) {
        return Error{fmt::format("{:.2f} km in {} isn't a plausible running test.", test.distance_m / 1000,
                                 clock_time::format_duration(test.duration_s))};
    }
    if (test.avg_hr_last20) {
        const double hr = *test.avg_hr_last20;
        // The shortest form: 250 stays "250", 72.5 "72.5".
        if (!(hr >= kMinHeartRate && hr <= kMaxHeartRate)) {
            return Error{fmt::format("average HR {} is out of range", plain_decimal(hr))};
        }
    }
    return {};
}

Result<std::vector<std::optional<FitnessTest>>> list_fitness_tests(sqlite::Connection& conn) {
    // The column order must match the indexes 0 to 5 read below. Tests with the same date come in
    // no fixed order.
    auto stmt = conn.prepare(
        "SELECT id, date, distance_m, duration_s, avg_hr_last20, notes FROM fitness_test ORDER BY date");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().collect_readable([](const sqlite::Statement& st) -> Result<FitnessTest> {
        FitnessTest test;
        FirstError first;
        first.take(st.text(0), test.id);
        first.take(st.text(1), test.date);
        first.take(st.real(2), test.distance_m);
        first.take(st.real(3), test.duration_s);
        first.take(st.optional_real(4), test.avg_hr_last20);
        first.take(st.optional_text(5), test.notes);
        // One unreadable column fails this row alone; the other rows are still listed.
        if (first.failed()) return first.error();
        return test;
    });
}

Status upsert_fitness_test(sqlite::Connection& conn, const FitnessTest& test) {
    if (auto valid = validate_test(test); !valid.ok()) return valid;
    // An existing id keeps its row, and all its other columns are taken from the new test, so an
    // old heart rate or note does not survive an update that lacks one. The conflict clause needs
    // a unique id column.
    auto stmt = conn.prepare(
        "INSERT INTO fitness_test (id, date, distance_m, duration_s, avg_hr_last20, notes)\n"
        "  VALUES (?1, ?2, ?3, ?4, ?5, ?6)\n"
        "  ON CONFLICT(id) DO UPDATE SET date=excluded.date, distance_m=excluded.distance_m,\n"
        "  duration_s=excluded.duration_s, avg_hr_last20=excluded.avg_hr_last20, notes=excluded.notes");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value()
        .bind(1, std::string_view(test.id))
        .bind(2, std::string_view(test.date))
        .bind(3, test.distance_m)
        .bind(4, test.duration_s)
        .bind(5, test.avg_hr_last20)
        .bind(6, test.notes)
        .run();
}

Status delete_fitness_test(sqlite::Connection& conn, std::string_view id) {
    // An id without a row matches nothing, which SQL does not treat as an error.
    auto stmt = conn.prepare("DELETE FROM fitness_test WHERE id = ?1");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, id).run();
}

}  // namespace paceloom::training_db
