#include "text/line_safe_text.h"

namespace {

bool continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of s (1 for ASCII),
// 0 when the first byte begins none: a stray continuation byte, an overlong
// form, a surrogate, a code point above U+10FFFF or a cut-off sequence.
std::size_t sequence_length(const unsigned char *s, std::size_t available)
{
    const unsigned char b = s[0];
    if (b < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || s[1] < low || s[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!continuation(s[i]))
            return 0;
    }
    return length;
}

// C0, DEL and C1 (U+0080 to U+009F, two bytes C2 80 to C2 9F).
bool control(const unsigned char *s, std::size_t length)
{
    return (length == 1 && (s[0] < 0x20 || s[0] == 0x7F)) || (length == 2 && s[0] == 0xC2 && s[1] < 0xA0);
}

void append_escaped(std::string &text, unsigned char b)
{
    static const char kHex[] = "0123456789abcdef";
    text += "\\x";
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
}

}  // namespace

std::string line_safe_text(const char *bytes, std::size_t length)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes);
    std::string text;
    text.reserve(length);
    std::size_t i = 0;
    while (i < length) {
        const std::size_t sequence = sequence_length(s + i, length - i);
        if (sequence == 0) {
            append_escaped(text, s[i]);
            ++i;
        } else if (control(s + i, sequence)) {
            for (std::size_t j = 0; j < sequence; ++j)
                append_escaped(text, s[i + j]);
            i += sequence;
        } else {
            text.append(bytes + i, sequence);
            i += sequence;
        }
    }
    return text;
}
