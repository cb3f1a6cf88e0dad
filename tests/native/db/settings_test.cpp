/*
 * Checks the table of settings: single writes, writes of several keys that must succeed or fail
 * together, and the parsing of one entry from JSON. The database tests mostly compare the whole
 * map, so a lost or left-over key shows as well as a wrong value. Tests of joint writes start from
 * an old reference of two keys, which makes a half-done write visible as a mix of old and new.
 */
#include <gtest/gtest.h>

#include <vector>

#include "db/schema.h"
#include "db/settings.h"
#include "support/test_db.h"

namespace paceloom::db {
namespace {

TEST(Settings, WritesAndReadsTheMap) {
    auto conn = testing::migrated_memory_db();
    EXPECT_TRUE(get_settings(conn).value().empty());

    ASSERT_TRUE(set_setting(conn, "theme", "dark").ok());
    // A second write to a key replaces its value. The empty text below is stored as a value and
    // does not remove the key.
    ASSERT_TRUE(set_setting(conn, "theme", "light").ok());
    ASSERT_TRUE(set_setting(conn, "note", "").ok());
    ASSERT_TRUE(set_setting(conn, "hidden_kinds", "[\"gym\"]").ok());

    const Settings expected = {{"theme", "light"}, {"note", ""}, {"hidden_kinds", "[\"gym\"]"}};
    EXPECT_EQ(get_settings(conn).value(), expected);

    ASSERT_TRUE(reset_all(conn).ok());
    EXPECT_TRUE(get_settings(conn).value().empty());
}

TEST(Settings, ABlobValueFailsTheWholeRead) {
    auto conn = testing::migrated_memory_db();
    // A TEXT column keeps a blob as a blob, so reading it as text fails. The good row beside it
    // shows that no partial map is returned.
    testing::must_exec(conn, "INSERT INTO setting VALUES ('ok', 'x'), ('bad', x'00ff')");
    auto settings = get_settings(conn);
    ASSERT_FALSE(settings.ok());
    EXPECT_EQ(settings.error(), "Invalid column type Blob at index: 1, name: value");
}

// A reference result is three keys: a new distance stored beside an old time would be a wrong fitness figure.
const std::vector<SettingEntry> kReference = {
    {"ref_distance", "10K"}, {"ref_time_s", "2520"}, {"bad", "x"}, {"ref_date", "2026-02-01"}};

sqlite::Connection with_old_reference() {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn, "INSERT INTO setting VALUES ('ref_distance', '5K'), ('ref_time_s', '1148')");
    return conn;
}

TEST(Settings, WritesSeveralKeysInTheirOrder) {
    auto conn = with_old_reference();
    // ref_time_s comes twice, so 2520 can win over 2600 only if the entries are written in the
    // order given.
    const std::vector<SettingEntry> entries = {
        {"ref_distance", "10K"}, {"ref_date", "2026-02-01"}, {"ref_time_s", "2600"}, {"ref_time_s", "2520"}};
    ASSERT_TRUE(set_settings(conn, entries).ok());
    const Settings expected = {{"ref_distance", "10K"}, {"ref_time_s", "2520"}, {"ref_date", "2026-02-01"}};
    EXPECT_EQ(get_settings(conn).value(), expected);

    ASSERT_TRUE(set_settings(conn, {}).ok());
    EXPECT_EQ(get_settings(conn).value(), expected);
}

TEST(Settings, AWriteRefusedByTheDatabaseLeavesEveryKeyAsItWas) {
    // Both triggers strike after a key was already written: 'bad' is third in kReference,
    // ref_time_s second. The second trigger also needs a stored key to be updated in place, since
    // deleting and inserting it again would fire no UPDATE trigger.
    const struct {
        const char* what;
        const char* trigger;
    } cases[] = {
        {"a new key", "CREATE TRIGGER t BEFORE INSERT ON setting WHEN NEW.key = 'bad' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
        {"a key already stored", "CREATE TRIGGER t BEFORE UPDATE ON setting WHEN NEW.key = 'ref_time_s' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto conn = with_old_reference();
        testing::must_exec(conn, c.trigger);
        const auto before = get_settings(conn);
        auto stored = set_settings(conn, kReference);
        ASSERT_FALSE(stored.ok());
        EXPECT_EQ(stored.error(), "refused");
        EXPECT_EQ(get_settings(conn).value(), before.value());
        // Nothing was left open: the next write commits on its own.
        ASSERT_TRUE(set_setting(conn, "theme", "dark").ok());
        EXPECT_EQ(get_settings(conn).value().at("theme"), "dark");
    }
}

TEST(SettingEntry, ReadsAKeyAndAValueText) {
    const auto read = [](const char* text) { return SettingEntry::from_json(json::parse(text).value()); };
    // Member order does not matter and unknown members are ignored.
    EXPECT_EQ(read(R"({"value":"","key":"note","extra":1})").value(), (SettingEntry{"note", ""}));
    const struct {
        const char* text;
        std::string error;
    } refused[] = {
        {R"({"key":"theme"})", "missing field `value`"},
        {R"({"value":"dark"})", "missing field `key`"},
        {R"({"key":7,"value":"dark"})", "invalid type: integer, expected a string"},
        {R"({"key":"theme","value":null})", "invalid type: null, expected a string"},
        {R"({"key":"hr_max","value":186})", "invalid type: integer, expected a string"},
        {R"(["theme","dark"])", "invalid type: sequence, expected struct SettingEntry"},
        {R"("theme=dark")", "invalid type: string, expected struct SettingEntry"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        auto entry = read(c.text);
        ASSERT_FALSE(entry.ok());
        EXPECT_EQ(entry.error(), c.error);
    }
}

}  // namespace
}  // namespace paceloom::db
