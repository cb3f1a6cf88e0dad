/*
 * Checks the import of activity snapshots, one JSON object per line, from reading the file to the
 * rows in the database. Most tests feed text straight to import_jsonl on a new in-memory database
 * and compare the summary with what was stored. The failures fall into two kinds: a bad line is
 * counted and described while its neighbours are stored, but a database error fails the import as
 * a whole. The last test covers read_snapshot, which hands over the text of a file or an error
 * naming its path.
 */
#include <sys/stat.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "db/activities.h"
#include "files_import/snapshot_import.h"
#include "json/writer.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::db {
namespace {

using testing::must_exec;

// The extra text lands just before the closing brace, so it must bring its own leading comma. The
// id is not escaped.
std::string row(const std::string& id, const std::string& extra = "") {
    return fmt::format(R"({{"id":"{}","start_local":"2024-05-01T07:30:00","sport_type":"Run","name":"R"{}}})",
                       id, extra);
}

// Turns a failed import into an exception, which ends the test. Invalid lines do not get that far:
// they are part of a successful summary.
ImportSummary run(sqlite::Connection& conn, const std::string& text) {
    auto summary = import_jsonl(conn, text, files_import::kSnapshotSource);
    if (!summary.ok()) throw std::runtime_error(summary.error());
    return std::move(summary).value();
}

TEST(SnapshotImport, CountsRowsSkipsBlankLinesAndNumbersThemAll) {
    auto conn = testing::migrated_memory_db();
    const auto text = row("a") + "\n" + row("b") + "\r\n   \n" + row("c") + "\n{\n";
    EXPECT_EQ(json::dump(run(conn, text).to_json()),
              R"({"read":4,"inserted":3,"updated":0,"invalid":1,)"
              R"("errors":["line 5: parse error at line 1, column 2: syntax error while parsing object key - unexpected end of input; )"
              R"(expected string literal"],"total_in_db":3})");
}

// A line nested far too deeply is one invalid line like any other; the lines around it are stored.
TEST(SnapshotImport, ADeeplyNestedLineIsOneInvalidLine) {
    auto conn = testing::migrated_memory_db();
    // A hundred thousand levels against a limit of 512: the line must be turned away by its depth,
    // long before nesting could exhaust the stack of a recursive parser.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const auto summary = run(conn, row("a") + "\n" + deep + "\n" + row("b"));
    EXPECT_EQ(summary.read, 3);
    EXPECT_EQ(summary.inserted, 2);
    EXPECT_EQ(summary.invalid, 1);
    EXPECT_EQ(summary.errors, std::vector<std::string>{"line 2: the JSON is nested too deeply (more than 512 levels)"});
}

TEST(SnapshotImport, ALineWithAValueNoActivityHoldsIsOneInvalidLine) {
    auto conn = testing::migrated_memory_db();
    const auto summary =
        run(conn, row("a") + "\n" + row("b", R"(,"distance_m":-5)") + "\n" + row("c") + "\n" +
                      row("d", R"(,"calories":-5)") + "\n" + row("e", R"(,"relative_effort":1000000)") + "\n" +
                      row("f", R"(,"avg_hr":900)") + "\n" + row("g", R"(,"relative_effort":312,"avg_hr":151)"));
    EXPECT_EQ(summary.inserted, 3);
    // The texts use the typographic minus U+2212 and the en dash U+2013, not the ASCII hyphen, so
    // a comparison with typed text would fail.
    EXPECT_EQ(summary.errors, (std::vector<std::string>{
                                  "line 2: distance \u22125 m is outside 0 \u2013 10000000 m",
                                  "line 4: calories \u22125 is outside 0 \u2013 600000",
                                  "line 5: relative effort 1000000 is outside 0 \u2013 60000",
                                  "line 6: average heart rate 900 bpm is outside 0 \u2013 250 bpm",
                              }));
    EXPECT_EQ(count_activities(conn).value(), 3);
}

TEST(SnapshotImport, ALineWithoutAnIdIsOneInvalidLine) {
    auto conn = testing::migrated_memory_db();
    // An id made of spaces counts as none, just like an empty one.
    const auto summary = run(conn, row("") + "\n" + row("a") + "\n" + row("  "));
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(summary.errors, (std::vector<std::string>{"line 1: an activity needs an id", "line 3: an activity needs an id"}));
    EXPECT_EQ(count_activities(conn).value(), 1);
}

