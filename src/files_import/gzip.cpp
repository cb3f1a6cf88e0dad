#include "files_import/gzip.h"

#include <algorithm>
#include <memory>

#include <zlib.h>

namespace paceloom::files_import {

namespace {

// Input is handed to the decoder in pieces of this size, as a buffered reader would.
constexpr std::size_t kInputChunk = 32768;

struct EndInflate {
    void operator()(z_stream* stream) const noexcept { inflateEnd(stream); }
};

std::string decoder_error(const z_stream& stream, int code) {
    if (code == Z_MEM_ERROR) return "out of memory";
    if (stream.msg != nullptr) return stream.msg;
    return "corrupt gzip stream";
}

// The input the decoder has not taken yet: what is left of the piece it holds, then the rest.
std::string_view rest_of(std::string_view compressed, std::size_t consumed, const z_stream& stream) {
    return compressed.substr(consumed - stream.avail_in);
}

bool starts_member(std::string_view rest) {
    return rest.size() >= 2 && static_cast<unsigned char>(rest[0]) == 0x1f &&
           static_cast<unsigned char>(rest[1]) == 0x8b;
}

}  // namespace

Result<std::string> gunzip(std::string_view compressed, std::size_t max) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return Error{"out of memory"};
    std::unique_ptr<z_stream, EndInflate> owner(&stream);

    std::string out(std::min<std::size_t>(max, std::max<std::size_t>(compressed.size() * 4, 65536)), '\0');
    std::size_t used = 0;
    std::size_t consumed = 0;
    int code = Z_OK;
    while (used < max) {
        if (code == Z_STREAM_END) {
            // Members follow one another (as `cat a.gz b.gz` or a parallel compressor writes them) and
            // their contents join; bytes after the last member that start no member are left, as gzip does.
            if (!starts_member(rest_of(compressed, consumed, stream))) break;
            inflateReset(&stream);
        }
        if (used == out.size()) out.resize(std::min(max, out.size() * 2));
        if (stream.avail_in == 0) {
            const auto piece = std::min(kInputChunk, compressed.size() - consumed);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + consumed));
            stream.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        const auto room = std::min<std::size_t>(out.size() - used, 1u << 30);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        code = inflate(&stream, Z_NO_FLUSH);
        used += room - stream.avail_out;
        if (code == Z_BUF_ERROR && stream.avail_in == 0 && consumed == compressed.size()) {
            return Error{"unexpected end of gzip stream"};
        }
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            return Error{decoder_error(stream, code)};
        }
    }
    out.resize(used);
    return out;
}

}  // namespace paceloom::files_import
