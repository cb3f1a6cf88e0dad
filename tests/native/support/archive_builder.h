// ZIP archives and gzip streams built by the tests themselves, with libzip and zlib, so every archive
// fixture is made from data the test can see.
//
//   write_zip(dir / "export.zip", {{"activities.csv", csv}, {"activities/1.fit.gz", gzip(fit_bytes())}});
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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

// An entry of an archive written by hand: stored `content`, or, when `zeros` is above 0, that many zero
// bytes deflated piece by piece (never held whole).
struct RawZipEntry {
    std::string name;
    std::string content;
    std::uint64_t zeros = 0;
    // The uncompressed size the headers state, when it should differ from the truth (a lying entry).
    std::optional<std::uint64_t> claimed = std::nullopt;
};

// The bytes of a ZIP archive written without libzip and its checks, so names may repeat, and a small
// archive can unpack to far more than memory should hold (entries below 4 GiB, no Zip64).
std::string raw_zip(const std::vector<RawZipEntry>& entries);

// A complete gzip stream (RFC 1952) of the data.
std::string gzip(std::string_view data);

// Bytes that look like a small FIT file (".FIT" in its header), made distinct by `seed`.
std::string fit_bytes(int seed = 0);

void write_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace paceloom::testing
