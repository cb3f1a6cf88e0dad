/*
 * Decodes minisign public keys and signatures and checks a package file against them with
 * libsodium. Both inputs are base64 around a small text whose key and signature lines are base64
 * again, so parsing decodes twice: the text first, then single lines into fixed-size blobs.
 * verify_file runs the checks in order: library start, signature format, key id, file signature,
 * then the global signature over the trusted comment. The first failure ends the check with its
 * own message.
 */
#include "updater/minisign.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sodium.h>

namespace paceloom::updater {

namespace {

// The trailing space belongs to both prefixes, so a comment line that ends right after the colon
// is refused.
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Two algorithm letters, eight key id bytes and the 64-byte Ed25519 signature make 74 bytes.
constexpr std::size_t kSignatureBlobSize = 2 + 8 + crypto_sign_BYTES;
// The same layout with the 32-byte public key in place of the signature makes 42 bytes.
constexpr std::size_t kKeyBlobSize = 2 + 8 + crypto_sign_PUBLICKEYBYTES;

const Error kUnreadableSignature{"The update signature is unreadable."};

std::optional<std::vector<unsigned char>> decode_base64(std::string_view text) {
    // Every four characters give at most three bytes, and the extra three cover a remainder from
    // the rounded-down division. The 100 characters of a 74-byte blob get a 78-byte buffer, which
    // is cut to the decoded length afterwards.
    std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // A null end pointer makes libsodium refuse anything after the last valid character.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

// Lines without their "\n" or "\r\n"; a final line break does not start another line.
std::vector<std::string_view> split_lines(std::string_view text) {
    // The returned views point into the caller's text, which has to outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<std::string> decode_text(std::string_view base64) {
    const auto bytes = decode_base64(base64);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// A decoded signature that owns its data, so it outlives the decoded text it was read from.
struct Signature {
    bool prehashed = false;
    std::array<std::uint8_t, 8> key_id{};
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    // Held without its "trusted comment: " prefix, because the global signature covers only the
    // words after it.
    std::string trusted_comment;
    std::array<unsigned char, crypto_sign_BYTES> global_signature{};
};

Result<Signature> parse_signature(std::string_view signature_base64) {
    const auto text = decode_text(signature_base64);
    if (!text) return kUnreadableSignature;
    const auto lines = split_lines(*text);
    // Requiring exactly four lines comes first in the condition, so the indexing here and below
    // stays in range.
    if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
        return kUnreadableSignature;
    }
    const auto blob = decode_base64(lines[1]);
    const auto global = decode_base64(lines[3]);
    // The exact sizes have to be settled before the fixed offsets below are read.
    if (!blob || blob->size() != kSignatureBlobSize || !global || global->size() != crypto_sign_BYTES) {
        return kUnreadableSignature;
    }
    Signature sig;
    // The two forms differ only in the case of the second letter, and this flag decides later
    // whether the file's hash or its full content is verified.
    if (std::memcmp(blob->data(), "ED", 2) == 0) sig.prehashed = true;
    else if (std::memcmp(blob->data(), "Ed", 2) != 0) return Error{"The update signature uses an unknown algorithm."};
    // Bytes 2 to 9 are the key id and bytes 10 to 73 the signature.
    std::memcpy(sig.key_id.data(), blob->data() + 2, sig.key_id.size());
    std::memcpy(sig.signature.data(), blob->data() + 10, sig.signature.size());
    sig.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
    std::memcpy(sig.global_signature.data(), global->data(), sig.global_signature.size());
    return sig;
}

// The bytes the file signature covers: the BLAKE2b-512 hash of the file, or the whole file (legacy form).
Result<std::vector<unsigned char>> signed_message(const std::filesystem::path& file, bool prehashed) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Could not read the downloaded update."};
    crypto_generichash_state state;
    // No key and the largest output size, 64 bytes, give plain BLAKE2b-512, which the prehashed
    // form signs.
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<unsigned char> whole;
    std::vector<char> chunk(1 << 16);
    // The last read usually comes up short and sets the fail state, yet its bytes still count, so
    // the size comes from gcount. A file of 100000 bytes is taken as 65536 and then 34464 bytes
    // before the loop ends.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
        if (prehashed) crypto_generichash_update(&state, bytes, count);
        else whole.insert(whole.end(), bytes, bytes + count);
    }
    // End of file also stops the loop, so only the bad state is treated as a read error; without
    // this check a partly read file would be reported as a signature mismatch.
    if (in.bad()) return Error{"Could not read the downloaded update."};
    if (!prehashed) return whole;
    std::vector<unsigned char> hash(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&state, hash.data(), hash.size());
    return hash;
}

bool sodium_ready() {
    // sodium_init returns 1 when the library is already running, so only a negative value is a
    // failure. The static runs it once and remembers the outcome, including a failed one.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

Result<PublicKey> parse_public_key(std::string_view base64_text) {
    const Error unreadable{"The update signing key is unreadable."};
    const auto text = decode_text(base64_text);
    if (!text) return unreadable;
    const auto lines = split_lines(*text);
    if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) return unreadable;
    const auto blob = decode_base64(lines[1]);
    // The key blob is marked "Ed" whichever form the signatures take; "ED" occurs only in
    // signatures.
    if (!blob || blob->size() != kKeyBlobSize || std::memcmp(blob->data(), "Ed", 2) != 0) return unreadable;
    PublicKey key;
    std::memcpy(key.key_id.data(), blob->data() + 2, key.key_id.size());
    std::memcpy(key.key.data(), blob->data() + 10, key.key.size());
    return key;
}

Status verify_file(const std::filesystem::path& file, std::string_view signature_base64, const PublicKey& key) {
    if (!sodium_ready()) return Error{"Could not start the signature check."};
    auto parsed = parse_signature(signature_base64);
    if (!parsed.ok()) return parsed.failure();
    const Signature& sig = parsed.value();
    // The id is only a label that picks the key, and comparing it gives a clearer message than a
    // failed signature would. The proof comes from the two verifications below.
    if (sig.key_id != key.key_id) return Error{"The update was signed with another key."};
    const auto message = signed_message(file, sig.prehashed);
    if (!message.ok()) return message.failure();
    if (crypto_sign_verify_detached(sig.signature.data(), message.value().data(), message.value().size(),
                                    key.key.data()) != 0) {
        return Error{"The update package does not match its signature."};
    }
    // The global signature covers the 64 raw signature bytes followed directly by the comment
    // text, which binds the comment to this one file signature. Order and content must match
    // exactly or a genuine signature fails.
    std::vector<unsigned char> global_message(sig.signature.begin(), sig.signature.end());
    global_message.insert(global_message.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
    if (crypto_sign_verify_detached(sig.global_signature.data(), global_message.data(), global_message.size(),
                                    key.key.data()) != 0) {
        return Error{"The trusted comment of the update signature was changed."};
    }
    return {};
}

}  // namespace paceloom::updater
