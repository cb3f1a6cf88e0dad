// Read-only access to a ZIP archive through libzip: entry names as the archive stores them (decoded to
// UTF-8) and entry contents read up to a bound. Entry names are only ever compared with names, never used
// as file-system paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "common/regular_file.h"

struct zip;

namespace paceloom::files_import {

class ZipArchive {
public:
    // Takes over the opened file; fails with the zip reader's text (for a file that is no archive, say).
    static Result<ZipArchive> open(RegularFile file);

    std::uint64_t entry_count() const;
    // Fails with the reader's text when the entry cannot be fetched.
    Result<std::string> entry_name(std::uint64_t index) const;
    // The uncompressed size the archive's directory claims for the entry (a damaged or hostile archive may
    // claim less than its data unpacks to); nothing when the entry cannot be looked at.
    std::optional<std::uint64_t> claimed_size(std::uint64_t index) const;
    // Refuses an archive that names two entries alike ("This zip holds two entries named {name}."): looking
    // a name up finds the first of them, while a walk over the entries meets both.
    Status check_unique_names() const;
    // The index of the entry with exactly this name.
    std::optional<std::uint64_t> locate(std::string_view name) const;
    // Up to `max` bytes of the entry's uncompressed content; what lies beyond is not read. An entry that
    // unpacks to more than the size its directory states fails as soon as the excess arrives.
    Result<std::string> read_entry(std::uint64_t index,
                                   std::size_t max = std::numeric_limits<std::size_t>::max()) const;

private:
    struct Discard {
        void operator()(zip* archive) const noexcept;
    };
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    std::unique_ptr<zip, Discard> archive_;
};

}  // namespace paceloom::files_import
