// The activity import's and the share files' commands through the real command table: argument decoding,
// locks, and answers as the page receives them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "files_import/activity_files.h"
#include "json/writer.h"
#include "lib/harness.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace paceloom::lib {
namespace {

namespace fs = std::filesystem;
using paceloom::testing::fit_bytes;
using paceloom::testing::gzip;
using paceloom::testing::write_bytes;

// The doubled braces are fmt's escape for literal ones. The id and start are pasted in as they
// are, so they must not hold characters that JSON would need escaped.
std::string row_json(const std::string& id, const std::string& start, double distance) {
    return fmt::format(R"({{"id":"{}","start_local":"{}","sport_type":"Run","name":"Run","distance_m":{},)"
                       R"("source":"strava-export"}})",
                       id, start, distance);
}

// Joins the started app, whose commands the tests call through run, with a temporary directory.
// GoogleTest builds a new fixture object for each test, so no test sees another's files.
class ImportCommands : public testing::StartedApp {
protected:
    paceloom::testing::TempDir files;

    // Gives the path as a JSON string with its quotes and escapes, ready to be pasted into a
    // request body.
    std::string quoted(const fs::path& path) { return json::dump(path.string()); }
};

TEST_F(ImportCommands, ExportIsIndexedImportedAndItsFilesReadBackById) {
    const auto zip = files / "export.zip";
    // Everything sits one folder down, under export/. The index still has to find the table there,
    // and it lists the files by their full entry names, which the later calls pass back unchanged.
    paceloom::testing::write_zip(zip, {{"export/activities.csv", "id\n1\n2\n"},
                                       {"export/activities/1.fit.gz", gzip(fit_bytes(1)), false},
                                       {"export/activities/2.tcx", "<tcx/>"}});
    EXPECT_EQ(run("read_strava_export", "{\"path\":" + quoted(zip) + "}"),
              Answer::json(R"({"csv":"id\n1\n2\n","files":["export/activities/1.fit.gz","export/activities/2.tcx"]})"));
    // The entry is stored gzipped but the answer is the unpacked FIT content.
    EXPECT_EQ(run("read_import_file", "{\"archive\":" + quoted(zip) + R"(,"entry":"export/activities/1.fit.gz"})"),
              Answer::bytes(fit_bytes(1)));

    // The two items come in different shapes: an object with row and file, and a two-element array
    // in the same order. Both must decode to the same kind of item.
    const std::string items = "[{\"row\":" + row_json("strava:1", "2024-05-01T07:30:00", 10000) +
                              R"(,"file":"export/activities/1.fit.gz"},[)" +
                              row_json("strava:2", "2024-05-02T07:30:00", 5000) + R"(,"export/activities/2.tcx"]])";
    const std::string body = "{\"archive\":" + quoted(zip) + ",\"items\":" + items + "}";
    EXPECT_EQ(run("import_activity_items", body),
              Answer::json(R"({"read":2,"inserted":2,"updated":0,"duplicates":0,"files":2,"errors":[],"totalInDb":2})"));
    // The same body a second time finds both ids in the database, so the rows count as updated,
    // the files are counted again and the total stays at two.
    EXPECT_EQ(run("import_activity_items", body),
              Answer::json(R"({"read":2,"inserted":0,"updated":2,"duplicates":0,"files":2,"errors":[],"totalInDb":2})"));

    // The order of the ids is not fixed, so either one passes.
    const Answer ids = run("list_activity_file_ids");
    EXPECT_TRUE(ids == Answer::json(R"(["strava:1","strava:2"])") || ids == Answer::json(R"(["strava:2","strava:1"])"))
        << ids.body;
    EXPECT_EQ(run("read_activity_file", R"({"id":"strava:1"})"), Answer::bytes(fit_bytes(1)));
    EXPECT_EQ(run("read_activity_file", R"({"id":"strava:2"})"), Answer::bytes("<tcx/>"));
    EXPECT_EQ(run("read_activity_file", R"({"id":"strava:3"})"), Answer::error("No file for strava:3 yet"));
}

TEST_F(ImportCommands, ErrorsAreAnsweredAsTexts) {
    write_bytes(files / "plain.fit", fit_bytes());
    struct Case {
        std::string command;
        std::string body;
        std::string error;
    };
    // A null archive and a left-out one differ: null is a valid value, while a body without the
    // key fails at argument decoding. Decoding errors name the command and the argument, whereas
    // errors from the work itself are passed on as plain texts.
    const Case cases[] = {
        {"read_strava_export", R"({"path":"/no/such/export"})", "Pick the Strava export zip or its unzipped folder."},
        {"read_import_file", R"({"archive":null,"entry":"notes.txt"})", "notes.txt: not a FIT, GPX or TCX file"},
        {"read_import_file", "{\"archive\":" + quoted(files.path()) + R"(,"entry":"../x.fit"})", "../x.fit is missing"},
        {"import_strava_snapshot", R"({"path":"/no/such.jsonl"})",
         "Cannot read /no/such.jsonl: No such file or directory (os error 2)"},
        {"read_share_file", R"({"path":"/tmp/plan.json"})", "Only .paceloom files can be shared."},
        {"import_activity_items", R"({"archive":null,"items":[{"file":"a.fit"}]})",
         "invalid argument `items` of command import_activity_items: missing field `row`"},
        {"read_import_file", R"({"entry":"a.fit"})", "command read_import_file is missing its argument `archive`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + c.body);
        EXPECT_EQ(run(c.command, c.body), Answer::error(c.error));
    }
    // With a null archive the entry is itself the path of a file on disk.
    EXPECT_EQ(run("read_import_file", "{\"archive\":null,\"entry\":" + quoted(files / "plain.fit") + "}"),
              Answer::bytes(fit_bytes()));
}

// Reading an entry by name would find the first of two alike: every command that reads a zip export refuses
// such an archive the same way, and the import stores no row of it.
TEST_F(ImportCommands, AZipThatNamesTwoEntriesAlikeIsRefusedByEveryReader) {
    const auto zip = files / "twice.zip";
    write_bytes(zip, paceloom::testing::raw_zip({{"activities.csv", "id\n1\n"},
                                                 {"activities/1.fit", fit_bytes(1)},
                                                 {"activities/1.fit", fit_bytes(2)}}));
    const auto refused = Answer::error("This zip holds two entries named activities/1.fit.");
    EXPECT_EQ(run("read_strava_export", "{\"path\":" + quoted(zip) + "}"), refused);
    EXPECT_EQ(run("read_import_file", "{\"archive\":" + quoted(zip) + R"(,"entry":"activities/1.fit"})"), refused);
    const std::string items = "[{\"row\":" + row_json("strava:1", "2024-05-01T07:30:00", 10000) +
                              R"(,"file":"activities/1.fit"}])";
    EXPECT_EQ(run("import_activity_items", "{\"archive\":" + quoted(zip) + ",\"items\":" + items + "}"), refused);
    // The refusal comes before any row is written, so the list is still empty although the item's
    // row was valid by itself.
    EXPECT_EQ(run("list_activities"), Answer::json("[]"));
}

TEST_F(ImportCommands, SnapshotImportAnswersItsSummary) {
    const auto path = files / "snapshot.jsonl";
    write_bytes(path, row_json("strava:9", "2024-05-01T07:30:00", 1000) + "\n\n{\n");
    EXPECT_EQ(run("import_strava_snapshot", "{\"path\":" + quoted(path) + "}"),
              Answer::json(R"({"read":2,"inserted":1,"updated":0,"invalid":1,"errors":["line 3: parse error at )"
                           R"(line 1, column 2: syntax error while parsing object key - unexpected end of input; )"
                           R"(expected string literal"],"total_in_db":1})"));
}

TEST_F(ImportCommands, ShareFilesRoundTrip) {
    const auto path = files / "coach.paceloom";
    // The contents travel as a JSON string that happens to hold JSON. Reading must give back that
    // string, not the object inside it, and a successful write answers null.
    EXPECT_EQ(run("write_share_file", "{\"path\":" + quoted(path) + R"(,"contents":"{\"v\":1}"})"),
              Answer::json("null"));
    EXPECT_EQ(run("read_share_file", "{\"path\":" + quoted(path) + "}"), Answer::json(R"("{\"v\":1}")"));
}

}  // namespace
}  // namespace paceloom::lib
