/*
 * Checks that findings can be marked as ignored twice without a second entry, that unmarking an
 * absent one succeeds, and that plans keep separate lists. It is one sequence on a single
 * database, where each list depends on the marks set before it.
 */
#include <gtest/gtest.h>

#include "db/schema.h"
#include "support/test_db.h"
#include "training_db/ignored_findings.h"

namespace paceloom::training_db {
namespace {

using Listed = std::vector<std::optional<std::string>>;

TEST(IgnoredFindings, MarksOnceUnmarksQuietlyAndListsInByteOrderPerPlan) {
    auto conn = testing::migrated_memory_db();
    testing::must_exec(conn, "INSERT INTO plan (id, name) VALUES (2, 'Other')");
    ASSERT_TRUE(set_ignored(conn, 1, "volume:2024-01-08", true).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "long-run:b1", true).ok());
    // The capital tells byte order from an order that ignores case: "V" sorts before "l", and "l"
    // before "v".
    ASSERT_TRUE(set_ignored(conn, 1, "Volume:x", true).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "long-run:b1", true).ok());
    ASSERT_TRUE(set_ignored(conn, 2, "other", true).ok());
    EXPECT_EQ(list_ignored(conn, 1).value(),
              (Listed{"Volume:x", "long-run:b1", "volume:2024-01-08"}));

    ASSERT_TRUE(set_ignored(conn, 1, "Volume:x", false).ok());
    ASSERT_TRUE(set_ignored(conn, 1, "never marked", false).ok());
    EXPECT_EQ(list_ignored(conn, 1).value(), (Listed{"long-run:b1", "volume:2024-01-08"}));
    EXPECT_EQ(list_ignored(conn, 2).value(), Listed{"other"});

    // A finding id that cannot be read is nothing in its place.
    testing::must_exec(conn, "INSERT INTO ignored_finding (plan_id, finding_id) VALUES (2, x'01')");
    // SQLite sorts a blob after any text, so the unreadable id follows "other" although its byte
    // is smaller.
    EXPECT_EQ(list_ignored(conn, 2).value(), (Listed{"other", std::nullopt}));

    // A full reset also removes the ignored marks.
    ASSERT_TRUE(db::reset_all(conn).ok());
    EXPECT_TRUE(list_ignored(conn, 1).value().empty());
}

}  // namespace
}  // namespace paceloom::training_db
