// moiscope's output, byte for byte, against calendars written out by hand, in a UTF-8 locale
// and in a locale whose character set is not UTF-8 (code page 437 bytes).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/run_program.h"

namespace {

// Runs moiscope once for each combination of table entry and locale and compares its whole
// standard output with a fixture file. The fixtures exist in UTF-8 only: the code page 437 run
// passes both the arguments and the expected text through to_cp437, so a single table serves both
// encodings. run_moiscope builds the command line and environment, and sets a date only when the
// case has one. Error and usage texts are expected on standard output with status 0, just like
// calendars. The label becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
struct Case {
    const char* label;
    std::vector<std::string> args;  // UTF-8
    const char* today;              // MOISCOPE_TODAY, or nullptr for the clock
    const char* expected;           // fixture, UTF-8
};

// googletest prints a parameter through this operator, so a failure shows the label and not the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.label;
}

// A lone number up to 12 is a month and 13 is already a year, 1913. With the date at 2026-12-22,
// "3" lies before December and gives March 2027, while "12" is the current month and stays in
// 2026. 10000 is refused differently by position: alone it brings the usage, after a month the
// year error. Cases whose result depends on the current date must set one, or they would change
// with the clock.
const Case CASES[] = {
    {"september_1752", {"9", "1752"}, nullptr, "septembre-1752.txt"},
    {"february_1600_julian_leap", {"2", "1600"}, nullptr, "fevrier-1600.txt"},
    {"february_1700_julian_leap", {"2", "1700"}, nullptr, "fevrier-1700.txt"},
    {"february_1900_common", {"2", "1900"}, nullptr, "fevrier-1900.txt"},
    {"february_2000_leap", {"2", "2000"}, nullptr, "fevrier-2000.txt"},
    {"name_and_two_digit_year", {"mars", "97"}, nullptr, "mars-1997.txt"},
    {"name_with_accent_any_case", {"FéVRIER", "2000"}, nullptr, "fevrier-2000.txt"},
    {"name_without_accent", {"fevrier", "2000"}, nullptr, "month-error.txt"},
    {"accented_capital_is_not_folded", {"FÉVRIER", "2000"}, nullptr, "month-error.txt"},
    {"year_2026", {"2026"}, nullptr, "annee-2026.txt"},
    {"year_1752", {"1752"}, nullptr, "annee-1752.txt"},
    {"thirteen_is_1913", {"13"}, nullptr, "annee-1913.txt"},
    {"zero_alone", {"0"}, nullptr, "month-error.txt"},
    {"year_form_10000", {"10000"}, nullptr, "usage.txt"},
    {"month_form_10000", {"1", "10000"}, nullptr, "year-error.txt"},
    {"month_13_with_year", {"13", "2026"}, nullptr, "month-error.txt"},
    {"year_zero", {"mars", "0"}, nullptr, "year-error.txt"},
    {"huge_number", {"12", "99999999999999999999999"}, nullptr, "year-error.txt"},
    {"extra_arguments_ignored", {"9", "1752", "x"}, nullptr, "septembre-1752.txt"},
    {"no_argument_current_year", {}, "2026-12-22", "annee-2026.txt"},
    {"earlier_month_is_next_year", {"3"}, "2026-12-22", "mars-2027.txt"},
    {"current_month_is_this_year", {"12"}, "2026-12-22", "decembre-2026.txt"},
    {"month_name_alone", {"Décembre"}, "2026-12-22", "decembre-2026.txt"},
    {"same_month_by_name", {"MARS"}, "2026-03-01", "mars-2026.txt"},
    {"earlier_name_is_next_year", {"février"}, "2026-03-01", "fevrier-2027.txt"},
};

std::string read_fixture(const std::string& name) {
    // A fixture that cannot be opened reads as "", which then shows up as a mismatch with the
    // program's output.
    std::ifstream in(std::string(OV_SOURCE_DIR) + "/tests/fixtures/tools/moiscope/" + name,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The only non-ASCII characters the calendar uses, and their code page 437 bytes.
std::string to_cp437(const std::string& utf8) {
    static const struct {
        const char* utf8;
        char code;
    } MAP[] = {{"é", '\x82'}, {"ê", '\x88'}, {"û", '\x96'}, {"É", '\x90'}};
    std::string out;
    // The loop header does not advance i; each branch moves it by the bytes it used. "é" takes two
    // bytes of UTF-8 and adds the single byte 0x82.
    for (size_t i = 0; i < utf8.size();) {
        bool mapped = false;
        for (const auto& m : MAP) {
            std::string u = m.utf8;
            if (utf8.compare(i, u.size(), u) == 0) {
                out += m.code;
                i += u.size();
                mapped = true;
                break;
            }
        }
        if (!mapped) {
            // A character missing from MAP fails the test, but its byte is still copied, so the
            // loop moves on and ends.
            EXPECT_LT(static_cast<unsigned char>(utf8[i]), 0x80) << "unexpected character";
            out += utf8[i++];
        }
    }
    return out;
}

tools_test::RunResult run_moiscope(const std::vector<std::string>& args, const char* locale,
                                   const char* today) {
    std::vector<std::string> argv = {MOISCOPE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    // LC_ALL takes precedence over the other locale variables, so this one entry settles the
    // character set.
    std::vector<std::string> env = {std::string("LC_ALL=") + locale};
    if (today) env.push_back(std::string("MOISCOPE_TODAY=") + today);
    return tools_test::run_program(argv, env);
}

class MoiscopeOutput : public testing::TestWithParam<Case> {};

TEST_P(MoiscopeOutput, Utf8Locale) {
    const Case& c = GetParam();
    tools_test::RunResult r = run_moiscope(c.args, "C.UTF-8", c.today);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, read_fixture(c.expected));
    EXPECT_EQ(r.err, "");
}

TEST_P(MoiscopeOutput, Cp437Locale) {
    const Case& c = GetParam();
    std::vector<std::string> args;
    // The arguments have to be in the locale's own encoding, as they would be when typed there.
    for (const std::string& a : c.args)
        args.push_back(to_cp437(a));
    tools_test::RunResult r = run_moiscope(args, "C", c.today);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, to_cp437(read_fixture(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Calendars, MoiscopeOutput, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.label);
                         });

// A name typed in the other encoding is not the month's name.
TEST(MoiscopeEncoding, NameInTheOtherEncodingIsNotRecognised) {
    // A hex escape runs on for as long as hex digits follow. "f\x82vrier" works because v is not
    // one; a letter from a to f there would be swallowed into the escape.
    const struct {
        const char* locale;
        const char* name;
    } cases[] = {
        {"C", "février"},           // UTF-8 bytes where code page 437 is expected
        {"C.UTF-8", "f\x82vrier"},  // a code page 437 byte is broken UTF-8
        {"C.UTF-8", "Ao\xc3"},      // cut short in the middle of a character
    };
    for (const auto& c : cases) {
        // The year is valid and given, so only the month's name can cause the error, and the clock
        // plays no part.
        tools_test::RunResult r = run_moiscope({c.name, "2000"}, c.locale, nullptr);
        std::string expected = read_fixture("month-error.txt");
        // The error text itself holds accents, so it too must be compared in the locale's
        // encoding.
        if (std::string(c.locale) == "C") expected = to_cp437(expected);
        EXPECT_EQ(r.out, expected) << c.locale << " " << c.name;
        EXPECT_EQ(r.status, 0);
    }
}

}  // namespace
