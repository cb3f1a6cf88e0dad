#include "files_import/zip_archive.h"

#include <unistd.h>

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include <zip.h>

namespace paceloom::files_import {

namespace {

struct CloseEntry {
    void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

std::string open_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The first allocation for an entry: the size the archive claims, but never more than 1 MiB up front,
// since a damaged or hostile directory can claim anything.
std::size_t initial_capacity(zip_t* archive, std::uint64_t index, std::size_t max) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::uint64_t claimed = 65536;
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) claimed = stat.size;
    return static_cast<std::size_t>(std::min<std::uint64_t>({claimed + 1, max, 1u << 20}));
}

}  // namespace

void ZipArchive::Discard::operator()(zip* archive) const noexcept { zip_discard(archive); }

Result<ZipArchive> ZipArchive::open(RegularFile file) {
    const int fd = file.release();
    int code = 0;
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY, &code);
    if (archive == nullptr) {
        ::close(fd);  // zip_fdopen takes the descriptor only when it succeeds
        return Error{open_error_text(code)};
    }
    return ZipArchive(archive);
}

std::uint64_t ZipArchive::entry_count() const {
    const auto count = zip_get_num_entries(archive_.get(), 0);
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

Result<std::string> ZipArchive::entry_name(std::uint64_t index) const {
    const char* name = zip_get_name(archive_.get(), index, 0);
    if (name == nullptr) return Error{zip_strerror(archive_.get())};
    return std::string(name);
}

Status ZipArchive::check_unique_names() const {
    std::unordered_set<std::string> names;
    for (std::uint64_t i = 0; i < entry_count(); ++i) {
        auto name = entry_name(i);
        if (!name.ok()) return name.failure();
        if (!names.insert(name.value()).second) {
            return Error{fmt::format("This zip holds two entries named {}.", name.value())};
        }
    }
    return {};
}

std::optional<std::uint64_t> ZipArchive::claimed_size(std::uint64_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return std::nullopt;
    return stat.size;
}

std::optional<std::uint64_t> ZipArchive::locate(std::string_view name) const {
    // A C string would end at an embedded NUL and find a different entry.
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    const auto index = zip_name_locate(archive_.get(), std::string(name).c_str(), 0);
    if (index < 0) return std::nullopt;
    return static_cast<std::uint64_t>(index);
}

Result<std::string> ZipArchive::read_entry(std::uint64_t index, std::size_t max) const {
    std::unique_ptr<zip_file_t, CloseEntry> entry(zip_fopen_index(archive_.get(), index, 0));
    if (!entry) return Error{zip_strerror(archive_.get())};
    // The stated size bounds the read as the bytes come: an entry that unpacks to more than its directory
    // says (a zip bomb that claims a few bytes) is refused one byte past its claim, not after it filled
    // memory up to `max`.
    const auto claimed = claimed_size(index);
    const std::size_t bound =
        claimed && *claimed < max ? static_cast<std::size_t>(*claimed) + 1 : max;
    std::string bytes(initial_capacity(archive_.get(), index, bound), '\0');
    std::size_t used = 0;
    while (used < bound) {
        if (used == bytes.size()) bytes.resize(std::min(bound, bytes.size() * 2));
        const auto n = zip_fread(entry.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) return Error{zip_file_strerror(entry.get())};
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (claimed && used > *claimed) {
        auto name = entry_name(index);
        return Error{fmt::format("{}: the entry unpacks to more than the {} bytes the archive states for it",
                                 name.ok() ? name.value() : std::string("zip entry"), *claimed)};
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace paceloom::files_import
