// The one UTF-8 decoder: every form of a character it takes, every broken sequence it refuses,
// where it goes on after one, and the encoder's output read back.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437_table.h"

namespace {

constexpr char32_t BROKEN = pc::UTF8_BROKEN;

// Comparing the offset as well as the character checks where decoding goes on after a broken
// sequence, not just that it was refused.
struct Decoded {
    char32_t c;
    size_t at;  // where the next character starts
    bool operator==(const Decoded&) const = default;
};

// Lets a failed comparison print as, say, e9@2. The cast is needed because C++20 does not allow a
// char32_t to be streamed to a narrow stream.
std::ostream& operator<<(std::ostream& out, const Decoded& d) {
    return out << std::hex << static_cast<uint32_t>(d.c) << std::dec << "@" << d.at;
}

// The loop ends only because next_utf8 moves the offset on by at least one byte, even for a
// sequence it refuses.
std::vector<Decoded> decode_all(const std::string& text) {
    std::vector<Decoded> out;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = pc::next_utf8(text, at);
        out.push_back({c, at});
    }
    return out;
}

// The text is made from a plain literal and so stops at the first zero byte; a case with a real
// NUL in it would need an explicit length.
struct Case {
    const char* label;
    std::string text;
    std::vector<Decoded> decoded;
};

// A sequence with all its continuation bytes is refused as one unit, so C0 80 gives one BROKEN at
// 2. One cut short ends before the byte that cut it, which is then decoded itself. F8 starts no
// sequence, so it and the 88 after it are each broken alone.
TEST(Utf8, DecodesEveryLengthAndRefusesEveryBrokenForm) {
    const Case cases[] = {
        {"ASCII", "A~", {{'A', 1}, {'~', 2}}},
        {"two bytes", "\xC3\xA9", {{0xE9, 2}}},
        {"three bytes", "\xE2\x94\x80", {{0x2500, 3}}},
        {"four bytes", "\xF0\x9F\x98\x80", {{0x1F600, 4}}},
        {"the largest", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4}}},
        {"a continuation byte alone",
         "\x80"
         "A",
         {{BROKEN, 1}, {'A', 2}}},
        {"cut at the end", "\xE2\x94", {{BROKEN, 2}}},
        {"cut by a character",
         "\xC3"
         "A",
         {{BROKEN, 1}, {'A', 2}}},
        {"overlong two bytes", "\xC1\x81", {{BROKEN, 2}}},
        {"overlong NUL", "\xC0\x80", {{BROKEN, 2}}},
        {"overlong three bytes", "\xE0\x80\xAF", {{BROKEN, 3}}},
        {"overlong four bytes", "\xF0\x82\x82\xAC", {{BROKEN, 4}}},
        {"a surrogate", "\xED\xA0\x80", {{BROKEN, 3}}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {{BROKEN, 4}}},
        {"a five-byte lead", "\xF8\x88", {{BROKEN, 1}, {BROKEN, 2}}},
        {"0xFF", "\xFF", {{BROKEN, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_all(c.text), c.decoded) << c.label;
}

TEST(Utf8, EveryCodePageCharacterReadsBackAsEncoded) {
    for (int code = 1; code < 256; ++code) {
        const char32_t c = pc::CP437_TO_UNICODE[code];
        std::string text;
        pc::append_utf8(text, c);
        // One entry that ends at the text's size means the whole encoding was taken in a single
        // step, with no byte left over.
        EXPECT_EQ(decode_all(text), (std::vector<Decoded>{{c, text.size()}})) << code;
    }
}

}  // namespace
