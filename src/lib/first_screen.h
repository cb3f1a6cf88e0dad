// The first screen the page drew from the store as it stands, kept in the data folder so that the next
// start paints it at once, while the page reads the store and works the same screen out again. It is kept
// with the store's generation (see db::store_generation) and a key the page makes of everything else the
// screen depends on (its build, the day, the window's size). The next start hands it to the page inside the
// entry document, so that it is there as the page's first script runs, only while the store still stands
// at that generation; the page shows it only under its own key. A write of any kind, by this program or
// another, makes it stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"
#include "db/sqlite.h"
#include "json/record.h"
#include "lib/app_state.h"

namespace paceloom::lib {

inline constexpr std::string_view kFirstScreenFile = "first-screen.json";
// Ten years of data draw a first screen of a few hundred KB; anything far above it is not one.
inline constexpr std::size_t kMaxFirstScreenBytes = 4 * 1024 * 1024;
inline constexpr std::string_view kFirstScreenTooLarge = "The first screen is too large to keep.";
// The id of the element that carries the kept screen in the entry document.
inline constexpr std::string_view kFirstScreenElementId = "kept-first-screen";

// The store's generation now, as a JSON number.
Result<json::Json> get_store_generation(AppState& state);
// The kept screen as the entry document carries it, when it was kept at the store's current generation: a
// script element of JSON data, {"key", "html"}, whose every "<" is escaped, so that nothing in the file can
// end the element or be parsed as markup. Empty when there is none, or it is stale or damaged.
std::string first_screen_element(sqlite::Connection& conn, const std::filesystem::path& data_dir);
// Keeps `html` when the store still stands at `generation` (answers true); a store written since answers
// false and keeps nothing, as the screen no longer shows it.
Result<bool> keep_first_screen(AppState& state, std::int64_t generation, const std::string& key,
                               const std::string& html);

}  // namespace paceloom::lib
