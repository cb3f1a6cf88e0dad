/*
 * Runs command-line tools as child processes and passes the text files they write on as base64
 * strings. The signing and certificate code goes through one launcher, and a nonzero result
 * becomes an exception naming the command. A key pair is generated on construction, so later
 * signing and public-key reads work from files already on disk. Signature editing decodes, swaps
 * one line and encodes again, without signing anew.
 */
#include "updater/tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace paceloom::testing {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void require(int status, const std::string& what) {
    if (status != 0) throw std::runtime_error(what + " failed with status " + std::to_string(status));
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

int run_tool(const std::vector<std::string>& argv) {
    // posix_spawnp takes non-const char pointers, so they point into this copy, which must stay
    // unchanged until the spawn returns.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (auto& arg : args) raw.push_back(arg.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With stdin on /dev/null, a tool that reads it for input gets end of file instead of blocking
    // the run.
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit status, so it also yields -1.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string base64(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 because size() - 2 would wrap around for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Going through unsigned char keeps bytes of 0x80 and above from sign-extending over their
        // neighbours.
        const auto n = (unsigned(static_cast<unsigned char>(bytes[i])) << 16) |
                       (unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                       unsigned(static_cast<unsigned char>(bytes[i + 2]));
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(n >> shift) & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One leftover byte gives two characters and two pads: "M" is 77, so the sextets are 19
        // and 16, giving "TQ==".
        unsigned n = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) n |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string unbase64(std::string_view text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const auto at = kAlphabet.find(c);
        if (at == std::string_view::npos) continue;  // padding
        // Old high bits may shift out of the buffer harmlessly, since fewer than 8 bits are
        // pending here. For "TQ==", 19 then 16 make 1232 with 12 bits; shifting by 4 yields 77,
        // "M", and the last 4 bits are dropped.
        buffer = (buffer << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

SigningKey::SigningKey(const std::filesystem::path& dir, const std::string& name)
    : public_file_(dir / (name + ".pub")), secret_file_(dir / (name + ".key")) {
    // -W skips the password, which lets later signing run unattended; -f overwrites an existing
    // pair.
    require(run_tool({"minisign", "-G", "-W", "-f", "-p", public_file_.string(), "-s", secret_file_.string()}),
            "minisign -G");
}

std::string SigningKey::public_key() const {
    return base64(read_file(public_file_));
}

std::string SigningKey::sign(const std::filesystem::path& file, bool legacy, const std::string& trusted_comment) const {
    const auto signature = file.string() + ".minisig";
    std::vector<std::string> argv = {"minisign", "-S", "-s", secret_file_.string(), "-m", file.string(),
                                     "-x", signature, "-t", trusted_comment};
    if (legacy) argv.push_back("-l");
    require(run_tool(argv), "minisign -S");
    return base64(read_file(signature));
}

std::string edit_signature_line(const std::string& signature, std::size_t index, const std::string& line) {
    auto lines = split_lines(unbase64(signature));
    // An index past the last line throws std::out_of_range.
    lines.at(index) = line;
    std::string text;
    // Every line ends in a newline, even if the decoded text lacked a final one.
    for (const auto& each : lines) text += each + "\n";
    return base64(text);
}

Certificate make_loopback_certificate(const std::filesystem::path& dir) {
    Certificate made{dir / "cert.pem", dir / "key.pem"};
    // -nodes leaves the key unencrypted, so no passphrase is asked for. The address is also in
    // subjectAltName, where TLS clients look when matching an IP.
    require(run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                      "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                      "-keyout", made.key.string(), "-out", made.cert.string()}),
            "openssl req");
    return made;
}

}  // namespace paceloom::testing
