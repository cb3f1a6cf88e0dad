/*
 * Lists a plan's ignored finding ids and adds or removes one of them, working directly on table
 * ignored_finding.
 */
#include "training_db/ignored_findings.h"

namespace paceloom::training_db {

Result<std::vector<std::optional<std::string>>> list_ignored(sqlite::Connection& conn, std::int64_t plan_id) {
    auto stmt = conn.prepare(
        "SELECT finding_id FROM ignored_finding WHERE plan_id = ?1 ORDER BY finding_id");
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    st.bind(1, plan_id);
    return st.collect_readable([](const sqlite::Statement& row) { return row.text(0); });
}

Status set_ignored(sqlite::Connection& conn, std::int64_t plan_id, std::string_view finding_id,
                   bool ignored) {
    // Both statements number the plan as ?1 and the finding as ?2, so the one chain of binds below
    // serves either. OR IGNORE skips a row that would break a uniqueness rule, which is what makes
    // a repeated marking harmless.
    auto stmt = conn.prepare(
        ignored ? "INSERT OR IGNORE INTO ignored_finding (plan_id, finding_id) VALUES (?1, ?2)"
                : "DELETE FROM ignored_finding WHERE plan_id = ?1 AND finding_id = ?2");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, plan_id).bind(2, finding_id).run();
}

}  // namespace paceloom::training_db
