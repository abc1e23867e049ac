// The manual page tool: the roff it writes for the pieces of Markdown docs/ uses, text that
// roff would read as its own commands kept literal, and the pages it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/tools/run_program.h"

namespace fs = std::filesystem;

namespace {

// Each test writes a small Markdown page, runs the converter on it as a separate program and
// compares the roff, exit status and error text that come back. The fixture's convert does this
// and leaves the status and message of the latest run in status_ and error_. SECTIONS is the
// complete body the pages are built from: accepted pages put a title before it, the literal text
// cases swap a fragment in for its "Text.", and the refused pages cut, rename or append a piece.
// "Text." must therefore stay in it, and its headings must keep the order the tool demands.
const std::string SECTIONS =
    "## Synopsis\n\n    x [-a]\n\n## Description\n\nText.\n\n## Options\n\n"
    "| Option | Meaning |\n|---|---|\n| `-a` | all |\n\n## Files\n\nNone.\n\n"
    "## Environment\n\nNone.\n\n## Exit status\n\n0.\n\n## Examples\n\n    x -a\n\n"
    "## See also\n\n`y`(1)\n";

class ManpageTool : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/manpage-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Converts the page; the roff, or "" when the tool failed (its message in error_).
    std::string convert(const std::string& markdown) {
        // The unnamed stream closes at the end of the statement, so the page is fully on disk
        // before the tool starts.
        std::ofstream(dir_ / "x.md", std::ios::binary) << markdown;
        // Several tests convert in a loop; without this a failed run would return the roff of the
        // case before it.
        fs::remove(dir_ / "x.1");
        tools_test::RunResult r = tools_test::run_program(
            {MANPAGE_PATH, "--name", "x", "--section", "1", "--version", "Orvane 9", "--output",
             (dir_ / "x.1").string(), (dir_ / "x.md").string()},
            {});
        status_ = r.status;
        error_ = r.err;
        std::ifstream in(dir_ / "x.1", std::ios::binary);
        // A file that could not be opened yields no characters, which is how a failed run comes
        // back as "".
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    int status_ = -1;
    std::string error_;
};

TEST_F(ManpageTool, WritesTheSectionsWithTheIntroductionOpeningTheDescription) {
    const std::string roff = convert("# x — does a thing\n\nFirst *said* here.\n\n" + SECTIONS);
    ASSERT_EQ(status_, 0) << error_;
    // rfind with position 0 can match only at the start, so this checks that the header is the
    // very first line.
    EXPECT_EQ(roff.rfind(".TH x 1 \"\" \"Orvane 9\" \"Orvane manual\"\n", 0), 0u) << roff;
    EXPECT_NE(roff.find(".SH NAME\nx \\- does a thing\n"), std::string::npos) << roff;
    const size_t description =
        roff.find(".SH DESCRIPTION\n.PP\nFirst \\fIsaid\\fR here.\n.PP\nText.");
    EXPECT_NE(description, std::string::npos) << roff;
    // A missing synopsis fails here too: find would return npos, which is larger than any real
    // position.
    EXPECT_LT(roff.find(".SH SYNOPSIS\n.PP\n.RS 4\n.nf\nx [\\-a]\n.fi\n.RE\n"), description);
    // The .TP follows the heading directly, so the table's own header row must not be written out.
    EXPECT_NE(roff.find(".SH OPTIONS\n.TP\n\\fB\\-a\\fR\nall\n"), std::string::npos) << roff;
    EXPECT_NE(roff.find(".SH EXIT STATUS\n"), std::string::npos) << roff;
    EXPECT_NE(roff.find(".SH SEE ALSO\n.PP\n\\fBy\\fR(1)\n"), std::string::npos) << roff;
}

TEST_F(ManpageTool, KeepsTextLiteral) {
    // roff is a fragment that may stand anywhere in the output, not the whole page.
    struct Case {
        const char* markdown;  // in the Description
        const char* roff;
    };
    // In roff \e prints a backslash, and \& is an empty character that keeps a leading dot or
    // quote from starting a request. So C:\DOS has to become C:\eDOS, and .bashrc at the start of
    // a line \&.bashrc.
    const Case cases[] = {
        {"C:\\DOS and `JUV C:\\DOS`", "C:\\eDOS and \\fBJUV C:\\eDOS\\fR"},
        {".bashrc first", ".PP\n\\&.bashrc first\n"},
        {"'quoted start", "\\&'quoted start"},
        {"café — 640 × 480", "caf\\[u00E9] \\[u2014] 640 \\[u00D7] 480"},
        {"see [the drives](drives.md) and [drives.md](drives.md)",
         "see the drives (\\fIdrives.md\\fR) and \\fIdrives.md\\fR"},
        {"**bold** and a lone * star", "\\fBbold\\fR and a lone * star"},
        {"| A | B \\| C |\n|---|---|\n| `--x` | y |", ".TP\n\\fB\\-\\-x\\fR\ny\n"},
        {"- one\n  two\n\n      code\n\n  more\n- next",
         ".IP \\(bu 2\none two\n.RS\n.PP\n.RS 4\n.nf\ncode\n.fi\n.RE\n.RE\n.IP \"\" 2\nmore\n"
         ".IP \\(bu 2\nnext\n"},
        {"1. first\n2. second", ".IP 1. 4\nfirst\n.IP 2. 4\nsecond\n"},
        {"### A part\n\nx", ".SS A part\n"},
        {"<!-- not shown -->\nshown", ".PP\nshown\n"},
    };
    for (const Case& c : cases) {
        std::string page = "# x — y\n\n" + SECTIONS;
        // 5 is the length of "Text."; the fragment takes the place of that whole paragraph.
        page.replace(page.find("Text."), 5, c.markdown);
        const std::string roff = convert(page);
        ASSERT_EQ(status_, 0) << c.markdown << ": " << error_;
        EXPECT_NE(roff.find(c.roff), std::string::npos) << c.markdown << "\n" << roff;
        EXPECT_EQ(roff.find("not shown"), std::string::npos);
    }
}

TEST_F(ManpageTool, RefusesAPageThatIsNoManualPage) {
    struct Case {
        std::string markdown;
        const char* message;
    };
    // 8 is the length of "## Files". The misspelt heading stays in the same place, so only its
    // name is wrong.
    std::string swapped = SECTIONS;
    swapped.replace(swapped.find("## Files"), 8, "## Fies");
    // Joins the text before Examples to the text from See also on, which drops the heading
    // together with its body.
    std::string without_examples = SECTIONS.substr(0, SECTIONS.find("## Examples")) +
                                   SECTIONS.substr(SECTIONS.find("## See also"));
    const Case cases[] = {
        {"No title\n" + SECTIONS, "must start with its title"},
        {"# other — y\n" + SECTIONS, "the title must be"},
        {"# x — y\n" + swapped, "section \"Fies\" where \"Files\" belongs"},
        {"# x — y\n" + without_examples, "where \"Examples\" belongs"},
        {"# x — y\n" + SECTIONS.substr(0, SECTIONS.find("## See also")), "\"See also\" is missing"},
        {"# x — y\n" + SECTIONS + "\n## More\n", "\"More\" where \"the end\" belongs"},
        {"# x — y\n" + SECTIONS + "\n| a | b | c |\n|---|---|---|\n", "two columns"},
        {"# x — y\n" + SECTIONS + "\n```\nopen\n", "not closed"},
    };
    for (const Case& c : cases) {
        const std::string roff = convert(c.markdown);
        EXPECT_EQ(status_, 1) << c.message;
        EXPECT_NE(error_.find(c.message), std::string::npos) << error_;
        // convert removed the old output beforehand, so "" means that this run wrote no roff.
        EXPECT_EQ(roff, "") << "no page is left behind";
    }
}

}  // namespace
