#include "share_files/share_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include <fmt/format.h>

#include "files_import/regular_file.h"
#include "common/text.h"

namespace paceloom::share_files {

namespace {

using files_import::os_error_text;

constexpr std::string_view kExtension = "paceloom";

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

}  // namespace

Result<std::string> share_path(const std::string& path) {
    if (!has_share_extension(path)) return Error{"Only .paceloom files can be shared."};
    return path;
}

Result<std::string> read_share_file(const std::string& path) {
    if (auto checked = share_path(path); !checked.ok()) return checked.failure();
    const Error too_large{"This file is too large to be a Paceloom plan or progress file."};
    auto file = files_import::RegularFile::open(path);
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
    if (auto checked = share_path(path); !checked.ok()) return checked.failure();
    if (contents.size() > kShareFileLimit) return Error{"The file would be too large."};
    // O_NONBLOCK: a FIFO without a reader fails at once instead of blocking the main thread.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return cannot_write(path, os_error_text(errno));
    struct stat info {};
    Status status;
    if (::fstat(fd, &info) != 0) status = cannot_write(path, os_error_text(errno));
    else if (!S_ISREG(info.st_mode)) status = cannot_write(path, "not a regular file");
    else if (auto written = files_import::write_all(fd, contents); !written.ok())
        status = cannot_write(path, written.error());
    if (::close(fd) != 0 && status.ok()) status = cannot_write(path, os_error_text(errno));
    return status;
}

}  // namespace paceloom::share_files
