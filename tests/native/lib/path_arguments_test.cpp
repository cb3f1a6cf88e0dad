// Every command that takes a path or a file name refuses one holding a control character before anything
// else: a NUL ends the name at the system call, after the checks had looked at the whole text, so
// "target.txt\0.paceloom" would pass the extension rule and then open target.txt.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/regular_file.h"
#include "harness.h"
#include "json/writer.h"
#include "support/archive_builder.h"
#include "support/test_db.h"

namespace paceloom::lib {
namespace {

namespace fs = std::filesystem;
using testing::StartedApp;
using ::paceloom::testing::fit_bytes;
using ::paceloom::testing::read_text_file;
using ::paceloom::testing::write_bytes;

// One well-formed row serves both as the snapshot line and as the "row" of the import items, so in
// those cases the path is what is left to refuse.
const std::string kRow =
    R"({"id":"strava:1","start_local":"2024-05-01T07:30:00","sport_type":"Run","name":"R","source":"strava-export"})";

// Every file below `dir`, with its content: what must be the same after the refused calls.
std::vector<std::pair<std::string, std::string>> snapshot_of(const fs::path& dir) {
    // Each entry pairs a full path with its content, so a renamed, added, removed or rewritten
    // file makes two snapshots differ.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // A folder has no content to read, but it is listed with a fixed mark so that a folder
        // made by a refused call would show as well.
        if (entry.is_regular_file()) files.emplace_back(entry.path().string(), read_text_file(entry.path()));
        else files.emplace_back(entry.path().string(), "(folder)");
    }
    // The directory iterator promises no order, so without the sort two snapshots of the same tree
    // could compare unequal.
    std::sort(files.begin(), files.end());
    return files;
}

// Gives `value` as a JSON string, quotes included. The control characters travel as escapes, so
// the body stays valid JSON and it is the decoded path that gets refused, not the syntax.
std::string text(const std::string& value) {
    std::string out;
    json::append_string(out, value);
    return out;
}

TEST_F(StartedApp, PathArgumentsWithControlCharactersAreRefusedBeforeAnything) {
    ::paceloom::testing::TempDir files;
    // The files are real on purpose: cut at its NUL, "target.txt\0.paceloom" would lead to this
    // one, and a write would turn "original" into "overwritten".
    write_bytes(files / "target.txt", "original");
    fs::create_directories(files / "export" / "activities");
    write_bytes(files / "export" / "activities.csv", "Activity ID,Filename\n1,activities/1.fit\n");
    write_bytes(files / "export" / "activities" / "1.fit", fit_bytes(1));
    write_bytes(files / "snap.jsonl", kRow + "\n");
    // Taken once the set-up is complete and before the first call, so any difference later comes
    // from a command.
    const auto before = snapshot_of(files.path());

    const std::string dir = files.path().string();
    // The length is given because the constructor from a plain literal stops at the first NUL and
    // would yield an empty string.
    const std::string nul("\0", 1);
    const std::string refused(kControlCharacterInPath);
    struct Case {
        const char* command;
        std::string body;
        std::string error;
    };
    // The bad character sits in each place a path can come from: the path itself, the archive, an
    // entry with and without an archive, and the file of an import item. The activity id is
    // refused too, with a text of its own.
    const Case cases[] = {
        {"read_share_file", R"({"path":)" + text(dir + "/target.txt" + nul + ".paceloom") + "}", refused},
        {"write_share_file",
         R"({"path":)" + text(dir + "/target.txt" + nul + ".paceloom") + R"(,"contents":"overwritten"})", refused},
        {"write_share_file", R"({"path":)" + text(dir + "/new\n.paceloom") + R"(,"contents":"{}"})", refused},
        {"read_strava_export", R"({"path":)" + text(dir + "/export" + nul + ".zip") + "}", refused},
        {"read_import_file", R"({"archive":null,"entry":)" + text(dir + "/target.txt" + nul + ".fit") + "}",
         refused},
        {"read_import_file",
         R"({"archive":)" + text(dir + "/export" + nul + "x") + R"(,"entry":"activities/1.fit"})", refused},
        {"read_import_file", R"({"archive":)" + text(dir + "/export") + R"(,"entry":)" +
                                 text("activities/1.fit" + nul + ".gz") + "}",
         refused},
        {"import_activity_items",
         R"({"archive":null,"items":[{"row":)" + kRow + R"(,"file":)" + text(dir + "/target.txt" + nul + ".fit") +
             "}]}",
         refused},
        {"import_activity_items",
         R"({"archive":)" + text(dir + "/export" + nul + "x") + R"(,"items":[{"row":)" + kRow +
             R"(,"file":"activities/1.fit"}]})",
         refused},
        {"import_strava_snapshot", R"({"path":)" + text(dir + "/snap.jsonl" + nul + ".txt") + "}", refused},
        {"read_activity_file", R"({"id":)" + text("garmin:1" + nul) + "}",
         "An activity id may not hold control characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.body);
        EXPECT_EQ(run(c.command, c.body), Answer::error(c.error));
    }

    // Every control character counts, not only NUL: ASCII's, DEL and those of Latin-1 (U+0085 here).
    for (const std::string control : {"\x01", "\x1b", "\t", "\x7f", "\xc2\x85"}) {
        // The last of these is two bytes in UTF-8, C2 85, so a check that looked only for single
        // bytes below 0x20 and for 0x7F would let it through.
        SCOPED_TRACE(text(control));
        EXPECT_EQ(run("read_share_file", R"({"path":)" + text(dir + "/target" + control + ".paceloom") + "}"),
                  Answer::error(refused));
    }

    // Covers the writes: target.txt still reads "original", and no file with a line break in its
    // name has appeared.
    EXPECT_EQ(snapshot_of(files.path()), before);
    EXPECT_EQ(run("list_activities"), Answer::json("[]"));
    // The import cases carry a usable row, so a folder here would mean that an import had begun
    // storing files before it looked at the path.
    EXPECT_FALSE(fs::exists(app.state()->data_dir / "activity-files"));
}

}  // namespace
}  // namespace paceloom::lib
