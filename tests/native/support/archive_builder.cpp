/*
 * Builds ZIP and gzip data for tests in two ways. write_zip lets libzip do the work: add_entry
 * only registers buffers, and their bytes are read when the archive is closed. raw_zip lays out
 * the format by hand from little-endian fields, collecting the central directory in a second
 * string that is appended after the entries, so its headers can state what libzip would not write.
 * deflated_zeros and gzip use zlib directly and differ in the wrapper they ask for. Failed library
 * calls that are checked end in a std::runtime_error.
 */
#include "support/archive_builder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <zip.h>
#include <zlib.h>

namespace paceloom::testing {

namespace {

// Nothing is copied here: the source points into `entry.content`, and the final 0 tells libzip not
// to free it. The entry must therefore stay alive and unchanged until zip_close.
void add_entry(zip_t* archive, const ZipEntry& entry) {
    if (entry.folder) {
        if (zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
            throw std::runtime_error(std::string("zip_dir_add: ") + zip_strerror(archive));
        }
        return;
    }
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    if (source == nullptr) throw std::runtime_error(std::string("zip_source_buffer: ") + zip_strerror(archive));
    // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so an archive with
    // duplicate names has to come from raw_zip.
    const auto index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive owns the source only once the add has succeeded, so on failure it is freed
        // here.
        zip_source_free(source);
        throw std::runtime_error(std::string("zip_file_add: ") + zip_strerror(archive));
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
}

// Low byte first, as ZIP requires. Bits above the lowest 16 are dropped.
void put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Low half first: 0x04034b50 becomes the bytes 50 4b 03 04, which start with "PK".
void put32(std::string& out, std::uint64_t value) {
    put16(out, static_cast<unsigned>(value & 0xFFFF));
    put16(out, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

// `crc` and `size` describe the uncompressed bytes, while `data` is what the archive holds. For a
// stored entry, data.size() and `size` agree unless a claimed size replaces the latter.
struct PackedEntry {
    std::string data;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
    bool deflated = false;
};

PackedEntry deflated_zeros(std::uint64_t count) {
    z_stream stream{};
    // Negative window bits give a raw deflate stream without zlib header and checksum, which is
    // the form a ZIP entry holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // One block of 1 MiB is fed again and again, so memory does not grow with `count`.
    const std::string zeros(1u << 20, '\0');
    PackedEntry packed{{}, static_cast<std::uint32_t>(crc32(0, nullptr, 0)), count, true};
    char buffer[1 << 16];
    std::uint64_t left = count;
    int code = Z_OK;
    // For 2.5 MiB the pieces are 1, 1 and 0.5 MiB. `left` reaches 0 with the third, which is
    // passed with Z_FINISH, and deflate then reports the end of the stream.
    while (code != Z_STREAM_END) {
        const auto piece = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = piece;
        packed.crc = static_cast<std::uint32_t>(crc32(packed.crc, stream.next_in, piece));
        left -= piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means that more output may be waiting, so deflate is called
        // again until it leaves some space.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            code = deflate(&stream, flush);
            packed.data.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return packed;
}

// A local or central header's fields from "version needed" to the name's length.
void put_entry_fields(std::string& out, const PackedEntry& packed, std::size_t name_size) {
    put16(out, 20);                                // version needed
    put16(out, 0);                                 // flags
    put16(out, packed.deflated ? 8 : 0);           // method
    put16(out, 0);                                 // time
    // The day is in the low 5 bits, the month in the next 4 and the years since 1980 above: 0x21
    // is 1 + (1 << 5) + (0 << 9).
    put16(out, 0x21);                              // date: 1980-01-01
    put32(out, packed.crc);
    // The compressed size comes before the uncompressed one.
    put32(out, packed.data.size());
    put32(out, packed.size);
    put16(out, static_cast<unsigned>(name_size));
}

}  // namespace

std::string raw_zip(const std::vector<RawZipEntry>& entries) {
    std::string out;
    std::string directory;
    for (const auto& entry : entries) {
        // A `zeros` count above 0 wins, and `content` is then ignored.
        PackedEntry packed = entry.zeros > 0
                                 ? deflated_zeros(entry.zeros)
                                 : PackedEntry{entry.content,
                                               static_cast<std::uint32_t>(crc32(
                                                   0, reinterpret_cast<const Bytef*>(entry.content.data()),
                                                   static_cast<uInt>(entry.content.size()))),
                                               entry.content.size(), false};
        // Changes only the stated size, in both headers alike. The data and the checksum still
        // describe the real content.
        if (entry.claimed) packed.size = *entry.claimed;
        // Taken before the local header is written, because the central directory must point at
        // its first byte. An entry "a" with content "hi" takes 30 + 1 + 2 bytes, so the next one
        // starts at 33.
        const auto offset = out.size();
        put32(out, 0x04034b50);
        put_entry_fields(out, packed, entry.name.size());
        put16(out, 0);  // extra field
        out += entry.name;
        out += packed.data;

        put32(directory, 0x02014b50);
        put16(directory, 20);  // version made by
        put_entry_fields(directory, packed, entry.name.size());
        put16(directory, 0);   // extra field
        put16(directory, 0);   // comment
        put16(directory, 0);   // disk
        put16(directory, 0);   // internal attributes
        put32(directory, 0);   // external attributes
        put32(directory, offset);
        directory += entry.name;
    }
    const auto directory_offset = out.size();
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The count is written twice, for this disk and for the whole archive, which are the same
    // here. The field has 16 bits, so it can state at most 65535 entries.
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, directory.size());
    put32(out, directory_offset);
    put16(out, 0);  // comment
    return out;
}

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    // ZIP_TRUNCATE drops the entries of a file already at this path instead of adding to them.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("zip_open failed: " + std::to_string(code));
    try {
        for (const auto& entry : entries) add_entry(archive, entry);
    } catch (...) {
        // Frees the archive without writing it, then passes the original exception on.
        zip_discard(archive);
        throw;
    }
    // The buffers are read here, while `entries` is still alive.
    if (zip_close(archive) != 0) {
        // The text belongs to the archive, so it is copied before zip_discard frees it.
        std::string text = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_close: " + text);
    }
}

std::string gzip(std::string_view data) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer around the data.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives an upper limit for the output, so one call with Z_FINISH is enough. The
    // string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so zlib's memory is released on the failing path too.
    if (code != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

std::string fit_bytes(int seed) {
    // The length is given because the literal contains zero bytes, and the string would otherwise
    // end at the first one: 8 bytes, ".FIT" and 2 more make 14.
    std::string bytes("\x0e\x20\x8b\x08\x00\x00\x00\x00.FIT\x00\x00", 14);
    bytes += "record-" + std::to_string(seed);
    return bytes;
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace paceloom::testing
