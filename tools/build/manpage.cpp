// manpage: a manual page in roff (the man macros) made from a user page of docs/, so that the
// two never say different things.
//
//   manpage --name NAME --section N --version TEXT --output PAGE.N PAGE.md
//
// The page is Markdown of the kind docs/ is written in. Its title "# NAME — what it is" gives
// the NAME section; its sections ("## Synopsis" ...) must be exactly those of a manual page, in
// their order: Synopsis, Description, Options, Files, Environment, Exit status, Examples,
// See also. Text between the title and the first section opens the DESCRIPTION. "###" headings
// become subsections. Understood: paragraphs, lists ("- ", "1. ") with their continuation
// lines, blocks indented by four blanks (also inside a list item) or fenced by ```, tables of
// two columns (each row an item tagged by its first cell), `code`, *emphasis*, **strong** and
// [links](page.md). Anything else stops with a message naming the line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The order matters: convert steps through this table one heading at a time, and a page has to
// contain all eight.
const char* const SECTIONS[] = {"Synopsis",    "Description", "Options",  "Files",
                                "Environment", "Exit status", "Examples", "See also"};
constexpr size_t SECTION_COUNT = sizeof SECTIONS / sizeof SECTIONS[0];

// Thrown from any depth of the conversion and caught in main, which prints the message after the
// input's name and returns 1 before any output is opened.
struct Failure {
    std::string message;
};

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through and the locale plays
// no part.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Ignores case only: "Exit Status" matches "Exit status", but an extra blank at the end does not.
bool same_words(const std::string& a, const char* b) {
    return upper(a) == upper(b);
}

// Counts blanks only; a tab counts as text and ends the indentation.
size_t indentation(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && line[n] == ' ')
        ++n;
    return n;
}

bool blank(const std::string& line) {
    return indentation(line) == line.size();
}

// One character of UTF-8 from text at i, as a code point; i moves past it.
unsigned long next_code_point(const std::string& text, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(text[i++]);
    // The first byte tells how many continuation bytes follow, each adding six bits. The dash E2
    // 80 94 has two: 0x2, then 0x80, then 0x2014.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    unsigned long code = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
    // The size check lets text that is cut off inside a character end without reading past it.
    for (; more > 0 && i < text.size(); --more)
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return code;
}

// Text as roff shows it literally: backslashes and minus signs escaped, and every character
// outside ASCII by its Unicode name, whatever the reader's locale.
std::string escape(const std::string& text, bool minus_signs) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            char name[16];
            // At least four hex digits, as roff names them: é becomes \[u00E9]. The longest result
            // has six digits and fits the buffer. The call has already moved i, hence the continue
            // before ++i.
            std::snprintf(name, sizeof name, "\\[u%04lX]", next_code_point(text, i));
            out += name;
            continue;
        }
        ++i;
        // \e prints a backslash. Code and the page's name ask for \- so that options show a real
        // minus sign; prose keeps the plain hyphen.
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && minus_signs)
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// Where the closing mark of an inline span starting at `from` is; npos when none.
size_t closing(const std::string& text, size_t from, const std::string& mark) {
    // A mark followed by a blank opens nothing, so the star in "2 * 3" stays a star. Callers pass
    // a position after the opening mark, so from is at least 1 and text[at - 1] exists.
    if (from >= text.size() || text[from] == ' ') return std::string::npos;
    size_t at = text.find(mark, from);
    return at == std::string::npos || text[at - 1] == ' ' ? std::string::npos : at;
}

