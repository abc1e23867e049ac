/*
 * Appends JSON text to a string the caller holds and keeps no state of its own: whether a comma is
 * due is read from the string's last character. A number, boolean or text member is its name
 * through json_member, then its value.
 */
#include "files/json_writer.h"

#include <cstdio>

#include "dos/keyboard.h"

void append_json_string(std::string& json, const char* value) {
    json += '"';
    // Read unsigned, so that bytes from 0x80 up do not compare as negative in the tests below.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p != 0; ++p) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x80) {
            // A byte above 127 is the code page 437 character the screen shows for it.
            const char32_t shown = c >= 0x80 ? cp437_character(c) : c;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(shown));
            json += escape;
        } else {
            json += static_cast<char>(c);
        }
    }
    json += '"';
}

void json_member(std::string& json, const char* name) {
    // A finished string value ends in a quote, so a brace or bracket inside it is not mistaken for
    // an opening one.
    if (!json.empty() && json.back() != '{' && json.back() != '[') json += ',';
    append_json_string(json, name);
    json += ':';
}

void json_number(std::string& json, const char* name, long long value) {
    json_member(json, name);
    json += std::to_string(value);
}

void json_boolean(std::string& json, const char* name, bool value) {
    json_member(json, name);
    json += value ? "true" : "false";
}

void json_text(std::string& json, const char* name, const char* value) {
    json_member(json, name);
    append_json_string(json, value);
}
