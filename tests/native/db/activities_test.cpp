/*
 * Checks how activity rows are read from the database, listed as records, and written as JSON,
 * either through those records or straight from the rows. The two ways of listing must give the
 * same text, so many tests compare one with the other and then pin chosen parts of the answer. The
 * stored list columns are held against the general JSON parser in the same way. The rest covers
 * reading a row from JSON, with its exact refusals, and the limits a plausible summary has to
 * keep.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "db/activities.h"
#include "json/writer.h"
#include "support/test_db.h"

namespace paceloom::db {
namespace {

// Each value tuple appended to this must give the twelve columns in this order. The other columns
// stay NULL.
const char* kInsert =
    "INSERT INTO activity (id, start_local, sport_type, name, source, distance_m, is_commute, tags_json, "
    "training_load, avg_hr, max_hr, hr_zones_json) VALUES ";

// The answer of list_activities, checked to be the very text (or failure) of writing the listed records.
std::string listed(sqlite::Connection& conn) {
    auto rows = list_activities(conn);
    // A failure is turned into text too, so the two ways must also fail with the same message.
    const std::string through_records = rows.ok() ? activities_json(rows.value()) : "error: " + rows.error();
    auto direct = list_activities_json(conn);
    const std::string answer = direct.ok() ? direct.value() : "error: " + direct.error();
    EXPECT_EQ(answer, through_records);
    return answer;
}

TEST(Activities, EmptyTableListsAsEmptyArray) {
    auto conn = testing::migrated_memory_db();
    EXPECT_EQ(listed(conn), "[]");
    EXPECT_EQ(count_activities(conn).value(), 0);
}

// The later ride is inserted first, so the order in the answer must come from start_local and not
// from insertion.
TEST(Activities, ListIsOrderedByStartAndWrittenWithSnakeCaseKeys) {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn, std::string(kInsert) +
        "('b', '2025-01-02T07:00:00', 'Ride', 'Later \"ride\"', 'garmin', 20000, 0, '[]', 55.5, 140, 171, "
        "'[60, 120.5]'),"
        "('a', '2025-01-01T07:00:00', 'Run', 'First', 'file', NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    // Two rules for missing values show here. Distance to tags are written as null, while training
    // load, the heart rates and the zones are left out altogether. An empty tag list stays [],
    // distinct from null. Integers stored in number columns are written as floats, so 20000
    // becomes 20000.0.
    EXPECT_EQ(listed(conn),
              "[{\"id\":\"a\",\"start_local\":\"2025-01-01T07:00:00\",\"sport_type\":\"Run\",\"name\":\"First\","
              "\"distance_m\":null,\"moving_time_s\":null,\"elapsed_time_s\":null,\"elevation_gain_m\":null,"
              "\"avg_speed_mps\":null,\"max_speed_mps\":null,\"avg_cadence\":null,\"relative_effort\":null,"
              "\"calories\":null,\"is_commute\":null,\"is_trainer\":null,\"tags\":null,\"source\":\"file\"},"
              "{\"id\":\"b\",\"start_local\":\"2025-01-02T07:00:00\",\"sport_type\":\"Ride\","
              "\"name\":\"Later \\\"ride\\\"\",\"distance_m\":20000.0,\"moving_time_s\":null,"
              "\"elapsed_time_s\":null,\"elevation_gain_m\":null,\"avg_speed_mps\":null,\"max_speed_mps\":null,"
              "\"avg_cadence\":null,\"relative_effort\":null,\"calories\":null,\"is_commute\":false,"
              "\"is_trainer\":null,\"tags\":[],\"training_load\":55.5,\"avg_hr\":140.0,\"max_hr\":171.0,"
              "\"hr_zones_s\":[60.0,120.5],\"source\":\"garmin\"}]");
    EXPECT_EQ(count_activities(conn).value(), 2);
}

TEST(Activities, StoredListsThatDoNotReadAreAbsent) {
    // The two texts are SQL literals, quotes included, pasted into the statement as they are. NULL
    // is therefore a missing column, while 'null' is stored text that holds a JSON null.
    struct Case {
        const char* tags_json;
        const char* zones_json;
        std::optional<std::vector<std::string>> tags;
        std::optional<std::vector<double>> zones;
    };
    using Tags = std::vector<std::string>;
    using Zones = std::vector<double>;
    // White space around a list is accepted, but anything else after it is not. One element of the
    // wrong type makes the whole list absent: [1, null] does not become [1].
    const Case cases[] = {
        {"NULL", "NULL", std::nullopt, std::nullopt},
        {"'[]'", "'[]'", Tags{}, Zones{}},
        {"' \n [\"a\", \"b\"]\t'", "' [1, 2.5] '", Tags{"a", "b"}, Zones{1, 2.5}},
        {"'plain text'", "'{\"a\": 1}'", std::nullopt, std::nullopt},
        {"'[1]'", "'[1, null]'", std::nullopt, std::nullopt},
        {"'null'", "'[\"1\"]'", std::nullopt, std::nullopt},
        {"'[\"a\"] x'", "'[1] [2]'", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tags_json) + " / " + c.zones_json);
        auto conn = testing::migrated_memory_db();
        testing::must_exec(conn, std::string("INSERT INTO activity (id, start_local, sport_type, name, source, "
                                             "tags_json, hr_zones_json) VALUES ('a', 's', 'Run', 'n', 'file', ") +
                                     c.tags_json + ", " + c.zones_json + ")");
        auto rows = list_activities(conn);
        ASSERT_TRUE(rows.ok()) << rows.error();
        // The row itself is still listed. Text that does not read as a list costs only that
        // column, unlike a value of the wrong storage type, which costs the whole row.
        EXPECT_EQ(rows.value().at(0).tags, c.tags);
        EXPECT_EQ(rows.value().at(0).hr_zones_s, c.zones);
    }
}

TEST(Activities, FlagsAndIntegerFloatsAreRead) {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn,
        "INSERT INTO activity (id, start_local, sport_type, name, source, is_commute, is_trainer, calories) "
        "VALUES ('a', '1', 'Run', 'n', 'f', 0, 2, 512), ('b', '2', 'Run', 'n', 'f', NULL, -1, 1.5)");
    auto rows = list_activities(conn).value();
    // A flag is true for any integer but zero, so 2 and -1 both read as true; NULL stays absent
    // and does not become false.
    EXPECT_EQ(rows[0].is_commute, false);
    EXPECT_EQ(rows[0].is_trainer, true);
    EXPECT_EQ(rows[0].calories, 512.0);
    EXPECT_EQ(rows[1].is_commute, std::nullopt);
    EXPECT_EQ(rows[1].is_trainer, true);
}

// One damaged row never hides the others: it is left out of the records and written as null in its place,
// wherever it stands in the list.
TEST(Activities, ARowWithAValueOfTheWrongTypeIsLeftOut) {
    struct Case {
        const char* assignment;
        const char* damaged;
    };
    // The damage covers a fraction in a flag, text in a number column, and blobs in text, number
    // and list columns. A blob is not read as text, whatever its bytes are. The damaged rows
    // include the first and the last, where a misplaced comma would show.
    const Case cases[] = {
        {"is_trainer = 0.5", "b"},
        {"distance_m = 'far'", "b"},
        {"name = x'6e'", "b"},
        {"avg_hr = x'01'", "b"},
        {"id = x'01'", "b"},
        {"sport_type = x'52756e'", "a"},
        {"hr_zones_json = x'5b315d'", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        auto conn = testing::migrated_memory_db();
        testing::must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES ('a', '1', "
                                 "'Run', 'n', 'f'), ('b', '2', 'Run', 'n', 'f'), ('c', '3', 'Run', 'n', 'f')");
        // Read before the damage, so it also holds the intact form of the row that is about to be
        // spoiled.
        const auto sound = list_activities(conn).value();
        // The new table gives rowids 1 to 3 in insertion order, so the letter gives the number:
        // 'b' - 'a' + 1 is 2.
        testing::must_exec(conn, std::string("UPDATE activity SET ") + c.assignment + " WHERE rowid = " +
                                     std::to_string(c.damaged[0] - 'a' + 1));

        auto rows = list_activities(conn);
        ASSERT_TRUE(rows.ok()) << rows.error();
        std::vector<ActivityRow> others;
        std::string expected = "[";
        for (const auto& row : sound) {
            // Longer than the opening bracket means an element is already there, and a null counts
            // as one. With b damaged the text is row a, null, row c, with two commas.
            if (expected.size() > 1) expected.push_back(',');
            if (row.id == c.damaged) {
                expected += "null";
                continue;
            }
            others.push_back(row);
            row.append_json(expected);
        }
        expected.push_back(']');
        // The records skip the damaged row, while the text keeps its place with a null, so the two
        // lengths differ by one.
        EXPECT_EQ(rows.value(), others);
        EXPECT_EQ(list_activities_json(conn).value(), expected);
    }
}

// Every column, nulls, flags of every kind, names with non-ASCII text, control characters and invalid
// UTF-8, and stored lists of every shape: the answer written straight from the rows is the text of the
// records, byte for byte.
TEST(Activities, AnswerWrittenFromTheRowsIsTheTextOfTheRecords) {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn,
        "INSERT INTO activity (id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, "
        "elevation_gain_m, avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, is_commute, "
        "is_trainer, tags_json, source, training_load, avg_hr, max_hr, hr_zones_json) VALUES "
        "('strava:1', '2025-01-01T07:00:00', 'Run', 'Café – Zürich 🏃', 10012.5, 3600, 3700.25, 120, 2.78, "
        "5.5, 172, 88, 640, 1, 0, '[\"easy\",\"\\u00e9t\\u00e9\",\"\\ud83d\\ude00\",\"a\\\"b\\\\\"]', 'strava-export', "
        "55.5, 140, 171, '[60, 120.5, -0, -0.0, 1e3, 18446744073709551615, 1e-400]'),"
        "('garmin:2', '2025-01-02T07:00:00', 'Ride', 'tab\tnew\nline \"q\" back\\slash', NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'garmin', NULL, NULL, NULL, NULL),"
        "('file:3', '2025-01-03T07:00:00', 'Walk', CAST(x'41ff42c3' AS TEXT), 1e300, -5, 0, 1e-7, 0.1, 7, 1, "
        "2, 3, 2, -1, '[]', 'file', 0, 0, 0, '[]'),"
        "('x:4', '2025-01-04T07:00:00', 'Run', '', 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 1, ' [ \"a\" , \"b\" ] ', 'x', "
        "NULL, 150, NULL, '[1, \"2\"]'),"
        "('x:5', '2025-01-05T07:00:00', 'Run', 'n', 5, 5, 5, 5, 5, 5, 5, 5, 5, 0, 1, '[\"bad\\ud800\"]', 'x', "
        "NULL, NULL, NULL, '[1e400]')");
    // This already compares the two ways of writing. The parts below are pinned as well, because a
    // mistake shared by both would pass that comparison.
    const std::string text = listed(conn);
    const auto has = [&](std::string_view part) { return text.find(part) != std::string::npos; };
    EXPECT_TRUE(has("\"name\":\"Café – Zürich 🏃\""));
    EXPECT_TRUE(has("\"tags\":[\"easy\",\"été\",\"😀\",\"a\\\"b\\\\\"]"));
    // An integer -0 loses its sign but -0.0 keeps it. The largest unsigned 64-bit integer is
    // rounded to the nearest double, and 1e-400 underflows to 0.0 and is not refused.
    EXPECT_TRUE(has("\"hr_zones_s\":[60.0,120.5,0.0,-0.0,1000.0,1.8446744073709552e+19,0.0]"));
    // Invalid bytes in a name are each replaced by U+FFFD. The literal is split before the B
    // because a hex escape takes every hex digit that follows, so BD and B would otherwise run
    // together.
    EXPECT_TRUE(has("\"name\":\"A\xEF\xBF\xBD" "B\xEF\xBF\xBD\""));
    EXPECT_TRUE(has("\"name\":\"tab\\tnew\\nline \\\"q\\\" back\\\\slash\""));
    // Flags stored as 2 and -1 are written as true. A training load of 0 is a value and is written
    // as 0.0; only a missing one is left out.
    EXPECT_TRUE(has("\"is_commute\":true,\"is_trainer\":true,\"tags\":[],\"training_load\":0.0"));
    // The zones of this row mix a number with a string, so the key is left out and the source
    // follows the average heart rate directly.
    EXPECT_TRUE(has("\"tags\":[\"a\",\"b\"],\"avg_hr\":150.0,\"source\":\"x\"}"));
    // Half a surrogate pair makes the tags unreadable, and 1e400 is too large for a double, so the
    // zones are left out too.
    EXPECT_TRUE(has("\"tags\":null,\"source\":\"x\"}"));
}

// The reader of stored lists agrees with the document parser on which texts are lists of strings (or of
// numbers) and on their values, down to the sign of a zero.
TEST(Activities, StoredListsReadAsTheDocumentParserReadsThem) {
    // The texts cover escapes, surrogate pairs, raw control bytes, invalid UTF-8, number grammar
    // and the edges of the integer and double ranges. The one with a NUL byte is given its length
    // of 7, because a plain literal would end at the NUL.
    const std::vector<std::string> texts = {
        "[]", " [ ] ", "\t[\"a\"]\r\n", "[\"a\",\"b\"]", "[\"a\" , \"b\" ]", "[\"a\",]", "[,]", "[", "]", "",
        "[\"\\u00e9\\u0041\\n\\t\\\"\\\\\\/\\b\\f\\r\"]", "[\"\\ud83d\\ude00\"]", "[\"\\ud83d\"]",
        "[\"\\ude00\"]", "[\"\\ud83d\\u0041\"]", "[\"\\ud83dx\"]", "[\"\\u12\"]", "[\"\\u12g4\"]", "[\"\\x\"]",
        "[\"a\tb\"]", "[\"\x7f\"]", "[\"\xC3\xA9\"]", "[\"\xC3\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]",
        "[\"\xC0\xAF\"]", "[\"\xF0\x9F\x98\x80\"]", std::string("[\"a\0b\"]", 7), "[\"\\u0000\"]",
        "\xEF\xBB\xBF[\"a\"]", "[\"a\"] [\"b\"]", "[\"a\"] x", "[[\"a\"]]", "[null]", "[\"a\", 1]", "null", "{}",
        "\"a\"", "[\"a\"\"b\"]", "[\"unterminated]", "\f[]", "[]\v",
        "[0]", "[-0]", "[-0.0]", "[1.5e3]", "[1E-2]", "[2e+2]", "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1e]",
        "[1e+]", "[0x10]", "[18446744073709551615]", "[18446744073709551616]", "[9223372036854775807]",
        "[-9223372036854775808]", "[-9223372036854775809]", "[1e308]", "[1e309]", "[-1e400]", "[4.9e-324]",
        "[1e-400]", "[123456789012345678901234567890]", "[0.1, 0.2, 0.30000000000000004]", "[NaN]",
        "[Infinity]", "[1, \"2\"]", "[1 2]", "[1,,2]", " [ 1 , 2 ] ", "[true]", "[1]x", "[-01]", "[1.5.5]",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        std::optional<std::vector<std::string>> tags;
        std::optional<std::vector<double>> zones;
        // The expected values come from the document parser: a text counts only if it parses and
        // is an array. An empty array meets both conditions below, so it must read as an empty
        // list of tags and as an empty list of zones.
        if (auto parsed = json::parse(text); parsed.ok() && parsed.value().is_array()) {
            const auto& list = parsed.value();
            if (std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_string(); })) {
                tags = list.template get<std::vector<std::string>>();
            }
            if (std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_number(); })) {
                zones = list.template get<std::vector<double>>();
            }
        }
        EXPECT_EQ(tags_from_column(text), tags);
        const auto read_zones = zones_from_column(text);
        // An assertion and not an expectation, because read_zones is dereferenced below whenever
        // zones has a value.
        ASSERT_EQ(read_zones.has_value(), zones.has_value());
        if (zones) {
            // Compared as column text, since 0.0 == -0.0 holds for doubles and would hide a lost
            // sign.
            EXPECT_EQ(zones_to_column(*read_zones), zones_to_column(*zones));
        }
    }
}

TEST(ActivityRowJson, ReadsTheObjectAndArrayForms) {
    auto minimal = ActivityRow::from_json_text(
        R"({"id":"x","start_local":"2025-01-01T08:00:00","sport_type":"Run","name":"n","unknown":[1,{}]})");
    ASSERT_TRUE(minimal.ok()) << minimal.error();
    // An unknown key is ignored, whatever its value. A missing source is left out when written
    // back, while missing tags come back as null.
    EXPECT_EQ(minimal.value().to_json(),
              "{\"id\":\"x\",\"start_local\":\"2025-01-01T08:00:00\",\"sport_type\":\"Run\",\"name\":\"n\","
              "\"distance_m\":null,\"moving_time_s\":null,\"elapsed_time_s\":null,\"elevation_gain_m\":null,"
              "\"avg_speed_mps\":null,\"max_speed_mps\":null,\"avg_cadence\":null,\"relative_effort\":null,"
              "\"calories\":null,\"is_commute\":null,\"is_trainer\":null,\"tags\":null}");

    auto full = ActivityRow::from_json_text(
        R"({"id":"x","start_local":"s","sport_type":"Run","name":"n","distance_m":5000,"is_commute":true,)"
        R"("tags":["a"],"training_load":null,"hr_zones_s":[1,2],"source":"file"})");
    ASSERT_TRUE(full.ok()) << full.error();
    EXPECT_EQ(full.value().distance_m, 5000.0);
    EXPECT_EQ(full.value().is_commute, true);
    EXPECT_EQ(full.value().training_load, std::nullopt);
    EXPECT_EQ(full.value().hr_zones_s, (std::vector<double>{1, 2}));
    // Writing a row and reading it again must give an equal row, including the optional values
    // that are left out of the text.
    EXPECT_EQ(ActivityRow::from_json_text(full.value().to_json()).value(), full.value());

    // The array form has no keys, so position decides. Its 21 elements follow the order in which
    // the object form is written, from id to source, and null stands for an absent value.
    auto array = ActivityRow::from_json_text(
        R"(["x","s","Run","n",null,1,2,3,4,5,6,7,8,false,null,["t"],9,10,11,[12],"garmin"])");
    ASSERT_TRUE(array.ok()) << array.error();
    EXPECT_EQ(array.value().distance_m, std::nullopt);
    EXPECT_EQ(array.value().moving_time_s, 1.0);
    EXPECT_EQ(array.value().is_commute, false);
    EXPECT_EQ(array.value().source, "garmin");
}

TEST(ActivityRowJson, RefusesWhatIsNotAnActivityRow) {
    struct Case {
        const char* text;
        const char* error;
    };
    // When several things are wrong, one is reported. Missing fields are named in field order, so
    // id comes before name. A wrong type is reported as soon as it is met, ahead of missing
    // fields, so is_trainer wins over distance_m. A repeated key is refused, and an array one
    // element short or long is refused by its length. A flag must be a JSON boolean here, although
    // the database column holds integers.
    const Case cases[] = {
        {R"({"id":"x","start_local":"s","sport_type":"Run"})", "missing field `name`"},
        {R"({"start_local":"s","sport_type":"Run"})", "missing field `id`"},
        {R"({"id":"x","start_local":"s","sport_type":"Run","name":null})",
         "invalid type: null, expected a string"},
        {R"({"id":"x","start_local":"s","sport_type":"Run","name":"n","is_commute":1})",
         "invalid type: integer, expected a boolean"},
        {R"({"id":"x","start_local":"s","sport_type":"Run","name":"n","tags":[1]})",
         "invalid type: integer, expected a string"},
        {R"({"id":"x","start_local":"s","sport_type":"Run","name":"n","distance_m":"5"})",
         "invalid type: string, expected f64"},
        {R"({"id":"x","start_local":"s","sport_type":"Run","name":"n","name":"m"})", "duplicate field `name`"},
        {R"({"is_trainer":"yes","distance_m":"5"})", "invalid type: string, expected a boolean"},
        {R"(["x","s","Run","n",null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null])",
         "invalid length 20, expected struct ActivityRow with 21 elements"},
        {R"(["x","s","Run","n",null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null,null])",
         "invalid length 22, expected struct ActivityRow with 21 elements"},
        {R"("x")", "invalid type: string, expected struct ActivityRow"},
        {"null", "invalid type: null, expected struct ActivityRow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto row = ActivityRow::from_json_text(c.text);
        ASSERT_FALSE(row.ok());
        EXPECT_EQ(row.error(), c.error);
    }
}

TEST(Activities, PlausibleSummariesAreTheOnesARecordedActivityCanHold) {
    // Starts from a believable ride of 100 km in four hours, lets the caller change it, and
    // returns the refusal, or empty text if there is none. Each case can thus name just the value
    // it spoils.
    const auto with = [](auto set) {
        ActivityRow row{.id = "a", .start_local = "2025-01-01T07:00:00", .sport_type = "Ride", .name = "Ride"};
        row.distance_m = 100000;
        row.moving_time_s = 14400;
        row.elapsed_time_s = 15000;
        row.elevation_gain_m = 1200;
        row.avg_speed_mps = 6.9;
        set(row);
        const auto status = check_plausible(row);
        return status.ok() ? std::string() : status.error();
    };
    EXPECT_EQ(with([](ActivityRow&) {}), "");
    // Absent measurements are not checked, so a row without any passes.
    EXPECT_EQ(with([](ActivityRow& r) { r = ActivityRow{.id = "a"}; }), "");  // nothing measured
    // Several values sit exactly on their limits: 30 * 86400 is 2592000 s, and 1e7 m, 1e5 m and a
    // cadence of 300 are the maxima named in the refusals below. This shows that the limits are
    // inclusive. The average speed matches: 1e7 / 2592000 is about 3.86.
    EXPECT_EQ(with([](ActivityRow& r) {  // a 30-day event of 10,000 km and 100 km of climb
                  r.distance_m = 1e7;
                  r.moving_time_s = r.elapsed_time_s = 30 * 86400;
                  r.elevation_gain_m = 1e5;
                  r.avg_speed_mps = 3.86;
                  r.max_speed_mps = 25;
                  r.avg_cadence = 300;
                  r.relative_effort = 45000;
                  r.training_load = 130000;
                  r.avg_hr = 118;
                  r.max_hr = 201;
                  r.calories = 450000;
              }),
              "");
    // The refusal names the measure, the value, the range and the unit. Negative values are
    // written with the minus sign U+2212 and not a hyphen, and the range with an en dash.
    EXPECT_EQ(with([](ActivityRow& r) { r.moving_time_s = -447940370; }),
              "moving time \u2212447940370 s is outside 0 \u2013 2592000 s");
    // Large values are written out in full, not with an exponent.
    EXPECT_EQ(with([](ActivityRow& r) { r.elapsed_time_s = 1.1e9; }),
              "elapsed time 1100000000 s is outside 0 \u2013 2592000 s");
    EXPECT_EQ(with([](ActivityRow& r) { r.distance_m = -1; }), "distance \u22121 m is outside 0 \u2013 10000000 m");
    EXPECT_EQ(with([](ActivityRow& r) { r.elevation_gain_m = 2605000; }),
              "elevation gain 2605000 m is outside 0 \u2013 100000 m");
    // The stored average is judged as it stands, although the distance over the moving time would
    // give a believable 6.94 m/s.
    EXPECT_EQ(with([](ActivityRow& r) { r.avg_speed_mps = 139000; }),
              "average speed 139000 m/s is outside 0 \u2013 100 m/s");
    // Distance and time are each within their own limits here. Without a stored speed the average
    // is worked out as 7851000 / 1800, which is 4361.666667 m/s, so the pair is refused together.
    EXPECT_EQ(with([](ActivityRow& r) {  // 7,851 km in half an hour, with no speed stored
                  r.distance_m = 7851000;
                  r.moving_time_s = 1800;
                  r.avg_speed_mps.reset();
              }),
              "average speed 4361.666667 m/s is outside 0 \u2013 100 m/s");
    EXPECT_EQ(with([](ActivityRow& r) { r.max_speed_mps = 4755; }),
              "maximum speed 4755 m/s is outside 0 \u2013 100 m/s");
    EXPECT_EQ(with([](ActivityRow& r) { r.avg_cadence = 1e9; }),
              "average cadence 1000000000 per minute is outside 0 \u2013 300 per minute");
    EXPECT_EQ(with([](ActivityRow& r) { r.avg_cadence = -1; }),
              "average cadence \u22121 per minute is outside 0 \u2013 300 per minute");
    // Relative effort, training load and calories have no unit, so their refusals give bare
    // numbers.
    EXPECT_EQ(with([](ActivityRow& r) { r.relative_effort = 1000000; }),
              "relative effort 1000000 is outside 0 \u2013 60000");
    EXPECT_EQ(with([](ActivityRow& r) { r.training_load = 1e9; }),
              "training load 1000000000 is outside 0 \u2013 180000");
    EXPECT_EQ(with([](ActivityRow& r) { r.avg_hr = 900; }), "average heart rate 900 bpm is outside 0 \u2013 250 bpm");
    EXPECT_EQ(with([](ActivityRow& r) { r.max_hr = -1; }), "maximum heart rate \u22121 bpm is outside 0 \u2013 250 bpm");
    EXPECT_EQ(with([](ActivityRow& r) { r.calories = -5; }), "calories \u22125 is outside 0 \u2013 600000");
}

}  // namespace
}  // namespace paceloom::db