// Ordinary bytes gather in plain and are escaped together at the next flush, so that escape sees
// whole UTF-8 characters. Each span flushes first, which keeps the output in the order of the
// text.
std::string inline_text(const std::string& text) {
    std::string out;
    std::string plain;
    auto flush = [&]() {
        out += escape(plain, false);
        plain.clear();
    };
    for (size_t i = 0; i < text.size();) {
        // table_cells leaves \| as it is, and here it becomes a plain bar.
        if (text.compare(i, 2, "\\|") == 0) {
            plain += '|';
            i += 2;
        } else if (text[i] == '`') {
            size_t end = text.find('`', i + 1);
            if (end == std::string::npos) throw Failure{"a ` that is not closed"};
            flush();
            // The contents are taken literally: stars and brackets inside code are not markup.
            out += "\\fB" + escape(text.substr(i + 1, end - i - 1), true) + "\\fR";
            i = end + 1;
        } else if (text.compare(i, 2, "**") == 0 &&
                   closing(text, i + 2, "**") != std::string::npos) {
            // Two stars are tested before one; otherwise the first two stars of "**x**" would be
            // read as an empty emphasis.
            size_t end = closing(text, i + 2, "**");
            flush();
            out += "\\fB" + inline_text(text.substr(i + 2, end - i - 2)) + "\\fR";
            i = end + 2;
        } else if (text[i] == '*' && closing(text, i + 1, "*") != std::string::npos) {
            size_t end = closing(text, i + 1, "*");
            flush();
            out += "\\fI" + inline_text(text.substr(i + 1, end - i - 1)) + "\\fR";
            i = end + 1;
        } else if (text[i] == '[' && text.find("](", i) != std::string::npos &&
                   text.find(')', text.find("](", i)) != std::string::npos) {
            size_t middle = text.find("](", i);
            // Searching from the middle keeps a parenthesis inside the label from ending the link.
            size_t end = text.find(')', middle);
            std::string label = text.substr(i + 1, middle - i - 1);
            std::string target = text.substr(middle + 2, end - middle - 2);
            flush();
            // A label that only repeats the target is shown once. Otherwise both appear: [the
            // guide](guide.md) gives "the guide (guide.md)" with the target in italics.
            if (label == target || label == "`" + target + "`")
                out += "\\fI" + escape(target, false) + "\\fR";
            else
                out += inline_text(label) + " (\\fI" + escape(target, false) + "\\fR)";
            i = end + 1;
        } else {
            plain += text[i++];
        }
    }
    flush();
    return out;
}

// A line of output text: one that would start with a control character is guarded.
std::string text_line(const std::string& roff) {
    // roff would take such a line as a request and not print it. \& has no width, so ".profile"
    // still prints as ".profile".
    if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) return "\\&" + roff;
    return roff;
}

