// The JSON writer of the state dump: strings quoted and escaped.
#include "files/json_writer.h"

#include <gtest/gtest.h>

namespace {

// Appends each text to an empty string with append_json_string and compares the whole result, the
// surrounding quotes included.
struct JsonCase {
    const char* text;
    const char* json;
};

class JsonString : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, QuotesAndEscapes) {
    std::string json;
    append_json_string(json, GetParam().text);
    EXPECT_EQ(json, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonString,
                         ::testing::Values(JsonCase{"", "\"\""}, JsonCase{"C:\\OV", "\"C:\\\\OV\""},
                                           JsonCase{"say \"hi\"", "\"say \\\"hi\\\"\""},
                                           JsonCase{"a\rb\t", "\"a\\u000db\\u0009\""},
                                           JsonCase{"\x82t\xe9\xb3", "\"\\u00e9t\\u0398\\u2502\""}));

}  // namespace
