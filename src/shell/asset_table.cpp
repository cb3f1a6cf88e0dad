/*
 * Looks up request paths in a table of compressed files, names their content type and unpacks
 * their bytes. The functions share no state and call on one another little: a caller finds an
 * entry, takes the type from its key and passes its compressed bytes to the decoder. A path with
 * no entry falls back to the entry document, so the type should come from the found entry's key
 * and not from the requested path.
 */
#include "shell/asset_table.h"

#include <brotli/decode.h>

#include <array>
#include <memory>
#include <utility>

namespace paceloom::shell {

namespace {

const Asset* exact(std::span<const Asset> table, std::string_view key) {
    for (const auto& asset : table) {
        if (asset.key == key) return &asset;
    }
    return nullptr;
}

// A dot counts only after the last slash: "/app.v2/readme" has no extension, while
// "/app.v2/readme.txt" gives "txt". The comparison with the type list is case-sensitive.
std::string_view extension(std::string_view key) {
    const auto slash = key.rfind('/');
    const auto dot = key.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return key.substr(dot + 1);
}

}  // namespace

const Asset* find_asset(std::span<const Asset> table, std::string_view path) {
    const std::string key(path);
    // For "/about" the candidates are "/about", "/about.html" and "/about/index.html"; for
    // "/docs/" the last one is "/docs/index.html", without a doubled slash.
    const std::string directory_index = key.ends_with('/') ? key + "index.html" : key + "/index.html";
    for (const std::string& candidate : {key, key + ".html", directory_index}) {
        if (const Asset* found = exact(table, candidate)) return found;
    }
    return exact(table, kEntryDocument);
}

std::string_view content_type(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kTypes = {{
        {"html", "text/html"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"css", "text/css"},
        {"json", "application/json"},
        {"woff2", "font/woff2"},
        {"woff", "font/woff"},
        {"ttf", "font/ttf"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"ico", "image/x-icon"},
        {"txt", "text/plain"},
        {"wasm", "application/wasm"},
    }};
    const auto ext = extension(key);
    for (const auto& [known, type] : kTypes) {
        if (ext == known) return type;
    }
    return "application/octet-stream";
}

Result<std::string> decompress(std::string_view brotli) {
    struct Free {
        void operator()(BrotliDecoderState* s) const noexcept { BrotliDecoderDestroyInstance(s); }
    };
    std::unique_ptr<BrotliDecoderState, Free> state(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!state) return Error{"cannot start the Brotli decoder"};

    std::string out;
    auto in = reinterpret_cast<const std::uint8_t*>(brotli.data());
    std::size_t available_in = brotli.size();
    std::array<std::uint8_t, 64 * 1024> chunk;
    for (;;) {
        auto* next_out = chunk.data();
        std::size_t available_out = chunk.size();
        const auto rc = BrotliDecoderDecompressStream(state.get(), &available_in, &in, &available_out,
                                                      &next_out, nullptr);
        // The output is appended before the result code is looked at, because the final call
        // delivers bytes together with its success code.
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
        if (rc == BROTLI_DECODER_RESULT_SUCCESS) return out;
        // Wanting more input when none is left means the data is cut short; without this test the
        // loop would spin forever. A full chunk is neither case and simply goes round again.
        if (rc == BROTLI_DECODER_RESULT_ERROR ||
            (rc == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT && available_in == 0)) {
            return Error{"a page file is damaged (Brotli data does not decode)"};
        }
    }
}

}  // namespace paceloom::shell
