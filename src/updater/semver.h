// Semantic versions as the release manifest and the build write them ("0.10.6", "1.0.0-rc.1"), ordered by
// semantic-version precedence so the updater offers only releases newer than the running one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paceloom::updater {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers after '-'; empty for a release
};

// "major.minor.patch", an optional "-pre.release" and optional "+build" metadata (ignored for order);
// nothing else.
std::optional<SemVer> parse_semver(std::string_view text);

// Negative, zero or positive as a is older than, as new as or newer than b.
int compare(const SemVer& a, const SemVer& b);

}  // namespace paceloom::updater
