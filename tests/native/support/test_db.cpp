/*
 * Opens in-memory databases, runs fixture SQL and reads whole files for tests, turning a failure
 * into an exception so that a test stops there instead of going on with a bad fixture.
 */
#include "support/test_db.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace paceloom::testing {

sqlite::Connection migrated_memory_db() {
    // SQLite gives each ":memory:" connection a private database, so tests share no rows.
    auto conn = db::open(":memory:");
    if (!conn.ok()) throw std::runtime_error("cannot open test database: " + conn.error());
    return std::move(conn).value();
}

void must_exec(sqlite::Connection& conn, const std::string& sql) {
    auto status = conn.exec(sql);
    if (!status.ok()) throw std::runtime_error("fixture SQL failed: " + status.error());
}

std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace paceloom::testing
