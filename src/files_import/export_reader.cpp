#include "files_import/export_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "files_import/file_names.h"
#include "files_import/gzip.h"
#include "common/regular_file.h"
#include "common/text.h"
#include "files_import/open_exports.h"
#include "files_import/zip_archive.h"

namespace paceloom::files_import {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMacMetadata = "__MACOSX";

bool is_zip_file(const fs::path& path) {
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) return false;
    const auto extension = path.extension().string();  // "" for a name like ".zip"
    if (extension.size() != 4) return false;
    std::string lower;
    for (char c : extension) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    return lower == ".zip";
}

Error csv_too_large() {
    return Error{fmt::format("This export's activities.csv is larger than {} MB.", kCsvLimit >> 20)};
}

Result<std::string> utf8_text(Result<std::string> bytes) {
    if (!bytes.ok()) return bytes;
    if (!text::valid_utf8(bytes.value())) return Error{std::string(text::kNotUtf8Text)};
    return bytes;
}

// True when the components of `base` begin `path` (both canonical): a textual prefix test would let
// "/exports/a2" pass for "/exports/a".
bool lies_inside(const fs::path& path, const fs::path& base) {
    auto p = path.begin();
    for (auto b = base.begin(); b != base.end(); ++b, ++p) {
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

Result<std::string> read_folder_entry(const fs::path& folder, const std::string& entry) {
    std::error_code error;
    const auto file = fs::canonical(folder / entry, error);
    if (error) return Error{entry + " is missing"};
    const auto base = fs::canonical(folder, error);
    if (error) return Error{os_error_text(error)};
    if (!lies_inside(file, base)) return Error{entry + " is outside the export"};
    return read_limited(file);
}

// The export stays open between the calls of one import (see OpenExports).
Result<std::string> read_zip_entry(const fs::path& archive, const std::string& entry) {
    auto zip = open_exports().acquire(archive);
    if (!zip.ok()) return zip.failure();
    const auto index = zip.value()->locate(entry);
    if (!index) return Error{entry + " is not in the export"};
    return zip.value()->read_entry(*index, kReadLimit);
}

Result<std::string> read_raw(const std::optional<fs::path>& archive, const std::string& entry) {
    if (!archive) return read_limited(entry);
    if (is_zip_file(*archive)) return read_zip_entry(*archive, entry);
    return read_folder_entry(*archive, entry);
}

// Walks the entries in directory order; the last activities.csv outside "__MACOSX" wins. The names are
// known to be unique (OpenExports refuses an archive with two alike).
Result<ExportIndex> index_zip(const ZipArchive& zip) {
    ExportIndex index;
    bool has_csv = false;
    for (std::uint64_t i = 0; i < zip.entry_count(); ++i) {
        auto name = zip.entry_name(i);
        if (!name.ok()) return name.failure();
        const auto& entry = name.value();
        if (entry.find(kMacMetadata) != std::string::npos) continue;
        if (entry.ends_with("activities.csv")) {
            // The claimed size refuses an honest zip bomb before a byte is unpacked; the bounded read stops
            // one that lies about it.
            if (zip.claimed_size(i).value_or(0) > kCsvLimit) return csv_too_large();
            auto csv = zip.read_entry(i, kCsvLimit + 1);
            if (csv.ok() && csv.value().size() > kCsvLimit) return csv_too_large();
            csv = utf8_text(std::move(csv));
            if (!csv.ok()) return csv.failure();
            index.csv = std::move(csv).value();
            has_csv = true;
        } else if (format_of(entry)) {
            index.files.push_back(entry);
        }
    }
    if (!has_csv) return Error{"This zip has no activities.csv: is it a Strava export?"};
    return index;
}

// The folder's activities.csv, under the same rule as its activity files: a link that leads out of the
// folder is refused.
Result<std::string> read_folder_csv(const fs::path& folder) {
    const Error missing{"This folder has no activities.csv: is it a Strava export?"};
    std::error_code error;
    const auto csv = fs::canonical(folder / "activities.csv", error);
    if (error) return missing;
    const auto base = fs::canonical(folder, error);
    if (error) return Error{os_error_text(error)};
    if (!lies_inside(csv, base)) return Error{"activities.csv is outside the export"};
    auto file = RegularFile::open(csv);
    if (!file.ok()) return missing;
    if (file.value().size() > kCsvLimit) return csv_too_large();
    auto text = file.value().read_at_most(kCsvLimit + 1);
    if (text.ok() && text.value().size() > kCsvLimit) return csv_too_large();
    text = utf8_text(std::move(text));
    if (!text.ok()) return missing;
    return text;
}

Result<ExportIndex> index_folder(const fs::path& folder) {
    auto csv = read_folder_csv(folder);
    if (!csv.ok()) return csv.failure();
    ExportIndex index{std::move(csv).value(), {}};
    std::error_code error;
    fs::directory_iterator it(folder / "activities", error);
    // Only the direct content counts, in the order the directory lists it; unreadable entries are skipped.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const auto name = text::lossy_utf8(it->path().filename().native());
        if (format_of(name)) index.files.push_back("activities/" + name);
    }
    return index;
}

}  // namespace

json::Json ExportIndex::to_json() const {
    json::Json value = json::Json::object();
    value["csv"] = csv;
    value["files"] = files;
    return value;
}

Result<std::string> read_limited(const fs::path& path) {
    const auto too_large = [&] { return Error{fmt::format("{} is larger than 64 MB", path.string())}; };
    // Only a failed look at the metadata names the path; opening and reading answer the system's text alone.
    // A FIFO or a device is refused on its metadata, before opening it could block.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Error{fmt::format("{}: {}", path.string(), os_error_text(errno))};
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return Error{path.string() + ": not a regular file"};
    if (static_cast<std::uint64_t>(info.st_size) > kReadLimit) return too_large();
    auto file = RegularFile::open(path);
    if (!file.ok()) return file.failure();
    if (file.value().size() > kReadLimit) return too_large();
    // One byte more than the limit shows a file that grew after it was opened.
    auto bytes = file.value().read_at_most(kReadLimit + 1);
    if (bytes.ok() && bytes.value().size() > kReadLimit) return too_large();
    return bytes;
}

Result<ExportIndex> read_export(const fs::path& path) {
    if (is_zip_file(path)) {
        auto zip = open_exports().acquire(path, "not a zip file: ");
        if (!zip.ok()) return zip.failure();
        return index_zip(*zip.value());
    }
    std::error_code ignored;
    if (fs::is_directory(path, ignored)) return index_folder(path);
    return Error{"Pick the Strava export zip or its unzipped folder."};
}

Status check_zip_export(const std::optional<fs::path>& archive) {
    if (!archive || !is_zip_file(*archive)) return {};
    auto zip = open_exports().acquire(*archive);
    if (!zip.ok()) return zip.failure();
    return {};
}

Result<std::string> read_file(const std::optional<fs::path>& archive, const std::string& entry) {
    if (!format_of(entry)) return Error{entry + ": not a FIT, GPX or TCX file"};
    auto bytes = read_raw(archive, entry);
    if (!bytes.ok() || !is_gzipped(entry)) return bytes;
    auto unpacked = gunzip(bytes.value(), kReadLimit);
    if (!unpacked.ok()) return Error{entry + ": " + unpacked.error()};
    return unpacked;
}

}  // namespace paceloom::files_import
