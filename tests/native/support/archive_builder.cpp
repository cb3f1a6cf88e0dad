#include "support/archive_builder.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include <zip.h>
#include <zlib.h>

namespace paceloom::testing {

namespace {

void add_entry(zip_t* archive, const ZipEntry& entry) {
    if (entry.folder) {
        if (zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
            throw std::runtime_error(std::string("zip_dir_add: ") + zip_strerror(archive));
        }
        return;
    }
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    if (source == nullptr) throw std::runtime_error(std::string("zip_source_buffer: ") + zip_strerror(archive));
    const auto index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        throw std::runtime_error(std::string("zip_file_add: ") + zip_strerror(archive));
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
}

}  // namespace

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw std::runtime_error("zip_open failed: " + std::to_string(code));
    try {
        for (const auto& entry : entries) add_entry(archive, entry);
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    // The buffers are read here, while `entries` is still alive.
    if (zip_close(archive) != 0) {
        std::string text = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_close: " + text);
    }
}

std::string gzip(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int code = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

std::string fit_bytes(int seed) {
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
