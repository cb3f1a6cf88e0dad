// Garmin downloads built in the test: ZIP archives as bytes, and ways to damage them the way a broken or
// unusual archive would be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "support/test_db.h"

namespace paceloom::testing {

inline std::string zip_bytes(const std::vector<ZipEntry>& entries) {
    TempDir dir;
    write_zip(dir / "download.zip", entries);
    return read_text_file(dir / "download.zip");
}

// Sets the compression method of every local and central header (all entries) to `method`.
inline std::string with_method(std::string zip, std::uint16_t method) {
    const auto patch = [&](std::string_view signature, std::size_t offset) {
        for (auto at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
            zip[at + offset] = static_cast<char>(method & 0xff);
            zip[at + offset + 1] = static_cast<char>(method >> 8);
        }
    };
    patch(std::string_view("PK\x03\x04", 4), 8);
    patch(std::string_view("PK\x01\x02", 4), 10);
    return zip;
}

// Makes the first local header claim a name of 65535 bytes, so the entry's data lies past the archive's end;
// the central directory stays intact.
inline std::string with_broken_first_local_header(std::string zip) {
    const auto header = zip.find(std::string_view("PK\x03\x04", 4));
    zip[header + 26] = '\xff';
    zip[header + 27] = '\xff';
    return zip;
}

// An archive without entries: only the end-of-central-directory record.
inline std::string empty_zip() { return std::string("PK\x05\x06", 4) + std::string(18, '\0'); }

// Flips one byte of the first entry's stored content, so its checksum no longer matches.
inline std::string with_corrupt_content(std::string zip, std::string_view content) {
    zip[zip.find(content)] ^= 0x20;
    return zip;
}

}  // namespace paceloom::testing
