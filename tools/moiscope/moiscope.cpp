// moiscope: the calendar of one month or of a whole year, with French names. Julian up to
// 2 September 1752, Gregorian from 14 September 1752.
//
// The texts are kept in code page 437. They are printed as UTF-8 when the locale's character
// set is UTF-8 and as the code page 437 bytes otherwise; month names on the command line are
// read the same way.
//
// MOISCOPE_TODAY=YYYY-MM-DD stands in for the system clock's date, so that the forms that
// depend on the current date can be checked.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/cp437_table.h"
#include "platform/utf8.h"

namespace {

// Code page 437: 0x82 is é, 0x88 ê, 0x96 û.
const char* const MONTH_NAMES[13] = {
    "",
    "Janvier",
    "F\x82vrier",
    "Mars",
    "Avril",
    "Mai",
    "Juin",
    "Juillet",
    "Ao\x96t",
    "Septembre",
    "Octobre",
    "Novembre",
    "D\x82"
    "cembre",
};
const char* const DAY_HEADER = "Di Lu Ma Me Je Ve Sa";
const char* const USAGE_LINES[4] = {
    "Usage:moiscope [mois] [ann\x82"
    "e]\n",
    "'mois' est un nombre de 1 a 12 ou le nom.",
    "'ann\x82"
    "e' est un nombre compris entre 100 et 9999.",
    "        on peut donner les deux derniers chiffres seuls.",
};
const char* const MONTH_ERROR = "Attention, le mois doit \x88tre compris entre 1 et 12.";
const char* const YEAR_ERROR =
    "Attention, l'ann\x82"
    "e doit \x88tre comprise entre 1 et 9999.";

constexpr int GRID_LINES = 6;
constexpr int MONTH_WIDTH = 24;
constexpr int QUARTER_WIDTH = 72;
// A number argument this large already means "out of range"; longer digit strings stop here.
constexpr unsigned VALUE_LIMIT = 100000;

struct Calendar {
    int days_in_month[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    char grid[GRID_LINES * QUARTER_WIDTH] = {};
    int width = MONTH_WIDTH;
};

struct Today {
    unsigned year = 0;
    unsigned month = 0;
};

Calendar calendar;
bool output_utf8 = false;

void put_char(unsigned char c) {
    if (!output_utf8 || c < 0x80) {
        std::putchar(c);
        return;
    }
    std::string bytes;
    pc::append_utf8(bytes, pc::CP437_TO_UNICODE[c]);
    std::fputs(bytes.c_str(), stdout);
}

void put_text(const char* text) {
    for (const char* p = text; *p; ++p)
        put_char(static_cast<unsigned char>(*p));
}

// printf with the arguments' texts in code page 437; the result is converted as it is printed.
template <typename... Args>
void print(const char* format, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    put_text(line);
}

bool locale_is_utf8() {
    std::setlocale(LC_CTYPE, "");
    std::string set;
    for (const char* p = nl_langinfo(CODESET); *p; ++p)
        if (*p != '-') set += static_cast<char>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    return set == "UTF8";
}

// The argument as code page 437 bytes. A UTF-8 argument that is broken or holds a character
// the code page lacks gives false.
bool argument_to_cp437(const char* arg, std::string& out) {
    out.clear();
    if (!output_utf8) {
        out = arg;
        return true;
    }
    const std::string_view text(arg);
    for (size_t at = 0; at < text.size();) {
        const char32_t u = pc::next_utf8(text, at);
        if (u == pc::UTF8_BROKEN) return false;
        if (u < 0x80) {
            out += static_cast<char>(u);
            continue;
        }
        int code = 0x80;
        while (code < 0x100 && pc::CP437_TO_UNICODE[code] != u)
            ++code;
        if (code == 0x100) return false;
        out += static_cast<char>(code);
    }
    return true;
}

unsigned char fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// Digits give their value (an empty argument is 0); otherwise a month name in any letter
// case of A-Z gives its number, anything else 0.
unsigned read_argument(const char* arg) {
    const char* p = arg;
    unsigned value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        if (value > VALUE_LIMIT) value = VALUE_LIMIT;
        ++p;
    }
    if (*p == '\0') return value;
    std::string text;
    if (!argument_to_cp437(arg, text)) return 0;
    for (unsigned m = 1; m <= 12; ++m) {
        const char* name = MONTH_NAMES[m];
        size_t i = 0;
        while (name[i] && i < text.size() &&
               fold(static_cast<unsigned char>(name[i])) ==
                   fold(static_cast<unsigned char>(text[i])))
            ++i;
        if (name[i] == '\0' && i == text.size()) return m;
    }
    return 0;
}

// Weekday of 1 January of year y, 0 = Sunday.
int first_weekday(int y) {
    int d = 4 + y + (y + 3) / 4;
    if (y > 1800) d = d - (y - 1701) / 100 + (y - 1601) / 400;
    if (y >= 1753) d = d + 3;
    return d % 7;
}

void clear_grid(int width) {
    calendar.width = width;
    std::memset(calendar.grid, 0, sizeof calendar.grid);
}

// Month m of year y into the grid, its first column at start.
void lay_out_month(int m, int y, int start) {
    int d = first_weekday(y);
    calendar.days_in_month[2] = 29;
    calendar.days_in_month[9] = 30;
    int k = (first_weekday(y + 1) - d + 7) % 7;
    if (k == 1) {
        calendar.days_in_month[2] = 28;
    } else if (k != 2) {
        calendar.days_in_month[9] = 19;  // 1752: 3 to 13 September never happened
    }
    for (int i = 1; i < m; ++i)
        d += calendar.days_in_month[i];
    d %= 7;

    int line = 0;
    int cursor = start + 3 * d;
    int length = calendar.days_in_month[m];
    for (int i = 1; i <= length && line < GRID_LINES; ++i) {
        if (i == 3 && length == 19) {
            i = 14;
            length = 30;
        }
        char* cell = &calendar.grid[line * calendar.width + cursor];
        if (i > 9) cell[0] = static_cast<char>('0' + i / 10);
        cell[1] = static_cast<char>('0' + i % 10);
        cursor += 3;
        if (d == 6) {
            ++line;
            cursor = start;
            d = 0;
        } else {
            ++d;
        }
    }
}

void print_grid_line(int line) {
    char text[QUARTER_WIDTH + 1];
    int n = calendar.width;
    for (int i = 0; i < n; ++i) {
        char c = calendar.grid[line * calendar.width + i];
        text[i] = c == 0 ? ' ' : c;
    }
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text[n] = '\0';
    print("  %s\n", text);
}

void print_usage() {
    for (const char* line : USAGE_LINES)
        print("%s\n", line);
}

void print_month(unsigned m, unsigned y) {
    print("   %s %u\n", MONTH_NAMES[m], y);
    print("  %s\n", DAY_HEADER);
    clear_grid(MONTH_WIDTH);
    lay_out_month(static_cast<int>(m), static_cast<int>(y), 0);
    for (int line = 0; line < GRID_LINES; ++line)
        print_grid_line(line);
}

void print_year(unsigned y) {
    print("\n\n\n\t\t\t\t%u\n\n", y);
    for (int first = 1; first <= 12; first += 3) {
        clear_grid(QUARTER_WIDTH);
        print("  %s", MONTH_NAMES[first]);
        print("                    %s", MONTH_NAMES[first + 1]);
        print("                    %s\n", MONTH_NAMES[first + 2]);
        print("  %s   %s   %s\n", DAY_HEADER, DAY_HEADER, DAY_HEADER);
        for (int i = 0; i < 3; ++i)
            lay_out_month(first + i, static_cast<int>(y), 23 * i);
        for (int line = 0; line < GRID_LINES; ++line)
            print_grid_line(line);
    }
    print("\n\n\n");
}

bool parse_fixed_date(const char* text, Today& today) {
    unsigned y, m, d;
    int used = 0;
    if (std::sscanf(text, "%4u-%2u-%2u%n", &y, &m, &d, &used) != 3 || text[used] != '\0' ||
        used != 10)
        return false;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    today.year = y;
    today.month = m;
    return true;
}

Today current_date() {
    Today today;
    const char* fixed = std::getenv("MOISCOPE_TODAY");
    if (fixed && parse_fixed_date(fixed, today)) return today;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        today.year = static_cast<unsigned>(local.tm_year + 1900);
        today.month = static_cast<unsigned>(local.tm_mon + 1);
    }
    return today;
}

void run(int argc, char** argv) {
    Today today = current_date();
    if (argc < 2) {
        print_year(today.year);
        return;
    }
    unsigned month, year;
    unsigned first = read_argument(argv[1]);
    if (argc == 2 && first > 12) {
        if (first > 9999) {
            print_usage();
            return;
        }
        print_year(first < 100 ? first + 1900 : first);
        return;
    }
    if (argc == 2) {
        month = first;
        year = month < today.month ? today.year + 1 : today.year;
    } else {
        month = first;
        year = read_argument(argv[2]);
        if (year >= 1 && year <= 99) year += 1900;
    }
    if (month < 1 || month > 12) {
        print("%s\n", MONTH_ERROR);
        print_usage();
        return;
    }
    if (year < 1 || year > 9999) {
        print("%s\n", YEAR_ERROR);
        print_usage();
        return;
    }
    print_month(month, year);
}

}  // namespace

int main(int argc, char** argv) {
    output_utf8 = locale_is_utf8();
    run(argc, argv);
    std::fflush(stdout);
    return 0;
}
