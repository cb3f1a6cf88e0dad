// Test-time fixtures made by the real tools: throw-away minisign key pairs and signatures, and a
// self-signed TLS certificate for 127.0.0.1 made by openssl. Nothing here is committed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace paceloom::testing {

// Runs `argv` (looked up on PATH) with stdin, stdout and stderr on /dev/null; its exit status, or -1.
int run_tool(const std::vector<std::string>& argv);

std::string base64(std::string_view bytes);
std::string unbase64(std::string_view text);
std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, std::string_view bytes);

class SigningKey {
public:
    // A new unencrypted key pair in `dir`, its files named after `name`.
    SigningKey(const std::filesystem::path& dir, const std::string& name);

    // Base64 of the public-key text, as the release channel carries it.
    std::string public_key() const;
    // Base64 of the whole signature text for `file`, as a manifest carries it.
    std::string sign(const std::filesystem::path& file, bool legacy = false,
                     const std::string& trusted_comment = "timestamp:0\tfile:package") const;

private:
    std::filesystem::path public_file_;
    std::filesystem::path secret_file_;
};

// Replaces line `index` (0-based) of the decoded signature text and encodes it again.
std::string edit_signature_line(const std::string& signature, std::size_t index, const std::string& line);

struct Certificate {
    std::filesystem::path cert;  // also the trust anchor the client is given
    std::filesystem::path key;
};
Certificate make_loopback_certificate(const std::filesystem::path& dir);

}  // namespace paceloom::testing