TEST(SnapshotImport, LineNumbersCountBlankLines) {
    auto conn = testing::migrated_memory_db();
    struct Case {
        std::string text;
        std::string first_error;
    };
    const Case cases[] = {
        {std::string("\n") + R"({"id":"x"})", "line 2: missing field `start_local`"},
        {std::string("\r\n\t\n") + row("a") + " trailing", "line 3: "},
        {row("a") + "\n\n\n[1]", "line 4: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto summary = run(conn, c.text);
        ASSERT_EQ(summary.errors.size(), 1u);
        EXPECT_TRUE(summary.errors[0].starts_with(c.first_error)) << summary.errors[0];
    }
}

TEST(SnapshotImport, KeepsOnlyTheFirstTenErrorTexts) {
    auto conn = testing::migrated_memory_db();
    std::string text;
    for (int i = 0; i < 15; ++i) text += "not json\n";
    // The cap applies to the texts alone: all fifteen lines are still counted as read and invalid.
    const auto summary = run(conn, text);
    EXPECT_EQ(summary.read, 15);
    EXPECT_EQ(summary.invalid, 15);
    ASSERT_EQ(summary.errors.size(), 10u);
    EXPECT_TRUE(summary.errors[9].starts_with("line 10: ")) << summary.errors[9];
}

TEST(SnapshotImport, StoresTheCallersSourceAndKeepsLoadAndZonesOfExistingRows) {
    auto conn = testing::migrated_memory_db();
    // This row already has a load of 50 and zones of its own, which the import below tries to
    // overwrite.
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source, training_load, "
                    "hr_zones_json) VALUES ('old', '2024-01-01T07:00:00', 'Run', 'Old', 'strava-export', 50, "
                    "'[1,2]')");
    // Both lines bring a load, zones and a source. None of these are taken: the source is the
    // caller's for both rows, the old row keeps its load and zones, and the new one has neither.
    // Tags are taken from the line.
    const auto text = row("old", R"(,"training_load":9,"hr_zones_s":[9],"source":"x")") + "\n" +
                      row("new", R"(,"source":"garmin","training_load":9,"hr_zones_s":[9],"tags":["a"])");
    const auto summary = run(conn, text);
    EXPECT_EQ(summary.inserted, 1);
    EXPECT_EQ(summary.updated, 1);
    const auto rows = list_activities(conn).value();
    ASSERT_EQ(rows.size(), 2u);
    // The rows are picked by id, so the test does not depend on the order of the list.
    const auto& updated = rows[0].id == "old" ? rows[0] : rows[1];
    const auto& inserted = rows[0].id == "old" ? rows[1] : rows[0];
    EXPECT_EQ(updated.source, "strava_mcp_snapshot");
    EXPECT_EQ(updated.training_load, 50);
    EXPECT_EQ(updated.hr_zones_s, (std::vector<double>{1, 2}));
    EXPECT_EQ(inserted.source, "strava_mcp_snapshot");
    EXPECT_EQ(inserted.training_load, std::nullopt);
    EXPECT_EQ(inserted.hr_zones_s, std::nullopt);
    EXPECT_EQ(inserted.tags, std::vector<std::string>{"a"});
}

TEST(SnapshotImport, EmptyTextAnswersTheCurrentTotal) {
    auto conn = testing::migrated_memory_db();
    must_exec(conn, "INSERT INTO activity (id, start_local, sport_type, name, source) VALUES "
                    "('a', '2024-01-01T07:00:00', 'Run', 'A', 'file')");
    // The total comes from the database, not from the lines read, so the row put in beforehand is
    // counted.
    EXPECT_EQ(json::dump(run(conn, "").to_json()),
              R"({"read":0,"inserted":0,"updated":0,"invalid":0,"errors":[],"total_in_db":1})");
}

TEST(SnapshotImport, DatabaseFailureRollsEverythingBack) {
    auto conn = testing::migrated_memory_db();
    // The trigger lets a and b in and fails at c. That no row is left afterwards shows that the
    // lines share one transaction.
    must_exec(conn, "CREATE TEMP TRIGGER refuse BEFORE INSERT ON activity WHEN NEW.id = 'c' "
                    "BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    // Calls the import directly, since run would throw on the error that is expected here.
    auto summary = import_jsonl(conn, row("a") + "\n" + row("b") + "\n" + row("c"), "strava_mcp_snapshot");
    ASSERT_FALSE(summary.ok());
    EXPECT_EQ(summary.error(), "disk says no");
    EXPECT_EQ(count_activities(conn).value(), 0);
}

TEST(SnapshotFile, ReadErrorsNameThePath) {
    testing::TempDir dir;
    // A lone 0xE9 starts a three-byte sequence in UTF-8, and nothing follows it.
    testing::write_bytes(dir / "latin1.jsonl", "Caf\xE9");
    testing::write_bytes(dir / "ok.jsonl", "{}\n");
    struct Case {
        std::string path;
        std::string error;
    };
    // The table holds paths and texts, so it may name files that are made further down. They have
    // to exist before the loop starts.
    const Case cases[] = {
        {(dir / "missing.jsonl").string(),
         "Cannot read " + (dir / "missing.jsonl").string() + ": No such file or directory (os error 2)"},
        {(dir / "latin1.jsonl").string(),
         "Cannot read " + (dir / "latin1.jsonl").string() + ": stream did not contain valid UTF-8"},
        {dir.path().string(), "Cannot read " + dir.path().string() + ": Is a directory (os error 21)"},
        // Refused by its size, before anything is read.
        {(dir / "huge.jsonl").string(),
         "Cannot read " + (dir / "huge.jsonl").string() + ": the file is larger than 512 MB"},
        {(dir / "pipe.jsonl").string(), "Cannot read " + (dir / "pipe.jsonl").string() + ": not a regular file"},
    };
    testing::write_bytes(dir / "huge.jsonl", "");
    // Stretches the empty file to 6442450944 bytes, far above the limit, without writing them. The
    // wide type is needed because 6 << 30 does not fit a 32-bit int.
    std::filesystem::resize_file(dir / "huge.jsonl", std::uintmax_t{6} << 30);
    // Opening a pipe for reading in the ordinary way waits until someone opens it for writing,
    // which nobody does here. The reader has to refuse it without waiting, or the test would hang.
    ASSERT_EQ(mkfifo((dir / "pipe.jsonl").c_str(), 0600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto text = files_import::read_snapshot(c.path);
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error(), c.error);
    }
    // The text comes back unparsed: {} lacks the fields of an activity, which is for import_jsonl
    // to judge.
    EXPECT_EQ(files_import::read_snapshot((dir / "ok.jsonl").string()).value(), "{}\n");
}

}  // namespace
}  // namespace paceloom::db
