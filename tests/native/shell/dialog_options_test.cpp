// The dialog services' arguments and answers, and filters that ignore letter case. GTK's filter objects
// need no display.
#include <gtk/gtk.h>

#include <string>

#include <gtest/gtest.h>

#include "json/writer.h"
#include "shell/dialog_options.h"
#include "shell/file_dialogs.h"
#include "shell/gobject_ptr.h"

namespace paceloom::shell {
namespace {

// Uses EXPECT because ASSERT returns without a value, which doesn't compile in a function that
// returns Json. Text that can't be parsed is reported here, and the calling test goes on with a
// default value.
json::Json parse(const char* text) {
    auto parsed = json::parse(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    return parsed.ok() ? parsed.value() : json::Json();
}

// Keys that are left out fall back to defaults: the empty object gives an empty title and no
// filters, and a call that sets only directory leaves multiple false.
TEST(DialogOptions, ReadsTheCallsOfTheImportAndShareCards) {
    auto files = read_open_options(parse(
        R"({"title":"Activity files","multiple":true,"filters":[{"name":"Activity files","extensions":["fit","gpx","tcx","gz"]}]})"));
    ASSERT_TRUE(files.ok()) << files.error();
    EXPECT_EQ(files.value().title, "Activity files");
    EXPECT_TRUE(files.value().multiple);
    EXPECT_FALSE(files.value().directory);
    ASSERT_EQ(files.value().filters.size(), 1u);
    EXPECT_EQ(files.value().filters[0].extensions, (std::vector<std::string>{"fit", "gpx", "tcx", "gz"}));

    auto folder = read_open_options(parse(R"({"title":"The unzipped Strava export folder","directory":true})"));
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_TRUE(folder.value().directory);
    EXPECT_FALSE(folder.value().multiple);

    auto save = read_save_options(parse(
        R"({"title":"Save the plan file","defaultPath":"My plan.paceloom","filters":[{"name":"Paceloom plan","extensions":["paceloom"]}]})"));
    ASSERT_TRUE(save.ok()) << save.error();
    EXPECT_EQ(save.value().default_path, "My plan.paceloom");
    EXPECT_FALSE(save.value().multiple);

    auto empty = read_open_options(json::Json::object());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value().title, "");
    EXPECT_TRUE(empty.value().filters.empty());

    auto message = read_message_options(parse(R"({"message":"Saved.","kind":"warning"})"));
    ASSERT_TRUE(message.ok()) << message.error();
    EXPECT_EQ(message.value().kind, MessageKind::Warning);
}

// A value of the wrong type is an error and isn't converted, so the text yes doesn't count as
// true. A filter needs both a name and at least one extension.
TEST(DialogOptions, RefusesIllTypedArguments) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"title":3})", "invalid type: integer, expected a string"},
        {R"({"multiple":"yes"})", "invalid type: string, expected a boolean"},
        {R"({"filters":{"name":"x"}})", "invalid type: map, expected a sequence"},
        {R"({"filters":[{"name":"x","extensions":[]}]})", "a file filter names no extension"},
        {R"({"filters":[{"extensions":["fit"]}]})", "missing field `name`"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto options = read_open_options(parse(c.text));
        ASSERT_FALSE(options.ok());
        EXPECT_EQ(options.error(), c.error);
    }
    // Unlike the open options, which accept an empty object, a message call must carry its
    // message.
    EXPECT_FALSE(read_message_options(json::Json::object()).ok());
    EXPECT_EQ(read_message_options(parse(R"({"message":"x","kind":"question"})")).error(),
              "the message kind is not info, warning or error");
}

// The second argument picks the shape: false gives the bare path, true gives a list even for a
// single path. No choice gives null in both shapes, so the receiver doesn't get an empty list.
TEST(DialogOptions, AnswersNullOnePathOrTheList) {
    EXPECT_EQ(json::dump(dialog_answer({}, false)), "null");
    EXPECT_EQ(json::dump(dialog_answer({}, true)), "null");
    EXPECT_EQ(json::dump(dialog_answer({"/a/run.FIT"}, false)), R"("/a/run.FIT")");
    EXPECT_EQ(json::dump(dialog_answer({"/a/run.FIT"}, true)), R"(["/a/run.FIT"])");
    EXPECT_EQ(json::dump(dialog_answer({"/a", "/b"}, true)), R"(["/a","/b"])");
}

// The extension is added and doesn't replace another, so spring.v2 becomes spring.v2.paceloom. A
// name that already ends in it, in any letter case, is kept. Only the last path component counts,
// so the folder my.paceloom.d makes no difference, and a file called just paceloom has no dot and
// is completed too.
TEST(DialogOptions, CompletesATypedSaveNameWithTheFilterExtension) {
    const std::vector<FileFilter> plan = {{"Paceloom plan", {"paceloom"}}};
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/home/me/plan", "/home/me/plan.paceloom"},
        {"/home/me/plan.paceloom", "/home/me/plan.paceloom"},
        {"/home/me/plan.PACELOOM", "/home/me/plan.PACELOOM"},
        {"/home/me/my.paceloom.d/plan", "/home/me/my.paceloom.d/plan.paceloom"},
        {"/home/me/spring.v2", "/home/me/spring.v2.paceloom"},
        {"/home/me/paceloom", "/home/me/paceloom.paceloom"},
    };
    for (const auto& c : cases) EXPECT_EQ(with_filter_extension(c.chosen, plan), c.written) << c.chosen;
    EXPECT_EQ(with_filter_extension("/home/me/notes", {}), "/home/me/notes");
}

TEST(FileFilter, MatchesExtensionsInAnyLetterCase) {
    EXPECT_EQ(extension_pattern("fit"), "*.[fF][iI][tT]");
    // Glob signs become sets of one character, so they match only themselves. In the last set the
    // closing bracket stands first, where a glob takes it literally.
    EXPECT_EQ(extension_pattern("a*?[]"), "*.[aA][*][?][[][]]");
    GObjectPtr<GtkFileFilter> filter(file_filter({"Activity files", {"fit", "gpx", "gz"}}));
    // A new GtkFileFilter starts with a floating reference; sinking it makes this an ordinary one,
    // held here while the filter is in use.
    g_object_ref_sink(filter.get());
    const struct {
        const char* name;
        bool shown;
    } cases[] = {
        {"run.fit", true}, {"RUN.FIT", true},  {"Run.Fit", true},      {"ride.GPX", true},
        {"a.fit.gz", true}, {"a.FIT.GZ", true}, {"notes.txt", false},   {"fit", false},
        {"run.fitx", false}, {"run.paceloom", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GtkFileFilterInfo info{};
        // contains tells GTK which fields of info are filled in. The filter is asked by display
        // name alone, so the others can stay zero.
        info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
        info.display_name = c.name;
        EXPECT_EQ(gtk_file_filter_filter(filter.get(), &info) != FALSE, c.shown);
    }
}

}  // namespace
}  // namespace paceloom::shell
