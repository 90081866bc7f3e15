// DynString: buffer rules, substring and number conversions.
#include <gtest/gtest.h>

#include <cstring>

#include "core/dynstring.h"

// A default-constructed string owns a 256-byte buffer that is entirely zero, so c_str() is empty
// and every byte up to capacity() can be read.
TEST(DynString, DefaultOwns256ZeroBytes) {
    DynString s;
    ASSERT_EQ(s.capacity(), 256u);
    for (size_t i = 0; i < 256; ++i) ASSERT_EQ(s.data()[i], 0);
}

TEST(DynString, AssignKeepsALargeEnoughBufferAndClearsIt) {
    // The long text here fits easily in the default 256 bytes. The loop below then checks that
    // assigning "abc" keeps that buffer and zeroes every byte after the new text, not just the
    // terminator, so no old text is left behind.
    DynString s("a long text that fills more than three bytes");
    s.assign("abc");
    EXPECT_EQ(s.capacity(), 256u);
    EXPECT_STREQ(s.c_str(), "abc");
    for (size_t i = 3; i < 256; ++i) ASSERT_EQ(s.data()[i], 0) << i;
}

// Growth is exact, not doubled. 300 characters need 301 bytes, past the 256 default, so capacity
// becomes 301. Appending "yz" makes 302 characters and 303 bytes. append("hello", 2) adds only
// "he".
TEST(DynString, AssignAndAppendGrowToExactSize) {
    DynString s;
    std::string big(300, 'x');
    s.assign(big.c_str());
    EXPECT_EQ(s.capacity(), 301u);
    s.append("yz");
    EXPECT_EQ(s.capacity(), 303u);
    EXPECT_EQ(s.length(), 302);
    s.append("hello", 2);
    EXPECT_EQ(std::string(s.c_str()).substr(300), "yzhe");
}

// The length limits how much is copied. 3 takes "hel", a negative length gives empty text, and a
// length past the terminator stops there. A null source gives the default empty 256-byte buffer.
TEST(DynString, ConstructionFromTextAndLength) {
    EXPECT_STREQ(DynString("hello", 3).c_str(), "hel");
    EXPECT_STREQ(DynString("hello", -1).c_str(), "");
    EXPECT_STREQ(DynString("hi", 10).c_str(), "hi");   // stops at the terminator
    EXPECT_EQ(DynString(nullptr).capacity(), 256u);
}

// The source points into the string's own buffer, which growth may replace. Appending "abc" to
// itself must still give "abcabc", and assigning from offset 3 of that buffer must give "abc".
TEST(DynString, SelfAssignAndSelfAppend) {
    DynString s("abc");
    s.append(s.c_str());
    EXPECT_STREQ(s.c_str(), "abcabc");
    s.assign(s.c_str() + 3);
    EXPECT_STREQ(s.c_str(), "abc");
}

// Each case is text, start, count and the expected result. The range is clamped to the text: a
// start at or past the end gives empty text, and a count past the end is cut. A negative start
// shortens the count, so (-2, 4) covers indices -2..1 and keeps "ab".
TEST(DynString, Substring) {
    struct Case {
        const char* text;
        int start, count;
        const char* want;
    } cases[] = {
        {"abcdef", 1, 3, "bcd"},  {"abcdef", 4, 10, "ef"}, {"abcdef", 6, 2, ""},
        {"abcdef", 9, 2, ""},     {"abcdef", -2, 4, "ab"}, {"abcdef", 0, 0, ""},
        {"", 0, 3, ""},
    };
    for (const Case& c : cases) {
        DynString s(c.text);
        EXPECT_STREQ(s.substring(c.start, c.count).c_str(), c.want)
            << c.text << " " << c.start << " " << c.count;
    }
    // The buffer is sized from the requested count (10 + 1 = 11), not from the two characters
    // actually copied.
    EXPECT_EQ(DynString("abcdef").substring(4, 10).capacity(), 11u);
}

// The result's buffer is exactly the joined length plus one for the terminator, with no spare
// room.
TEST(DynString, ConcatJoinsInAnExactBuffer) {
    DynString joined = concat(DynString("/base"), "/data/x.png");
    EXPECT_STREQ(joined.c_str(), "/base/data/x.png");
    EXPECT_EQ(joined.capacity(), std::strlen("/base/data/x.png") + 1);
}

// Zeros go in front of the decimal text until it reaches the width. A minus sign counts as text,
// so -5 at width 3 becomes "0-5". Text already as wide as the width, a width of 0 or less, and
// INT_MIN are left unpadded.
TEST(DynString, FromIntPadded) {
    struct Case {
        int value, width;
        const char* want;
    } cases[] = {
        {7, 3, "007"}, {100, 3, "100"}, {1234, 3, "1234"}, {-5, 3, "0-5"},
        {42, 0, "42"}, {42, -1, "42"},  {0, 3, "000"},     {-2147483647 - 1, 3, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(fromIntPadded(c.value, c.width).c_str(), c.want) << c.value << " " << c.width;
}

// A leading space and sign are accepted and reading stops at the first non-digit. Empty or
// non-numeric text gives 0, and a value too large for int is expected to come back as INT_MAX.
TEST(DynString, ToIntFollowsAtoi) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"00A", 0}, {"011", 11}, {"-12x", -12}, {"", 0}, {"  7", 7},
                 {"+3", 3},  {"abc", 0},  {"99999999999", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(toInt(DynString(c.text)), c.want) << c.text;
}