// Expects a line that starts with a bar. A cell is stored when its closing bar is reached, so text
// after the last bar is dropped: "| a | b \| c |" gives "a" and "b \| c".
std::vector<std::string> table_cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line.compare(i, 2, "\\|") == 0) {
            cell += "\\|";
            ++i;
        } else if (line[i] == '|') {
            // A cell of blanks only has no last character, so b is npos and the cell becomes
            // empty.
            size_t a = indentation(cell), b = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

// Turns the lines of one page into roff, appended to out_ as it goes. The methods work on
// half-open ranges of indices into lines_, which never changes, so a failure can name the line of
// the page. out_ is not cleared, so an object serves for one convert call.
class Converter {
  public:
    Converter(std::vector<std::string> lines, std::string name)
        : lines_(std::move(lines)), name_(std::move(name)) {}

    std::string convert(const std::string& section, const std::string& version) {
        size_t i = 0;
        while (i < lines_.size() && blank(lines_[i]))
            ++i;
        if (i == lines_.size() || lines_[i].compare(0, 2, "# ") != 0)
            fail(i, "the page must start with its title, \"# " + name_ + " — what it is\"");
        std::string title = lines_[i].substr(2);
        // The dash takes three bytes in UTF-8, five with its blanks, which is why the description
        // starts at dash + 5. The name before it must match --name exactly, including case.
        size_t dash = title.find(" — ");
        if (dash == std::string::npos || title.substr(0, dash) != name_)
            fail(i, "the title must be \"" + name_ + " — what it is\"");
        // The empty argument is the date, and .nh turns hyphenation off.
        out_ +=
            ".TH " + name_ + " " + section + " \"\" \"" + version + "\" \"Orvane manual\"\n.nh\n";
        out_ += ".SH NAME\n" + escape(name_, true) + " \\- " + inline_text(title.substr(dash + 5)) +
                "\n";
        ++i;

        // The text before the first section, kept for the start of DESCRIPTION.
        size_t intro_start = i;
        while (i < lines_.size() && lines_[i].compare(0, 3, "## ") != 0)
            ++i;
        const size_t intro_end = i;

        // Index of the section that has to come next. It never passes SECTION_COUNT, because a
        // heading after the last section fails.
        size_t expected = 0;
        while (i < lines_.size()) {
            const std::string heading = lines_[i].substr(3);
            if (expected == SECTION_COUNT || !same_words(heading, SECTIONS[expected]))
                fail(i, "section \"" + heading + "\" where \"" +
                            (expected < SECTION_COUNT ? SECTIONS[expected] : "the end") +
                            "\" belongs (the sections of a manual page, in order)");
            out_ += ".SH " + upper(heading) + "\n";
            ++i;
            size_t end = i;
            while (end < lines_.size() && lines_[end].compare(0, 3, "## ") != 0)
                ++end;
            // The introduction is converted only now, ahead of the section's own text; when it is
            // empty or blank it adds nothing.
            if (same_words(heading, "Description")) blocks(intro_start, intro_end);
            blocks(i, end);
            i = end;
            ++expected;
        }
        if (expected != SECTION_COUNT)
            fail(lines_.size(), std::string("section \"") + SECTIONS[expected] + "\" is missing");
        return out_;
    }

  private:
    // Indices count from zero, the lines in messages from one.
    [[noreturn]] void fail(size_t line, const std::string& message) {
        throw Failure{"line " + std::to_string(line + 1) + ": " + message};
    }

    // strip is the number of leading characters to take off each line: 0 for a fenced block, 4 for
    // an indented one, more inside a list item. .nf keeps the line breaks as written.
    void code(const std::vector<std::string>& text, size_t strip) {
        out_ += ".PP\n.RS 4\n.nf\n";
        // Indented blocks are gathered together with the blank lines after them, which are dropped
        // here.
        size_t last = text.size();
        while (last > 0 && blank(text[last - 1]))
            --last;
        for (size_t k = 0; k < last; ++k) {
            // A blank line may be shorter than strip, and substr would throw for a start past its
            // end.
            std::string line = text[k].size() > strip ? text[k].substr(strip) : std::string();
            // The guard is added after escaping; the other way round its backslash would be
            // escaped too.
            out_ += text_line(escape(line, true)) + "\n";
        }
        out_ += ".fi\n.RE\n";
    }

    void paragraph(const std::string& text) {
        out_ += ".PP\n" + text_line(inline_text(text)) + "\n";
    }

    // A list item from line i: its text with its continuation lines, then paragraphs and code
    // blocks indented under it. Returns the line after it.
    size_t item(size_t i, size_t end, size_t marker, const std::string& tag, int width) {
        // The column where the item's text starts: 2 for "- x", 4 for "10. x". Lines indented at
        // least this far belong to the item.
        const size_t body = indentation(lines_[i]) + marker;
        std::string text = lines_[i].substr(body);
        ++i;
        while (i < end && !blank(lines_[i]) && indentation(lines_[i]) >= body &&
               !starts_item(lines_[i]))
            text += " " + lines_[i++].substr(body);
        out_ +=
            ".IP " + tag + " " + std::to_string(width) + "\n" + text_line(inline_text(text)) + "\n";
        while (i < end) {
            size_t next = i;
            while (next < end && blank(lines_[next]))
                ++next;
            // Less indentation ends the item. The blank lines are already skipped, so the caller
            // goes on at the next text.
            if (next == end || indentation(lines_[next]) < body) return next;
            // Four blanks beyond the text mark a code block, so 6 under "- " and 7 under "1. ".
            // The outer .RS moves it under the item's text.
            if (indentation(lines_[next]) >= body + 4) {
                std::vector<std::string> block;
                while (next < end && (blank(lines_[next]) || indentation(lines_[next]) >= body + 4))
                    block.push_back(lines_[next++]);
                out_ += ".RS\n";
                code(block, body + 4);
                out_ += ".RE\n";
            } else {
                std::string more;
                while (next < end && !blank(lines_[next]) && indentation(lines_[next]) >= body)
                    more += (more.empty() ? "" : " ") + lines_[next++].substr(body);
                // An empty tag with the same width lines the paragraph up with the item's first
                // one.
                out_ += ".IP \"\" " + std::to_string(width) + "\n" + text_line(inline_text(more)) +
                        "\n";
            }
            i = next;
        }
        return i;
    }

    // Accepts a marker at any indentation; the blank after it is required, so "1.5 times" is text.
    // Both positions stay within the line's size, so compare does not throw.
    static bool starts_item(const std::string& line) {
        const size_t at = indentation(line);
        if (line.compare(at, 2, "- ") == 0) return true;
        size_t digits = at;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        return digits > at && line.compare(digits, 2, ". ") == 0;
    }

    // Leaves i on the first line after the table. The header's words are not written; they only
    // have to make two columns.
    void table(size_t& i, size_t end) {
        const std::vector<std::string> header = table_cells(lines_[i]);
        if (header.size() != 2) fail(i, "a table must have two columns");
        if (i + 1 >= end || lines_[i + 1].find("---") == std::string::npos)
            fail(i + 1, "a table needs its |---|---| line");
        i += 2;
        for (; i < end && !lines_[i].empty() && lines_[i][0] == '|'; ++i) {
            const std::vector<std::string> cells = table_cells(lines_[i]);
            if (cells.size() != 2) fail(i, "a table must have two columns");
            // .TP takes the next line as the tag and the one after it as the body, so each cell
            // has to stay on one line.
            out_ += ".TP\n" + text_line(inline_text(cells[0])) + "\n" +
                    text_line(inline_text(cells[1])) + "\n";
        }
    }

    // Chooses a block by how its first line starts, and each branch moves i past what it used.
    // Blank lines are handled first, so line[0] exists in the later tests.
    void blocks(size_t i, size_t end) {
        while (i < end) {
            const std::string& line = lines_[i];
            if (blank(line)) {
                ++i;
            } else if (line.compare(0, 4, "<!--") == 0) {
                // Drops everything through the line that holds the end mark, including any text
                // after it.
                while (i < end && lines_[i].find("-->") == std::string::npos)
                    ++i;
                ++i;
            } else if (line.compare(0, 4, "### ") == 0) {
                out_ += ".SS " + inline_text(line.substr(4)) + "\n";
                ++i;
            } else if (line.compare(0, 2, "# ") == 0 || line.compare(0, 3, "## ") == 0) {
                // Only "# " can arrive here, since convert ends every range at a "## " line.
                fail(i, "a heading of that level belongs elsewhere");
            } else if (line.compare(0, 3, "```") == 0) {
                std::vector<std::string> block;
                for (++i; i < end && lines_[i].compare(0, 3, "```") != 0; ++i)
                    block.push_back(lines_[i]);
                // The closing fence has to come before the next section, because the range ends
                // there.
                if (i == end) fail(i, "a ``` block that is not closed");
                ++i;
                code(block, 0);
            } else if (indentation(line) >= 4) {
                std::vector<std::string> block;
                while (i < end && (blank(lines_[i]) || indentation(lines_[i]) >= 4))
                    block.push_back(lines_[i++]);
                code(block, 4);
            } else if (line[0] == '|') {
                table(i, end);
            } else if (line.compare(0, 2, "- ") == 0) {
                i = item(i, end, 2, "\\(bu", 2);
            } else if (starts_item(line) && indentation(line) == 0) {
                // For "10. x" dot is 2, so the text starts at 4 and the tag is "10.".
                const size_t dot = line.find(". ");
                i = item(i, end, dot + 2, line.substr(0, dot + 1), 4);
            } else if (indentation(line) > 0) {
                fail(i, "an indented line that is neither a block nor part of a list");
            } else {
                // Joins lines with a blank until a blank line, a table row, a heading, a list item
                // or an indentation of four or more.
                std::string text = line;
                for (++i; i < end && !blank(lines_[i]) && indentation(lines_[i]) < 4 &&
                          lines_[i][0] != '|' && lines_[i].compare(0, 2, "- ") != 0 &&
                          lines_[i].compare(0, 1, "#") != 0 && !starts_item(lines_[i]);
                     ++i)
                    text += " " + lines_[i];
                paragraph(text);
            }
        }
    }

    std::vector<std::string> lines_;
    std::string name_;
    std::string out_;
};

// Returns 2 so that main can return it directly; other failures give 1.
int usage() {
    std::fprintf(stderr,
                 "usage: manpage --name NAME --section N --version TEXT --output PAGE.N PAGE.md\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name, section, version, output, input;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string* value = a == "--name"      ? &name
                             : a == "--section" ? &section
                             : a == "--version" ? &version
                             : a == "--output"  ? &output
                                                : nullptr;
        // An option without a value, an unknown option and a second input file all end in the
        // usage message.
        if (value != nullptr && i + 1 < argc)
            *value = argv[++i];
        else if (value == nullptr && input.empty() && a.compare(0, 2, "--") != 0)
            input = a;
        else
            return usage();
    }
    // The version may be left out; the page header then has an empty field for it.
    if (name.empty() || section.empty() || output.empty() || input.empty()) return usage();

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "manpage: %s: cannot be read: %s\n", input.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Pages with CR LF line ends convert the same way; a CR left in place would stop a line
        // from counting as blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::string page;
    // The whole page is made in memory first, so a failed conversion leaves an existing output
    // file as it was.
    try {
        page = Converter(std::move(lines), name).convert(section, version);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "manpage: %s: %s\n", input.c_str(), failure.message.c_str());
        return 1;
    }
    // Written beside the target and renamed at the end, so a failed write does not leave half a
    // page under the final name.
    const std::string temporary = output + ".new";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << page;
        // Buffered text may fail only when it is written out, so the result is checked after the
        // flush.
        if (!out.flush()) {
            std::fprintf(stderr, "manpage: %s: cannot be written\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "manpage: %s: cannot be written: %s\n", output.c_str(),
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
