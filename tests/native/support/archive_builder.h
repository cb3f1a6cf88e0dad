// ZIP archives and gzip streams built by the tests themselves, with libzip and zlib, so every archive
// fixture is made from data the test can see.
//
//   write_zip(dir / "export.zip", {{"activities.csv", csv}, {"activities/1.fit.gz", gzip(fit_bytes())}});
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace paceloom::testing {

struct ZipEntry {
    std::string name;
    std::string content;
    bool deflate = true;
    // A folder entry ("name/"); content is ignored.
    bool folder = false;
};

// Writes the entries in this order (the central directory keeps it); throws when libzip fails.
void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);

// A complete gzip stream (RFC 1952) of the data.
std::string gzip(std::string_view data);

// Bytes that look like a small FIT file (".FIT" in its header), made distinct by `seed`.
std::string fit_bytes(int seed = 0);

void write_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace paceloom::testing
