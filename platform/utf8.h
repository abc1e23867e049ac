// UTF-8: the encoder for characters of the Basic Multilingual Plane, which covers every code
// page 437 character, and the one decoder of the platform and the tools. Header only: the
// companion and build tools use it without linking the platform.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

inline void append_utf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// What next_utf8 gives for a broken sequence; no character has this value.
constexpr char32_t UTF8_BROKEN = 0xFFFFFFFF;

// Decodes the sequence that starts at text[at] (at < text.size()) and moves at past it. A
// broken sequence gives UTF8_BROKEN: a continuation byte where a character should start, a lead
// byte without all its continuation bytes (at then stands at the byte that broke it, so that
// decoding can go on there), a longer form than the character needs, a surrogate, or a value
// past U+10FFFF.
inline char32_t next_utf8(std::string_view text, size_t& at) {
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) return UTF8_BROKEN;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at >= text.size()) return UTF8_BROKEN;
        const unsigned char next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80) return UTF8_BROKEN;
        c = c << 6 | (next & 0x3F);
        ++at;
    }
    constexpr char32_t SHORTEST[] = {0, 0x80, 0x800, 0x10000};
    if (c < SHORTEST[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return UTF8_BROKEN;
    return c;
}

}  // namespace pc
