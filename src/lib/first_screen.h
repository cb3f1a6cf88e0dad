// The first screen the page drew from the store as it stands, kept in the data folder so that the next
// start paints it at once, while the page reads the store and works the same screen out again. It is kept
// with the store's generation (see db::store_generation) and a key the page makes of everything else the
// screen depends on (its build, the day, the window's size); it is answered only while both still match,
// so a write of any kind, by this program or another, makes it stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"
#include "json/record.h"
#include "lib/app_state.h"

namespace paceloom::lib {

inline constexpr std::string_view kFirstScreenFile = "first-screen.json";
// Ten years of data draw a first screen of a few hundred KB; anything far above it is not one.
inline constexpr std::size_t kMaxFirstScreenBytes = 4 * 1024 * 1024;
inline constexpr std::string_view kFirstScreenTooLarge = "The first screen is too large to keep.";

// The store's generation now, as a JSON number.
Result<json::Json> get_store_generation(AppState& state);
// The kept screen's HTML when it was kept at the store's current generation under `key`; otherwise null.
Result<json::Json> get_first_screen(AppState& state, const std::string& key);
// Keeps `html` when the store still stands at `generation` (answers true); a store written since answers
// false and keeps nothing, as the screen no longer shows it.
Result<bool> keep_first_screen(AppState& state, std::int64_t generation, const std::string& key,
                               const std::string& html);

}  // namespace paceloom::lib
