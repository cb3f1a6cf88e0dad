// The FIT file inside a Garmin download: Garmin answers either the FIT file itself or a ZIP archive that
// holds it.
#pragma once

#include <cstddef>
#include <string>

#include "common/result.h"

namespace paceloom::garmin {

// The largest FIT file taken out of a download: the size limit of every activity file.
inline constexpr std::size_t kMaxFitBytes = 64u << 20;

// The bytes unchanged when their header says FIT; otherwise the content of the first entry, in the
// archive's central-directory order, whose path ends in ".fit" in any letter case. Only stored and
// Deflate entries are read, and an entry that cannot be opened ends the search with the archive reader's
// text, even when a later entry would fit. An entry that unpacks to more than kMaxFitBytes is refused.
Result<std::string> extract_fit(std::string bytes);

}  // namespace paceloom::garmin
