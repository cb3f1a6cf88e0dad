#include "garmin/fit_extract.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include <fmt/format.h>
#include <zip.h>

namespace paceloom::garmin {

namespace {

constexpr std::string_view kFitTag = ".FIT";
constexpr std::size_t kFitTagOffset = 8;

struct DiscardArchive {
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
struct CloseEntry {
    void operator()(zip_file_t* entry) const noexcept { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, DiscardArchive>;

std::string zip_error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The FIT header's data-type field.
bool is_fit(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(kFitTagOffset, kFitTag.size()) == kFitTag;
}

bool names_fit(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return tail == ".fit";
}

// The archive reads `bytes` in place: they must outlive it.
Result<Archive> open_in_memory(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        if (source != nullptr) zip_source_free(source);  // the archive owns it only once opened
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return Error{"not a zip or FIT file: " + text};
    }
    zip_error_fini(&error);
    return Archive(archive);
}

// libzip reads an entry's local header only at its first read. One raw byte, taken without decoding,
// makes it find the entry's data now, so a damaged local header fails the opening of the entry.
Status locate_data(zip_t* archive, std::uint64_t index) {
    std::unique_ptr<zip_file_t, CloseEntry> raw(zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
    if (!raw) return Error{zip_strerror(archive)};
    char byte = 0;
    if (zip_fread(raw.get(), &byte, 1) < 0) return Error{zip_file_strerror(raw.get())};
    return {};
}

// Opens one entry the way a reader of Garmin's archives may: stored or Deflate only, even where this
// libzip could decode more.
Result<std::unique_ptr<zip_file_t, CloseEntry>> open_entry(zip_t* archive, std::uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) return Error{zip_strerror(archive)};
    const bool known_method = (stat.valid & ZIP_STAT_COMP_METHOD) != 0;
    if (known_method && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
        return Error{zip_error_text(ZIP_ER_COMPNOTSUPP)};
    }
    std::unique_ptr<zip_file_t, CloseEntry> entry(zip_fopen_index(archive, index, 0));
    if (!entry) return Error{zip_strerror(archive)};
    auto located = locate_data(archive, index);
    if (!located.ok()) return located.failure();
    return entry;
}

// The whole content, of at most kMaxFitBytes; a damaged stream or a checksum mismatch gives the reader's
// text. A few megabytes of Deflate can unpack to gigabytes: the reading stops at the limit.
Result<std::string> read_all(zip_file_t* entry) {
    std::string content;
    char buffer[65536];
    for (;;) {
        const auto n = zip_fread(entry, buffer, sizeof buffer);
        if (n < 0) return Error{zip_file_strerror(entry)};
        if (n == 0) return content;
        if (static_cast<std::size_t>(n) > kMaxFitBytes - content.size()) {
            return Error{fmt::format("the .fit file in the download is larger than {} MB", kMaxFitBytes >> 20)};
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

Result<std::string> extract_fit(std::string bytes) {
    if (is_fit(bytes)) return bytes;
    // libzip would take no bytes at all for an empty archive.
    if (bytes.empty()) return Error{"not a zip or FIT file: " + zip_error_text(ZIP_ER_NOZIP)};
    auto archive = open_in_memory(bytes);
    if (!archive.ok()) return archive.failure();
    zip_t* zip = archive.value().get();
    const auto count = std::max<zip_int64_t>(zip_get_num_entries(zip, 0), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint64_t>(i);
        auto entry = open_entry(zip, index);
        if (!entry.ok()) return entry.failure();
        const char* name = zip_get_name(zip, index, 0);
        if (name == nullptr) return Error{zip_strerror(zip)};
        if (names_fit(name)) return read_all(entry.value().get());
    }
    return Error{"the download has no .fit file"};
}

}  // namespace paceloom::garmin
