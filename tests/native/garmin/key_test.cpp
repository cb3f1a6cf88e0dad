// The key file: lookup with the legacy import, whole writes with mode 0600, removal, the set-key check
// against a fake Garmin, and the status record.
#include "garmin/key.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fake_garmin.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::garmin {
namespace {

namespace fs = std::filesystem;
using testing::FakeAnswer;
using testing::FakeGarmin;
using testing::TempDir;

// Follows a Garmin key through its file: save_key writes it trimmed into the data directory,
// load_key reads it there or else imports it from the legacy file under home, and clear_key
// removes it. set_key asks the server first and saves only an accepted key, while make_status and
// status_json turn a found key and the settings into the page's record. The file tests work inside
// a temporary tree of their own. Steps within a test build on the files earlier steps left, so
// their order matters.
void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The mask strips the file type bits: a regular file's 0100600 becomes 0600. A missing file leaves
// the zeroed struct and yields 0, which fails a comparison with 0600. stat follows links, so the
// mode reported for a link is its target's.
unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777u;
}

// Each path is built from members declared above it, so the order of declaration must stay.
// Nothing below the root is created here, which lets tests start with missing directories.
struct KeyDirs {
    TempDir root;
    fs::path data = root / "data";
    fs::path home = root / "home";
    fs::path legacy = home / ".config" / "paceloom" / "garmin_token";
    fs::path key_file = data / "garmin_key";
};

TEST(GarminKey, LookupAndLegacyImport) {
    KeyDirs dirs;
    EXPECT_FALSE(load_key(dirs.data, dirs.home));
    // No home directory at all is a valid input and simply means there is no legacy file to look
    // for.
    EXPECT_FALSE(load_key(dirs.data, std::nullopt));

    // A key file holding only whitespace counts as no key, so the lookup goes on to the legacy
    // file.
    write_file(dirs.key_file, " \n\t");
    write_file(dirs.legacy, "\n legacy-key \n");
    auto found = load_key(dirs.data, dirs.home);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, "legacy-key");
    EXPECT_EQ(found->source, "imported from ~/.config/paceloom");
    EXPECT_EQ(testing::read_text_file(dirs.key_file), "legacy-key");
    // The first lookup wrote a copy into the data directory, so the second finds that one and
    // reports a different source.
    EXPECT_EQ(load_key(dirs.data, dirs.home)->source, "settings");
    // The import copies and does not move: the legacy file stays, and after clear_key the next
    // lookup imports it again.
    EXPECT_TRUE(fs::exists(dirs.legacy));

    ASSERT_TRUE(clear_key(dirs.data).ok());
    EXPECT_TRUE(clear_key(dirs.data).ok());  // nothing to remove is no error
    EXPECT_EQ(load_key(dirs.data, dirs.home)->source, "imported from ~/.config/paceloom");

    write_file(dirs.key_file, "ke\xC3y");  // not UTF-8: no key there
    // The byte C3 opens a two-byte UTF-8 sequence that "y" cannot complete. Home is left out so
    // that the legacy key cannot stand in for the unreadable one.
    EXPECT_EQ(load_key(dirs.data, std::nullopt), std::nullopt);
}

TEST(GarminKey, LegacyKeyStillReportedWhenItCannotBeCopied) {
    KeyDirs dirs;
    write_file(dirs.legacy, "legacy-key");
    write_file(dirs.root / "file", "x");
    auto found = load_key(dirs.root / "file" / "data", dirs.home);  // a file blocks the directory
    // A failed copy does not fail the lookup; the key is still returned with its legacy source.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, "legacy-key");
    EXPECT_EQ(found->source, "imported from ~/.config/paceloom");
}

