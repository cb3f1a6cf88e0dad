// Minisign signature checks for downloaded update packages: the public key of the release channel, and a
// package file checked against the signature text its manifest carries. Both the prehashed form ("ED",
// Ed25519 over the BLAKE2b-512 hash of the file) and the legacy form ("Ed", over the file itself) are
// accepted; the trusted comment's global signature must verify too.
//
//   auto key = parse_public_key(kUpdatePublicKey);            // base64 of the two-line .pub text
//   Status ok = verify_file(path, manifest_signature, key.value());
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/result.h"

namespace paceloom::updater {

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};
};

// `base64_text` is standard base64 of the public-key file: an untrusted comment line, then the key line.
Result<PublicKey> parse_public_key(std::string_view base64_text);

// `signature_base64` is standard base64 of the whole signature file (untrusted comment, signature,
// trusted comment, global signature). Succeeds only when every check passes; the error says which failed.
Status verify_file(const std::filesystem::path& file, std::string_view signature_base64, const PublicKey& key);

}  // namespace paceloom::updater
