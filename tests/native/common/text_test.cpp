/*
 * Checks UTF-8 validation, the lossy repair of invalid bytes, and trimming by Unicode's
 * White_Space property rather than by ASCII blanks.
 */
#include <gtest/gtest.h>

#include "common/text.h"

namespace paceloom::text {
namespace {

TEST(Text, Utf8Validity) {
    struct Case {
        const char* bytes;
        bool valid;
        const char* lossy;
    };
    // A broken sequence costs one U+FFFD, and reading resumes at the next byte: the y after a lone
    // C3 survives, while the surrogate's three bytes give three replacements.
    const Case cases[] = {
        {"k\xC3\xA9y", true, "k\xC3\xA9y"},
        {"k\xC3y", false, "k\xEF\xBF\xBDy"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong '/'
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
        {"\xF0\x9F\x8F\x83", true, "\xF0\x9F\x8F\x83"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(valid_utf8(c.bytes), c.valid);
        EXPECT_EQ(lossy_utf8(c.bytes), c.lossy);
    }
}

TEST(Text, WhiteSpaceIsUnicodes) {
    // An em space leads and a next-line character trails; the inner spaces stay.
    EXPECT_EQ(trim_white_space("\xE2\x80\x83 k e y\xC2\x85\n"), "k e y");
    EXPECT_EQ(trim_white_space("\xE3\x80\x80x\xC2\xA0"), "x");
    EXPECT_TRUE(is_blank(""));
    EXPECT_TRUE(is_blank(" \t\r\n\xC2\xA0\xE3\x80\x80"));
    EXPECT_FALSE(is_blank("\xE2\x80\x8B"));  // a zero-width space is not White_Space
    EXPECT_FALSE(is_blank(" x "));
}

}  // namespace
}  // namespace paceloom::text