// Only a regular file of at most 4 KiB is a key file: a FIFO (which would block the lookup), a device
// and a huge file hold no key, and a FIFO in the key file's place does not block saving the legacy key.
TEST(GarminKey, OnlySmallRegularFilesHoldAKey) {
    KeyDirs dirs;
    fs::create_directories(dirs.data);
    fs::create_directories(dirs.legacy.parent_path());
    ASSERT_EQ(mkfifo(dirs.key_file.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dirs.legacy.c_str(), 0600), 0);
    EXPECT_EQ(load_key(dirs.data, dirs.home), std::nullopt);

    fs::remove(dirs.legacy);
    // The link leads to a device whose data never ends, so the file type must be judged on the
    // target before anything is read to its end.
    fs::create_symlink("/dev/zero", dirs.legacy);
    EXPECT_EQ(load_key(dirs.data, dirs.home), std::nullopt);

    fs::remove(dirs.legacy);
    write_file(dirs.legacy, "");
    // This makes 8 GiB without writing that much data. The wide type is needed because 8 << 30
    // does not fit a 32-bit int.
    fs::resize_file(dirs.legacy, std::uintmax_t{8} << 30);
    EXPECT_EQ(load_key(dirs.data, dirs.home), std::nullopt);

    // 4096 bytes is the largest size accepted; one byte more, below, holds no key.
    write_file(dirs.legacy, std::string(4096, 'k'));
    const auto found = load_key(dirs.data, dirs.home);  // the copy into the FIFO fails at once
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key, std::string(4096, 'k'));
    write_file(dirs.legacy, std::string(4097, 'k'));
    EXPECT_EQ(load_key(dirs.data, dirs.home), std::nullopt);
    // The FIFO is still in the key file's place. A link there would be replaced, but here the save
    // reports failure.
    EXPECT_FALSE(save_key(dirs.data, "k").ok());
}

TEST(GarminKey, SaveWritesTrimmedKeyWithOwnerOnlyMode) {
    KeyDirs dirs;
    // The data directory does not exist yet, so saving has to create it.
    ASSERT_TRUE(save_key(dirs.data, "  my-key\n").ok());
    EXPECT_EQ(testing::read_text_file(dirs.key_file), "my-key");
    EXPECT_EQ(mode_of(dirs.key_file), 0600u);

    // Widening the mode to 0644 shows that a later save restores 0600 and does not inherit the old
    // file's permissions.
    fs::permissions(dirs.key_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::others_read);
    ASSERT_TRUE(save_key(dirs.data, "second").ok());
    EXPECT_EQ(testing::read_text_file(dirs.key_file), "second");
    EXPECT_EQ(mode_of(dirs.key_file), 0600u);

    write_file(dirs.root / "blocker", "x");
    auto failed = save_key(dirs.root / "blocker" / "data", "k");
    ASSERT_FALSE(failed.ok());
    // Only the part carrying the system's error number is checked, as the rest of the message can
    // differ between platforms.
    EXPECT_NE(failed.error().find("(os error "), std::string::npos) << failed.error();
}

// A link in the key file's place is replaced by the key file itself: the file it leads to is never written,
// however the key gets there (a save, the legacy import), and no temporary file stays behind.
TEST(GarminKey, AKeyIsNeverWrittenThroughALink) {
    // dangling leaves the link's target uncreated, and legacy brings the key in through load_key
    // instead of save_key.
    struct Case {
        const char* what;
        bool dangling;
        bool legacy;
    };
    for (const Case c : {Case{"save over a link to a file", false, false},
                         Case{"save over a dangling link", true, false},
                         Case{"legacy import over a link", false, true}}) {
        SCOPED_TRACE(c.what);
        KeyDirs dirs;
        const auto victim = dirs.root / "victim.txt";
        if (!c.dangling) write_file(victim, "do not touch");
        fs::create_directories(dirs.data);
        fs::create_symlink(victim, dirs.key_file);
        if (c.legacy) {
            write_file(dirs.legacy, "legacy-key");
            // The link's target holds text that would pass as a key. The import happens only
            // because the lookup does not accept a key through a link in this place.
            ASSERT_TRUE(load_key(dirs.data, dirs.home));
        } else {
            ASSERT_TRUE(save_key(dirs.data, " new-key ").ok());
        }
        // This comes first because reading the file and taking its mode both follow links and
        // could pass on the target's account.
        EXPECT_FALSE(fs::is_symlink(dirs.key_file));
        EXPECT_EQ(testing::read_text_file(dirs.key_file), c.legacy ? "legacy-key" : "new-key");
        EXPECT_EQ(mode_of(dirs.key_file), 0600u);
        if (c.dangling) {
            EXPECT_FALSE(fs::exists(victim));
        } else {
            EXPECT_EQ(testing::read_text_file(victim), "do not touch");
        }
        // The key file must be the directory's single entry; a leftover temporary file would make
        // the count 2.
        EXPECT_EQ(std::distance(fs::directory_iterator(dirs.data), fs::directory_iterator()), 1);
    }
}

