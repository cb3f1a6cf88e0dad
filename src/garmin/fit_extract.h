// The FIT file inside a Garmin download: Garmin answers either the FIT file itself or a ZIP archive that
// holds it.
#pragma once

#include <string>

#include "common/result.h"

namespace paceloom::garmin {

// The bytes unchanged when their header says FIT; otherwise the content of the first entry, in the
// archive's central-directory order, whose path ends in ".fit" in any letter case. Only stored and
// Deflate entries are read, and an entry that cannot be opened ends the search with the archive reader's
// text, even when a later entry would fit.
Result<std::string> extract_fit(std::string bytes);

}  // namespace paceloom::garmin
