#include <gtest/gtest.h>

#include "db/schema.h"
#include "support/test_db.h"
#include "training_db/ignored_findings.h"

namespace paceloom::training_db {
namespace {

TEST(IgnoredFindings, MarksOnceUnmarksQuietlyAndListsInByteOrderPerPlan) {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn, "INSERT INTO plan (id, name) VALUES (2, 'Other')");
    ASSERT_TRUE(set_ignored(conn, 1, "volume:2024-01-08", true).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "long-run:b1", true).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "Volume:x", true).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "long-run:b1", true).ok());
    ASSERT_TRUE(set_ignored(conn, 2, "other", true).ok());
    EXPECT_EQ(list_ignored(conn, 1).value(),
              (std::vector<std::string>{"Volume:x", "long-run:b1", "volume:2024-01-08"}));

    ASSERT_TRUE(set_ignored(conn, 1, "Volume:x", false).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "never marked", false).ok());
    EXPECT_EQ(list_ignored(conn, 1).value(), (std::vector<std::string>{"long-run:b1", "volume:2024-01-08"}));
    EXPECT_EQ(list_ignored(conn, 2).value(), std::vector<std::string>{"other"});

    ASSERT_TRUE(db::reset_all(conn).ok());
    EXPECT_TRUE(list_ignored(conn, 1).value().empty());
}

}  // namespace
}  // namespace paceloom::training_db
