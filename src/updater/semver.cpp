/*
 * Parses version text strictly and orders the results. parse_semver cuts the text from the right,
 * build metadata first, then the pre-release, and leaves the three core numbers; any malformed
 * piece rejects the whole text. compare relies on what parsing guarantees, above all that numeric
 * identifiers have no leading zeros.
 */
#include "updater/semver.h"

#include <algorithm>
#include <charconv>

namespace paceloom::updater {

namespace {

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool valid_identifier(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

std::optional<std::uint64_t> parse_number(std::string_view text) {
    // A lone "0" is valid while "01" is not.
    if (!all_digits(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits is rejected here instead of wrapping.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Empty pieces are kept, and empty text gives one empty piece, so "1.0.0-" and "1..0" reach the
// validators and are refused.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Numeric identifiers rank below alphanumeric ones and compare as numbers.
int compare_identifier(const std::string& a, const std::string& b) {
    const bool a_number = all_digits(a);
    const bool b_number = all_digits(b);
    if (a_number && b_number) {
        // Without leading zeros the longer number is the larger one: "9" ranks below "10", where a
        // plain text comparison would reverse them. Equal lengths compare correctly as text.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a.compare(b);
    }
    if (a_number != b_number) return a_number ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
    // Build metadata goes first because it may contain hyphens: in "1.0.0+a-b" the hyphen must not
    // start a pre-release. The metadata is checked and then dropped.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto part : split(text.substr(plus + 1), '.')) {
            if (!valid_identifier(part)) return std::nullopt;
        }
        text = text.substr(0, plus);
    }
    SemVer version;
    // Only the first hyphen separates, so "1.0.0-rc-1" has the single identifier "rc-1".
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        for (auto part : split(text.substr(dash + 1), '.')) {
            // An all-digit identifier must also pass parse_number, which refuses "01" and anything
            // beyond 64 bits; compare_identifier depends on the first.
            if (!valid_identifier(part) || (all_digits(part) && !parse_number(part))) return std::nullopt;
            version.pre_release.emplace_back(part);
        }
        text = text.substr(0, dash);
    }
    const auto core = split(text, '.');
    if (core.size() != 3) return std::nullopt;
    const auto major = parse_number(core[0]);
    const auto minor = parse_number(core[1]);
    const auto patch = parse_number(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

int compare(const SemVer& a, const SemVer& b) {
    if (a.major != b.major) return a.major < b.major ? -1 : 1;
    if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
    if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
    // A release ranks above its pre-releases.
    if (a.pre_release.empty() || b.pre_release.empty()) {
        // For 1.0.0 against 1.0.0-rc.1 this is 1 - 0, so the release is newer; two releases give
        // 0.
        return static_cast<int>(a.pre_release.empty()) - static_cast<int>(b.pre_release.empty());
    }
    const auto shared = std::min(a.pre_release.size(), b.pre_release.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (const int order = compare_identifier(a.pre_release[i], b.pre_release[i]); order != 0) {
            // Text comparison may return any magnitude, so the result is reduced to its sign.
            return order < 0 ? -1 : 1;
        }
    }
    // With all shared identifiers equal, the longer list is newer: "rc" ranks below "rc.1".
    if (a.pre_release.size() == b.pre_release.size()) return 0;
    return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

}  // namespace paceloom::updater
