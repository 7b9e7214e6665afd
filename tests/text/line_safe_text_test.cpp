#include <gtest/gtest.h>

#include <string>

#include "text/line_safe_text.h"

TEST(LineSafeText, EscapesOnlyWhatWouldBreakTheLine)
{
    struct Case {
        const char *what;
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text and a Windows path", "C:\\Users\\me\\game.ws", "C:\\Users\\me\\game.ws"},
        {"valid UTF-8 of two, three and four bytes", "\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae",
         "\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8e\xae"},
        {"C0 controls, NUL and DEL", std::string("a\nb\r\x1b[2J\0\x7f", 10), "a\\x0ab\\x0d\\x1b[2J\\x00\\x7f"},
        {"C1 controls (U+0085, U+009B)", "\xc2\x85\xc2\x9b\xc2\xa0", "\\xc2\\x85\\xc2\\x9b\xc2\xa0"},
        {"bytes outside any sequence", "\xff\x80x\xfe", "\\xff\\x80x\\xfe"},
        {"overlong forms", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"a UTF-16 surrogate and a code point above U+10FFFF", "\xed\xa0\x80\xf4\x90\x80\x80",
         "\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80"},
        {"a sequence cut off, then text", "\xe6\x97x", "\\xe6\\x97x"},
        {"a sequence cut off at the end", "ab\xf0\x9f\x8e", "ab\\xf0\\x9f\\x8e"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(line_safe_text(c.in), c.out) << c.what;
}
