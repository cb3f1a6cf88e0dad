/*
 * Checks verify_file and parse_public_key against signatures and keys made during the test. The
 * fixture signs one package file with a release key and a second, unrelated key; the tests then
 * alter the signature text, the package or the key text and expect a specific error for each. The
 * last tests look at the public key built into the program and need no fixture.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "updater/minisign.h"
#include "updater/release_channel.h"
#include "updater/tools.h"

namespace paceloom::updater {
namespace {

using testing::SigningKey;
using testing::TempDir;

class MinisignTest : public ::testing::Test {
protected:
    // Both keys are created inside dir, which is therefore declared before them; the names keep
    // their files apart.
    MinisignTest() : key(dir.path(), "release"), other_key(dir.path(), "other") {
        std::string bytes;
        // The largest product, 99999 * 7919 = 791892081, still fits in a 32-bit int. For i = 1 the
        // byte is 7919 % 251 = 138.
        for (int i = 0; i < 100000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
        testing::write_file(package, bytes);
    }

    PublicKey public_key() const {
        auto parsed = parse_public_key(key.public_key());
        EXPECT_TRUE(parsed.ok()) << parsed.error();
        return parsed.value();
    }

    TempDir dir;
    SigningKey key;
    SigningKey other_key;
    std::filesystem::path package = dir / "package.bin";
};

TEST_F(MinisignTest, AcceptsBothSignatureForms) {
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy" : "prehashed");
        const Status verified = verify_file(package, key.sign(package, legacy), public_key());
        EXPECT_TRUE(verified.ok()) << verified.error();
    }
}

TEST_F(MinisignTest, RefusesEveryTampering) {
    const std::string good = key.sign(package);
    const std::string good_legacy = key.sign(package, true);
    const std::string foreign = other_key.sign(package);
    const auto good_lines = testing::unbase64(good);
    const auto foreign_lines = testing::unbase64(foreign);
    // Returns a line counted from 0, without its line break. For "a\nbc\n" and index 1, start
    // moves to 2, the next break is at 4, and the result is "bc".
    auto line = [](const std::string& text, int index) {
        std::size_t start = 0;
        for (int i = 0; i < index; ++i) start = text.find('\n', start) + 1;
        return text.substr(start, text.find('\n', start) - start);
    };
    // The other key's signature under the release key's id: only the Ed25519 check can catch it.
    std::string forged_blob = testing::unbase64(line(foreign_lines, 1));
    const std::string release_blob = testing::unbase64(line(good_lines, 1));
    // A signature blob starts with two bytes for the algorithm and eight for the key id, so this
    // swaps bytes 2 to 9 and leaves the foreign signature after them as it was.
    forged_blob.replace(2, 8, release_blob.substr(2, 8));

    struct Case {
        const char* name;
        std::string signature;
        const char* error;
    };
    const Case cases[] = {
        {"another key", foreign, "The update was signed with another key."},
        {"forged key id", testing::edit_signature_line(foreign, 1, testing::base64(forged_blob)),
         "The update package does not match its signature."},
        {"edited trusted comment", testing::edit_signature_line(good, 2, "trusted comment: timestamp:1\tfile:other"),
         "The trusted comment of the update signature was changed."},
        {"edited legacy trusted comment", testing::edit_signature_line(good_legacy, 2, "trusted comment: x"),
         "The trusted comment of the update signature was changed."},
        {"not base64", "%%%", "The update signature is unreadable."},
        {"three lines", testing::base64("untrusted comment: a\nRUQ=\ntrusted comment: b\n"),
         "The update signature is unreadable."},
        {"unknown algorithm", testing::edit_signature_line(good, 1, testing::base64("Xx" + release_blob.substr(2))),
         "The update signature uses an unknown algorithm."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status verified = verify_file(package, c.signature, public_key());
        ASSERT_FALSE(verified.ok());
        EXPECT_EQ(verified.error(), c.error);
    }
}

TEST_F(MinisignTest, RefusesAChangedByteInEitherForm) {
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy" : "prehashed");
        const std::string signature = key.sign(package, legacy);
        std::string bytes = testing::read_file(package);
        bytes[54321] = static_cast<char>(bytes[54321] ^ 1);
        // The altered bytes go to a separate file, so the package stays intact and the next round
        // signs the same content again.
        const auto changed = dir / (legacy ? "changed-legacy.bin" : "changed.bin");
        testing::write_file(changed, bytes);
        const Status verified = verify_file(changed, signature, public_key());
        ASSERT_FALSE(verified.ok());
        EXPECT_EQ(verified.error(), "The update package does not match its signature.");
    }
}

TEST(ReleaseKey, TheBuiltInKeyIsAMinisignPublicKey) {
    // Padded base64 comes in groups of four characters, 38 of them here, so a character lost or
    // added in the constant fails this check.
    EXPECT_EQ(std::string(kUpdatePublicKey).size(), 152u);
    EXPECT_TRUE(parse_public_key(kUpdatePublicKey).ok());
}

TEST(ReleaseKey, RefusesMalformedKeys) {
    const std::string key_line = "RWTHx6cjp/7Q0NqTC/SFXfTSsru4kyuxoG7htDkYmAqP6m0EnqMh8w3p";
    // In order: text that is not base64, a key without its comment line, a key that is too short,
    // and a full-length key followed by an extra line.
    for (const std::string& text : {std::string("not base64!"), testing::base64(key_line + "\n"),
                                    testing::base64("untrusted comment: k\nRWTHx6cjp/7Q0NqT\n"),
                                    testing::base64("untrusted comment: k\n" + key_line + "\nextra\n")}) {
        SCOPED_TRACE(text);
        const auto parsed = parse_public_key(text);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error(), "The update signing key is unreadable.");
    }
}

}  // namespace
}  // namespace paceloom::updater
