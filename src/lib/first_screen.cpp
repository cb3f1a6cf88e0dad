#include "lib/first_screen.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "db/schema.h"
#include "common/regular_file.h"
#include "files_import/replace_file.h"

namespace paceloom::lib {

namespace {

Result<std::int64_t> current_generation(AppState& state) {
    return with_db(state, [](sqlite::Connection& conn) { return db::store_generation(conn); });
}

std::filesystem::path first_screen_path(const AppState& state) { return state.data_dir / kFirstScreenFile; }

// The kept record, or null when there is none or it cannot be read: a damaged file only costs the fast
// start it was for.
json::Json read_kept(const std::filesystem::path& path) {
    auto file = RegularFile::open(path);
    if (!file.ok() || file.value().size() > kMaxFirstScreenBytes * 2) return nullptr;
    auto text = file.value().read_at_most(kMaxFirstScreenBytes * 2);
    if (!text.ok()) return nullptr;
    auto kept = json::parse(text.value());
    if (!kept.ok() || !kept.value().is_object()) return nullptr;
    return std::move(kept.value());
}

bool kept_at(const json::Json& kept, std::int64_t generation) {
    const auto stored_generation = kept.find("generation");
    const auto key = kept.find("key");
    const auto html = kept.find("html");
    return stored_generation != kept.end() && stored_generation->is_number_integer() &&
           stored_generation->get<std::int64_t>() == generation && key != kept.end() && key->is_string() &&
           html != kept.end() && html->is_string();
}

bool holds(const json::Json& kept, std::int64_t generation, const std::string& key) {
    return kept_at(kept, generation) && kept["key"] == key;
}

// Inside a script element only "</script" and "<!--" change how the rest is read; JSON may write any
// character of a string escaped, so writing every "<" so leaves neither.
std::string escaped_for_script(const std::string& json_text) {
    std::string out;
    out.reserve(json_text.size());
    for (const char c : json_text) {
        if (c == '<') out += "\\u003c";
        else out += c;
    }
    return out;
}

}  // namespace

Result<json::Json> get_store_generation(AppState& state) {
    auto generation = current_generation(state);
    if (!generation.ok()) return generation.failure();
    return json::Json(generation.value());
}

std::string first_screen_element(sqlite::Connection& conn, const std::filesystem::path& data_dir) {
    auto generation = db::store_generation(conn);
    if (!generation.ok()) return {};
    const json::Json kept = read_kept(data_dir / kFirstScreenFile);
    if (!kept_at(kept, generation.value())) return {};
    const json::Json carried = {{"key", kept["key"]}, {"html", kept["html"]}};
    return fmt::format(R"(<script type="application/json" id="{}">{}</script>)", kFirstScreenElementId,
                       escaped_for_script(carried.dump(-1, ' ', false, json::Json::error_handler_t::replace)));
}

Result<bool> keep_first_screen(AppState& state, std::int64_t generation, const std::string& key,
                               const std::string& html) {
    if (html.size() > kMaxFirstScreenBytes) return Error{std::string(kFirstScreenTooLarge)};
    auto current = current_generation(state);
    if (!current.ok()) return current.failure();
    // A write after the check leaves the file at a generation the store no longer has: stale, never wrong.
    if (current.value() != generation) return false;
    // Each start keeps its screen again; one that is already kept as it stands is not written again.
    const auto path = first_screen_path(state);
    if (const json::Json before = read_kept(path); holds(before, generation, key) && before["html"] == html) return true;
    const json::Json kept = {{"generation", generation}, {"key", key}, {"html", html}};
    auto written = files_import::replace_file(path, kept.dump(-1, ' ', false, json::Json::error_handler_t::replace));
    if (!written.ok()) return written.failure();
    return true;
}

}  // namespace paceloom::lib
