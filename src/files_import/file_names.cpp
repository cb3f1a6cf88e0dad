#include "files_import/file_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace paceloom::files_import {

namespace {

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_alnum(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_ascii_digit); }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the end of `name` with a lower-case ASCII suffix. Folding ASCII letters only is enough here: no
// non-ASCII character lower-cases to one of the letters of ".fit", ".gpx", ".tcx" or ".gz".
bool ends_with_folded(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const auto tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return ascii_lower(a) == b; });
}

constexpr std::array<std::pair<Format, std::string_view>, 3> kFormats = {
    {{Format::Fit, "fit"}, {Format::Gpx, "gpx"}, {Format::Tcx, "tcx"}}};

}  // namespace

std::string_view extension_of(Format format) {
    for (const auto& [known, extension] : kFormats) {
        if (known == format) return extension;
    }
    return {};
}

bool is_gzipped(std::string_view name) { return ends_with_folded(name, ".gz"); }

std::optional<Format> format_of(std::string_view name) {
    if (is_gzipped(name)) name.remove_suffix(3);
    for (const auto& [format, extension] : kFormats) {
        const bool dotted = name.size() > extension.size() && name[name.size() - extension.size() - 1] == '.';
        if (dotted && ends_with_folded(name, extension)) return format;
    }
    return std::nullopt;
}

std::string file_stem(std::string_view id) {
    std::string stem(id);
    for (char& c : stem) {
        if (!is_ascii_alnum(c) && c != '_' && c != '-') c = '-';
    }
    return stem;
}

std::string stem_for_id(std::string_view id) {
    constexpr std::string_view kGarmin = "garmin:";
    if (id.starts_with(kGarmin)) {
        const auto number = id.substr(kGarmin.size());
        if (!number.empty() && all_digits(number)) return std::string(number);
    }
    return file_stem(id);
}

std::optional<std::string> id_for_file(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto extension = name.substr(dot + 1);
    if (extension != "fit" && extension != "gpx" && extension != "tcx") return std::nullopt;
    const auto stem = name.substr(0, dot);
    if (all_digits(stem)) return "garmin:" + std::string(stem);
    const auto dash = stem.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    return std::string(stem.substr(0, dash)) + ":" + std::string(stem.substr(dash + 1));
}

}  // namespace paceloom::files_import
