/*
 * Reads and writes table `setting` as pairs of text, and decodes one such pair from JSON. Reading
 * walks the whole table into a map; writing goes through a single upsert, which the list form
 * repeats inside one transaction. A failure from the database or the JSON reader goes back to the
 * caller unchanged.
 */
#include "db/settings.h"

#include <array>
#include <string_view>

namespace paceloom::db {

namespace {

constexpr std::array<std::string_view, 2> kEntryFields = {"key", "value"};

}  // namespace

Result<SettingEntry> SettingEntry::from_json(const json::Json& value) {
    // Nothing sends a pair by position, and two texts in a row are easy to swap unseen: objects only.
    auto opened = json::RecordReader::open(value, "SettingEntry", kEntryFields, json::ArrayForm::Refused);
    if (!opened.ok()) return opened.failure();
    const auto& reader = opened.value();
    SettingEntry entry;
    json::MemberReads reads(reader);
    reads.take("key", reader.text("key"), entry.key);
    reads.take("value", reader.text("value"), entry.value);
    if (reads.failed()) return reads.error();
    return entry;
}

Result<Settings> get_settings(sqlite::Connection& conn) {
    auto stmt = conn.prepare("SELECT key, value FROM setting");
    if (!stmt.ok()) return stmt.failure();
    auto& st = stmt.value();
    Settings settings;
    for (;;) {
        auto row = st.step();
        if (!row.ok()) return row.failure();
        // The map leaves only here, after the last row, so a failed step or a value that is not
        // text gives an error instead of a partial map. An empty table gives an empty map.
        if (!row.value()) return settings;
        auto key = st.text(0);
        if (!key.ok()) return key.failure();
        auto value = st.text(1);
        if (!value.ok()) return value.failure();
        settings.insert_or_assign(std::move(key).value(), std::move(value).value());
    }
}

Status set_setting(sqlite::Connection& conn, const std::string& key, const std::string& value) {
    // With ref_time_s stored as 2520, writing 2400 hits the conflict branch and leaves one row
    // holding 2400.
    auto stmt = conn.prepare(
        "INSERT INTO setting (key, value) VALUES (?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!stmt.ok()) return stmt.failure();
    return stmt.value().bind(1, std::string_view(key)).bind(2, std::string_view(value)).run();
}

Status set_settings(sqlite::Connection& conn, std::span<const SettingEntry> entries) {
    // SQLite refuses a BEGIN inside an open transaction, so the caller must not hold one on
    // `conn`.
    auto tx = sqlite::Transaction::begin(conn);
    if (!tx.ok()) return tx.failure();
    for (const auto& entry : entries) {
        // Returning here skips the commit, and the destructor of `tx` then rolls back the entries
        // already written.
        if (auto stored = set_setting(conn, entry.key, entry.value); !stored.ok()) return stored;
    }
    return tx.value().commit();
}

}  // namespace paceloom::db