TEST(GarminKey, SetKeyChecksWithGarminFirst) {
    KeyDirs dirs;
    FakeGarmin server;
    // A key that is blank after trimming is refused before any request goes out.
    EXPECT_EQ(set_key(dirs.data, " \n ", server.origin()).error(),
              "Paste your Garmin personal API key first.");
    EXPECT_TRUE(server.requests().empty());

    ASSERT_TRUE(set_key(dirs.data, "  good-key \n", server.origin()).ok());
    EXPECT_EQ(server.requests().at(0).header("Authorization"), "ApiKey good-key");
    EXPECT_EQ(testing::read_text_file(dirs.key_file), "good-key");
    EXPECT_EQ(mode_of(dirs.key_file), 0600u);

    // Setting the route again replaces its answer, so the same server now refuses keys. The key
    // saved before must survive the refusal.
    server.route("POST", testing::kTokenPath, FakeAnswer{401, ""});
    auto refused = set_key(dirs.data, "bad-key", server.origin());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().starts_with("Garmin refused the key"));
    EXPECT_EQ(testing::read_text_file(dirs.key_file), "good-key");

    // Trimming does not remove a line break inside the key, and such a key cannot go into a
    // header. The unchanged request count shows that it is turned down locally.
    const auto sent = server.requests().size();
    EXPECT_EQ(set_key(dirs.data, "two\nlines", server.origin()).error(),
              "The Garmin key holds characters that cannot be sent");
    EXPECT_EQ(server.requests().size(), sent);
    EXPECT_EQ(testing::read_text_file(dirs.key_file), "good-key");
}

TEST(GarminKey, Status) {
    struct Case {
        const char* name;
        std::optional<FoundKey> key;
        db::Settings settings;
        const char* json;
    };
    // Only the exact text "0" switches syncing on start off; "false", an empty value and a missing
    // setting leave it on. For the last sync, a missing setting becomes null while an empty one
    // stays an empty string.
    const Case cases[] = {
        {"nothing",
         std::nullopt,
         {},
         R"({"hasKey":false,"keySource":null,"lastSync":null,"syncOnStart":true})"},
        {"saved key, off",
         FoundKey{"k", "settings"},
         {{"garmin_sync_on_start", "0"}, {"garmin_last_sync", "2024-03-01"}},
         R"({"hasKey":true,"keySource":"settings","lastSync":"2024-03-01","syncOnStart":false})"},
        {"false text is on",
         std::nullopt,
         {{"garmin_sync_on_start", "false"}},
         R"({"hasKey":false,"keySource":null,"lastSync":null,"syncOnStart":true})"},
        {"empty is on",
         std::nullopt,
         {{"garmin_sync_on_start", ""}, {"garmin_last_sync", ""}},
         R"({"hasKey":false,"keySource":null,"lastSync":"","syncOnStart":true})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto status = make_status(c.key, c.settings);
        EXPECT_EQ(status_json(status), c.json);
        // The status may say where the key came from but must not contain the key. The search
        // includes the quotes so that field names such as "keySource" do not match.
        EXPECT_EQ(status_json(status).find("\"k\""), std::string::npos);
    }
}

}  // namespace
}  // namespace paceloom::garmin
