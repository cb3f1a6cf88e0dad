#include "db/settings.h"

namespace paceloom::db {

Result<Settings> get_settings(sqlite::Connection& conn) {
    auto stmt = conn.prepare("SELECT key, value FROM setting");
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    Settings settings;
    for (;;) {
        auto row = st.step();
        if (!row.ok()) return row.failure();
        if (!row.value()) return settings;
        auto key = st.text(0);
        if (!key.ok()) return key.failure();
        auto value = st.text(1);
        if (!value.ok()) return value.failure();
        settings.insert_or_assign(std::move(key).value(), std::move(value).value());
    }
}

Status set_setting(sqlite::Connection& conn, const std::string& key, const std::string& value) {
    auto stmt = conn.prepare(
        "INSERT INTO setting (key, value) VALUES (?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, std::string_view(key)).bind(2, std::string_view(value)).run();
}

}  // namespace paceloom::db
