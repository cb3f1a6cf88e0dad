// Names of activity files: which format a name stands for, and how an activity id maps to the stem of its
// stored file in `activity-files` and back. The id-to-stem mapping can never produce a separator or "..",
// so no id reaches outside that directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace paceloom::files_import {

enum class Format { Fit, Gpx, Tcx };

// The lower-case extension without its dot: "fit", "gpx" or "tcx".
std::string_view extension_of(Format format);

// True when the name ends in ".gz" in any letter case: its content is gzip-compressed.
bool is_gzipped(std::string_view name);

// The format a file name stands for, by its ending alone (letter case ignored, one ".gz" allowed after it):
// x.fit, X.FIT.GZ and a/b.tcx.gz are recognised; fit, x.fitx and x.gz are not.
std::optional<Format> format_of(std::string_view name);

// The id with every character but ASCII letters, digits, "_" and "-" turned into "-".
std::string file_stem(std::string_view id);

// The stem of an activity's stored file: the number of a "garmin:" id whose rest is all ASCII digits,
// otherwise file_stem of the whole id.
std::string stem_for_id(std::string_view id);

// The activity id a stored file name stands for, or nothing for names that are no activity file
// (".part" files, ".unavailable" markers, upper-case extensions, names without a "-" or a digits-only stem).
std::optional<std::string> id_for_file(std::string_view name);

}  // namespace paceloom::files_import
