#include <gtest/gtest.h>

#include "db/schema.h"
#include "db/settings.h"
#include "support/test_db.h"

namespace paceloom::db {
namespace {

TEST(Settings, WritesAndReadsTheMap) {
    auto conn = testing::migrated_memory_db();
    EXPECT_TRUE(get_settings(conn).value().empty());

    ASSERT_TRUE(set_setting(conn, "theme", "dark").ok());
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
    testing::must_exec(conn, "INSERT INTO setting VALUES ('ok', 'x'), ('bad', x'00ff')");
    auto settings = get_settings(conn);
    ASSERT_FALSE(settings.ok());
    EXPECT_EQ(settings.error(), "Invalid column type Blob at index: 1, name: value");
}

}  // namespace
}  // namespace paceloom::db
