/*
 * Checks gunzip on streams of one or more gzip members, both intact and damaged. The helpers build
 * the inputs: noise makes content that stays large when compressed, and bad_check spoils a
 * finished member. Each row is unpacked under its own size bound and outcome folds the result into
 * one string.
 */
#include "files_import/gzip.h"

#include <gtest/gtest.h>

#include "support/archive_builder.h"

namespace paceloom::files_import {
namespace {

using testing::gzip;

// Errors get a prefix so that one expected column in the table can hold either content or a
// failure.
std::string outcome(const Result<std::string>& result) {
    return result.ok() ? result.value() : "error: " + result.error();
}

// The last byte of a member's CRC-32 changed: the member's content no longer matches its check.
std::string bad_check(std::string member) {
    // A member ends with four bytes of CRC-32 and then four of length, so size() - 5 is the last
    // byte of the check. A string shorter than five bytes would make the index wrap.
    member[member.size() - 5] = static_cast<char>(member[member.size() - 5] ^ 0x01);
    return member;
}

// Bytes that do not compress, so that a member spans several of the pieces the decoder is handed.
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string out(size, '\0');
    for (auto& c : out) {
        // The unsigned arithmetic wraps at 32 bits by design, and the top byte is taken because
        // the low bits of such a generator repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

TEST(Gunzip, EveryMemberIsReadAndTheirContentsJoin) {
    const std::string big = noise(70000, 1);
    const std::string other = noise(50000, 2);
    const struct {
        const char* what;
        std::string compressed;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"one member", gzip("first"), 1000, "first"},
        {"two members", gzip("first,") + gzip("second"), 1000, "first,second"},
        {"an empty member between", gzip("a") + gzip("") + gzip("b"), 1000, "ab"},
        {"members larger than the input piece", gzip(big) + gzip(other), 300000, big + other},
        {"zero padding after the last member", gzip("a") + gzip("b") + std::string(512, '\0'), 1000, "ab"},
        {"bytes that start no member", gzip("a") + "trailing", 1000, "a"},
        {"the bound across members", gzip("first,") + gzip("second"), 8, "first,se"},
        {"a damaged second member", gzip("a") + bad_check(gzip("b")), 1000, "error: incorrect data check"},
        {"a second member cut short", gzip("a") + gzip("second").substr(0, 15), 1000,
         "error: unexpected end of gzip stream"},
        {"a first member cut short", gzip("first").substr(0, 15), 1000, "error: unexpected end of gzip stream"},
    };
    // Reaching the bound is a success with shortened content: with 8 bytes allowed, the six of
    // "first," leave room for "se". A damaged later member, by contrast, discards what the earlier
    // one gave.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome(gunzip(c.compressed, c.max)), c.expected);
    }
}

}  // namespace
}  // namespace paceloom::files_import
