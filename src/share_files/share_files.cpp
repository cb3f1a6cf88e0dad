#include "share_files/share_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "common/regular_file.h"
#include "files_import/replace_file.h"
#include "common/text.h"

namespace paceloom::share_files {

namespace {

constexpr std::string_view kExtension = "paceloom";
constexpr std::string_view kWrongExtension = "Only .paceloom files can be shared.";

// The final component, with "." components and trailing separators ignored; none for "", "/" and "..".
std::string_view final_name(std::string_view path) {
    std::string_view last;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (!part.empty() && part != ".") last = part;
    }
    return last == ".." ? std::string_view() : last;
}

bool has_share_extension(std::string_view path) {
    const auto name = final_name(path);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;  // ".paceloom" alone has no extension
    const auto extension = name.substr(dot + 1);
    if (extension.size() != kExtension.size() || !text::valid_utf8(extension)) return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const char c = extension[i];
        const char folded = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (folded != kExtension[i]) return false;
    }
    return true;
}

Error cannot_read(const std::string& path, const std::string& reason) {
    return Error{fmt::format("Cannot read {}: {}", path, reason)};
}

Error cannot_write(const std::string& path, const std::string& reason) {
    return Error{fmt::format("Cannot write {}: {}", path, reason)};
}

// The file a write replaces: the path itself, or the file a symbolic link there leads to, which must carry
// the share extension as well, so that a link named plan.paceloom can never overwrite any other file.
Result<std::filesystem::path> write_target(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::filesystem::path(path);
    std::error_code error;
    auto target = std::filesystem::canonical(path, error);
    if (error) return cannot_write(path, os_error_text(error));
    if (!has_share_extension(target.native())) return Error{std::string(kWrongExtension)};
    return target;
}

// The text reaches the disk in a temporary file before it replaces the old one: a failing write (a full
// disk) leaves the old file whole. A replaced file keeps its permissions.
Status replace_share_file(const std::filesystem::path& target, std::string_view contents) {
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Error{os_error_text(EISDIR)};
    if (exists && !S_ISREG(old.st_mode)) return Error{"not a regular file"};
    files_import::FileMode mode;
    if (exists) mode.exact = old.st_mode & 07777;
    return files_import::replace_file(target, contents, mode);
}

}  // namespace

Result<std::string> share_path(const std::string& path) {
    if (!has_share_extension(path)) return Error{std::string(kWrongExtension)};
    return path;
}

Result<std::string> read_share_file(const std::string& path) {
    if (auto checked = check_path_text(path); !checked.ok()) return checked.failure();
    if (auto checked = share_path(path); !checked.ok()) return checked.failure();
    const Error too_large{"This file is too large to be a Paceloom plan or progress file."};
    // A link named like a share file could lead to any file of the user's: only the file itself is read.
    auto file = RegularFile::open(path, Links::Refuse);
    if (!file.ok()) return cannot_read(path, file.error());
    if (file.value().size() > kShareFileLimit) return too_large;
    // One byte beyond the limit catches a file that grew after it was opened.
    auto text = file.value().read_at_most(kShareFileLimit + 1);
    if (!text.ok()) return cannot_read(path, text.error());
    if (text.value().size() > kShareFileLimit) return too_large;
    if (!text::valid_utf8(text.value())) return cannot_read(path, std::string(text::kNotUtf8Text));
    return text;
}

Status write_share_file(const std::string& path, const std::string& contents) {
    if (auto checked = check_path_text(path); !checked.ok()) return checked;
    if (auto checked = share_path(path); !checked.ok()) return checked.failure();
    // A relative path would land in whatever folder the program happened to be started from.
    if (!std::filesystem::path(path).is_absolute()) return cannot_write(path, "the path is not absolute");
    if (contents.size() > kShareFileLimit) return Error{"The file would be too large."};
    auto target = write_target(path);
    if (!target.ok()) return target.failure();
    if (auto written = replace_share_file(target.value(), contents); !written.ok()) return cannot_write(path, written.error());
    return {};
}

}  // namespace paceloom::share_files
