// A small writer of JSON members for the headless runner's state dump: each call appends one
// "name":value member to an object under construction, with the comma it needs.
#pragma once
#include <string>

// text as a JSON string, quoted and escaped; a byte above 127 is written as the \uXXXX escape
// of the code page 437 character it stands for, a control byte as \u00XX.
void append_json_string(std::string& json, const char* text);

void json_member(std::string& json, const char* name);  // "name": and the comma before it
void json_number(std::string& json, const char* name, long long value);
void json_boolean(std::string& json, const char* name, bool value);
void json_text(std::string& json, const char* name, const char* value);

template <typename T>
void json_numbers(std::string& json, const char* name, const T* values, int count) {
    json_member(json, name);
    json += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0) json += ',';
        json += std::to_string(static_cast<long long>(values[i]));
    }
    json += ']';
}
