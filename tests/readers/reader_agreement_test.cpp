// One table of dictionaries and data files read by the three readers of the file format: the
// engine (LIST through korvarun), KORVAC_DLL (its C interface) and the windowed programs' File
// Open. Each row gives what every reader reads, case by case, or that every reader refuses the
// files; a reader may differ from the row only where the row names it with its reason.
//
// What a row's field reads, in each reader's terms:
//   a number       the engine's value, the library's text read as a number, the windows' value;
//   md:x           the value x, missing by the dictionary's codes: missing to the engine and the
//                  windows; the library gives the text of x and leaves the codes to its client;
//   bad            no number: bad data to the engine, missing and told to the windows, a text
//                  that is no number in the library;
//   blank          a field of blanks: bad data to the engine, blanks in the library, and missing
//                  in the windows without a word (what a blank field gives is theirs to choose);
//   short          a numeric field that takes columns its line lacks: bad data to the engine,
//                  missing and told to the windows, an empty text (no number) in the library;
//   none           a variable numbered below 1, which takes no value from the data: no value to
//                  the engine, an empty text in the library, missing in the windows; each names
//                  the variable once, and no count of faulty fields counts it.
// A row without cases of its own expects every reader to read what the engine reads (the
// fixtures of the readers' own tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/readers/three_readers.h"

namespace korva::readertest {
namespace {

enum class Reader { Engine, Library, Windows };
const char* NameOf(Reader r) {
    switch (r) {
    case Reader::Engine: return "the engine";
    case Reader::Library: return "the library";
    case Reader::Windows: return "the windows";
    }
    return "";
}

// A reader that reads the row otherwise, and why.
struct Difference {
    Reader reader;
    const char* reason;
};

// What a reader must say of the row's files, in its own message.
struct Saying {
    Reader reader;
    const char* text;
};

struct Row {
    const char* label;
    std::string dictionary;
    std::string data;
    std::vector<std::string> cases;  // per case, its numeric fields; {"refused"}: every reader refuses
    std::vector<Difference> differences;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.label; }

std::string SourceFile(const std::string& relative) {
    std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A T record: number 2-5, name 7-30, location 32-35, width 36-39 (each right-justified, as
// given), decimals 40, type 41, MD1 45-51, MD2 52-58.
std::string T(int number, const std::string& name, const std::string& location, const std::string& width,
              const std::string& decimals = " ", const std::string& type = " ", const std::string& md1 = "",
              const std::string& md2 = "") {
    std::string r(80, ' ');
    auto right = [&r](size_t column, size_t width, const std::string& text) {
        r.replace(column - 1 + width - text.size(), text.size(), text);
    };
    r[0] = 'T';
    right(2, 4, std::to_string(number));
    r.replace(6, name.size(), name);
    right(32, 4, location);
    right(36, 4, width);
    right(40, 1, decimals);
    right(41, 1, type);
    right(45, 7, md1);
    right(52, 7, md2);
    return r + "\r\n";
}
// The descriptor of variables first..last, records per case.
std::string D(int last, int perCase = 1) {
    auto right = [](int v) {
        const std::string t = std::to_string(v);
        return std::string(4 - t.size(), ' ') + t;
    };
    return "   3   1" + right(last) + right(perCase) + "   1\r\n";
}
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A line of 90 columns: a number in columns 1-5 and another in 81-85.
std::string Record90(const std::string& first, const std::string& at81) {
    return first + std::string(75, '0') + at81 + "99999";
}
// Two cases of 26 records: the case's number and the record's in the first 3 columns of each.
std::string TwentySixRecordCases() {
    std::vector<std::string> lines;
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 26; ++r) lines.push_back(std::to_string(c * 100 + r) + std::string(77, ' '));
    return Lines(lines);
}
std::string Lower(std::string card) {
    card[0] = static_cast<char>(card[0] - 'A' + 'a');
    return card;
}
// A card without its line end, padded to 81 columns.
std::string Trimmed(std::string card) {
    card.resize(card.size() - 2);
    return card + " ";
}

// What the readers say of some rows: of a last case that lacks records, which every reader
// leaves out, and of a width that reads as one column.
std::vector<Saying> SayingsOf(const Row& row) {
    const std::string label = row.label;
    // A width left blank or 0 reads as one column, and every reader names the variable.
    if (label == "a width left blank reads as 1" || label == "a width of 0 reads as 1")
        return {{Reader::Engine, "DIC259 --- The width of variable     2 (MARK) is blank or 0"},
                {Reader::Library, "the width of variable 2 (MARK) is blank or 0"},
                {Reader::Windows, "the width of variable 2 (MARK) is blank or 0"}};
    if (label == "a variable numbered 0")
        return {{Reader::Engine, "DIC315 --- Variable     0 (ZERO) is numbered below 1"},
                {Reader::Library, "variable 0 (ZERO) is numbered below 1"},
                {Reader::Windows, "variable 0 (ZERO) is numbered below 1"}};
    if (label != "the library's two of 5" && label != "a last case that lacks a record") return {};
    return {{Reader::Engine, "DTM133"},
            {Reader::Library, "Premature End of Data File"},
            {Reader::Windows, "make no whole case of 2 records and are not read"}};
}

// The reasons that several rows share.
constexpr const char* kLibraryCaseCap = "the library holds no case longer than 2,047 columns and refuses the file (korvac.h)";

// A fixture pair of the library's tests, read as the engine reads it.
Row LibraryFixture(const char* name, std::vector<Difference> differences) {
    const std::string stem = std::string("libs/korvac/tests/fixtures/") + name;
    return {name, SourceFile(stem + ".dic"), SourceFile(stem + ".dat"), {}, std::move(differences)};
}

std::vector<Row> Rows() {
    const std::string survey = SourceFile("examples/survey.dic");
    const std::string twoFields = D(2) + T(1, "A", "1", "2") + T(2, "B", "3", "3", "1");
    return {
        // The fixtures of the readers' own tests, read as the engine reads them.
        {"the example survey", survey, SourceFile("examples/survey.dat"), {}, {}},
        {"the windows' people", SourceFile("gui/shared/testdata/people.dic"), SourceFile("gui/shared/testdata/people.dat"), {}, {}},
        {"the windows' people in LF", SourceFile("gui/shared/testdata/people_lf.dic"),
         SourceFile("gui/shared/testdata/people_lf.dat"), {}, {}},
        {"the windows' columns", SourceFile("gui/shared/testdata/columns.dic"), SourceFile("gui/shared/testdata/columns.dat"), {}, {}},
        {"the windows' blanks and signs", SourceFile("gui/shared/testdata/blanks_and_signs.dic"),
         SourceFile("gui/shared/testdata/blanks_and_signs.dat"), {}, {}},
        {"the windows' written points", SourceFile("gui/shared/testdata/written_points.dic"),
         SourceFile("gui/shared/testdata/written_points.dat"), {}, {}},
        {"the library's survey", SourceFile("libs/korvac/tests/fixtures/survey.dic"),
         SourceFile("libs/korvac/tests/fixtures/survey.dat"), {}, {}},
        {"the library's survey in CR LF", SourceFile("libs/korvac/tests/fixtures/survey_crlf.dic"),
         SourceFile("libs/korvac/tests/fixtures/survey_crlf.dat"), {}, {}},
        {"the library's two of 5", SourceFile("libs/korvac/tests/fixtures/two_5.dic"),
         SourceFile("libs/korvac/tests/fixtures/two_5.dat"), {}, {}},
        {"the library's two of 6", SourceFile("libs/korvac/tests/fixtures/two_6.dic"),
         SourceFile("libs/korvac/tests/fixtures/two_6.dat"), {}, {}},
        // The library's damaged fixtures.
        LibraryFixture("end_mark", {}),
        LibraryFixture("lone_cr", {{Reader::Windows, "the windows refuse a line ended by a CR alone, naming the line"}}),
        LibraryFixture("long_first_record", {}),
        LibraryFixture("long_records", {}),
        LibraryFixture("name_trimmed", {}),
        LibraryFixture("records_26", {{Reader::Library, kLibraryCaseCap}}),
        {"the library's NUL in a field", SourceFile("libs/korvac/tests/fixtures/nul_field.dic"),
         SourceFile("libs/korvac/tests/fixtures/nul_field.dat"), {"refused"}, {}},
        {"the library's lower-case t", SourceFile("libs/korvac/tests/fixtures/lower_t.dic"), Lines({"000142", "000237"}),
         {"1", "2"}, {{Reader::Library, "the library reads t and c cards as T and C records (korvac.h)"}}},
        {"the library's two cards on a line", SourceFile("libs/korvac/tests/fixtures/two_cards.dic"), Lines({"000142"}),
         {"refused"}, {{Reader::Engine, "the engine reads the line's first card and warns (DDN231) that it cut the rest"}}},
        {"the engine's survey", SourceFile("engine/data/testdata/survey.dic"), SourceFile("engine/data/testdata/survey.dat"), {},
         {{Reader::Library, "the library refuses the missing-data code XX of an alphabetic variable"}}},

        // Implied decimals, written points, blanks and signs (the manual's tables).
        {"implied decimals and face values", twoFields, Lines({"01125", "02  5", "0312 ", "041.5", "051 2"}),
         {"1 12.5", "2 .5", "3 12", "4 1.5", "5 bad"}, {}},
        {"signs", D(2) + T(1, "A", "1", "1") + T(2, "B", "2", "4"),
         Lines({"1 +12", "2+ 12", "3-  7", "4+7  ", "5- 7 ", "612- ", "7+  +"}),
         {"1 12", "2 12", "3 -7", "4 7", "5 bad", "6 bad", "7 bad"}, {}},
        {"exponents", D(2) + T(1, "A", "1", "1") + T(2, "B", "2", "6"), Lines({"11.5E2 ", "225d-1 ", "31E2   ", "41.5E  "}),
         {"1 150", "2 2.5", "3 100", "4 bad"}, {}},
        {"a blank field", twoFields, Lines({"01   ", "02 12"}), {"1 blank", "2 1.2"}, {}},

        // Missing-data codes, in units of the last decimal.
        {"codes without a point", D(2) + T(1, "A", "1", "2") + T(2, "B", "3", "2", "1", " ", "99", "-1"),
         Lines({"0110", "0299", "03-1", "04-5"}), {"1 1", "2 md:9.9", "3 md:-.1", "4 md:-.5"}, {}},
        {"a code written with its point", D(2) + T(1, "A", "1", "2") + T(2, "B", "3", "2", "1", " ", "9.9"),
         Lines({"0110", "0299"}), {"1 md:1", "2 9.9"}, {}},

        // The dictionary's columns.
        {"a width left blank reads as 1", D(2) + T(1, "PUPIL", "1", "2") + T(2, "MARK", "3", ""), Lines({"0180", "0265"}),
         {"1 8", "2 6"}, {}},
        {"a width of 0 reads as 1", D(2) + T(1, "PUPIL", "1", "2") + T(2, "MARK", "3", "0"), Lines({"0180", "0265"}),
         {"1 8", "2 6"}, {}},
        // A variable numbered below 1 is a recoded variable's: no reader gives it a value.
        {"a variable numbered 0", "   3   0   1   1   1\r\n" + T(0, "ZERO", "1", "2") + T(1, "A", "3", "2"),
         Lines({"1234", "5678"}), {"none 34", "none 78"}, {}},
        {"a location that is no number", D(1) + T(1, "A", "x", "2"), Lines({"12"}), {"refused"}, {}},
        {"decimals past the width", D(1) + T(1, "A", "1", "2", "3"), Lines({"12"}), {"refused"}, {}},

        // Lines.
        {"LF line ends", twoFields, Lines({"01125", "02  5"}, "\n"), {"1 12.5", "2 .5"}, {}},
        {"a byte-order mark", "\xEF\xBB\xBF" + twoFields, "\xEF\xBB\xBF" + Lines({"01125", "02  5"}), {"1 12.5", "2 .5"}, {}},
        {"a short line cuts a number", twoFields, Lines({"01125", "0212", "03"}), {"1 12.5", "2 short", "3 short"}, {}},
        {"a field past every line", D(2) + T(1, "HOUSEHOLD", "1", "4") + T(2, "MONTHLY INCOME", "500", "6"),
         Lines({"1001 1 1 34 4  3250 4 M", "1002 2 1 58 2  1980 1 D"}), {"1001 short", "1002 short"}, {}},
        {"a tab before a field", D(2) + T(1, "A", "1", "1") + T(2, "B", "9", "2"), Lines({"1\t42", "2       37"}),
         {"1 42", "2 37"}, {}},
        {"a tab in a numeric field", D(2) + T(1, "A", "1", "12") + T(2, "B", "13", "1"), Lines({" \t  127", "\t 3458"}),
         {"12 7", "345 8"}, {}},

        // The files of the faults the readers were found to have.
        {"two cases of two 90-column records", D(4, 2) + T(1, "A", "1", "5") + T(2, "B", "81", "5") + T(3, "C", "91", "5") +
             T(4, "D", "171", "5"),
         Lines({Record90("11111", "12345"), Record90("22222", "23456"), Record90("33333", "34567"), Record90("44444", "45678")}),
         {"11111 12345 22222 23456", "33333 34567 44444 45678"}, {}},
        {"a trimmed file of two records a case", D(2, 2) + T(1, "A", "1", "2") + T(2, "B", "81", "3"),
         Lines({"11", "222", "33", "444"}), {"11 222", "33 444"}, {}},
        {"a last case that lacks a record", D(2, 2) + T(1, "A", "1", "2") + T(2, "B", "81", "3"),
         Lines({"11", "222", "33"}), {"11 222"}, {}},
        {"26 records per case", D(2, 26) + T(1, "A", "1", "3") + T(2, "Z", "2001", "3"), TwentySixRecordCases(),
         {"101 126", "201 226"}, {{Reader::Library, kLibraryCaseCap}}},
        {"a line of 100,000 characters", D(1) + T(1, "A", "1", "5"), Lines({"12345" + std::string(99995, '7')}), {"refused"}, {}},
        {"a NUL byte in a numeric field", D(1) + T(1, "A", "1", "3"), Lines({"1" + std::string(1, '\0') + "3", "123"}),
         {"refused"}, {}},
        {"a line ended by a CR alone", D(2) + T(1, "A", "1", "3") + T(2, "B", "4", "3"), "  1  2\r  3  4\r\n",
         {"1 2", "3 4"},
         {{Reader::Windows, "the windows refuse a line ended by a CR alone, naming the line"}}},
        {"a lower-case t card is none", D(2) + T(1, "A", "1", "2") + Lower(T(2, "B", "3", "2")), Lines({"1234", "5678"}),
         {"12", "56"}, {{Reader::Library, "the library reads a lower-case t card as a variable"}}},
        {"a card with a second one after it on its line",
         D(2) + T(1, "A", "1", "2") + Trimmed(T(2, "B", "3", "2")) + Trimmed(T(3, "C", "5", "2")) + "\r\n",
         Lines({"123456"}), {"refused"},
         {{Reader::Engine, "the engine reads the line's first card and warns (DDN231) that it cut the rest"}}},
        {"a dictionary line of 100,000 blanks", D(1) + T(1, "A", "1", "2") + std::string(100000, ' ') + "\r\n",
         Lines({"12"}), {"refused"}, {{Reader::Library, "the library takes a dictionary line of any length"}}},

        // The windows' damaged files.
        {"a location of 0", D(1) + T(1, "A", "0", "2"), Lines({"12"}), {"refused"}, {}},
        {"a negative width", D(1) + T(1, "A", "1", "-2"), Lines({"12"}), {"refused"}, {}},
        {"a field past 10001 columns", D(1) + T(1, "A", "9999", "4"), Lines({"12"}), {"short"},
         {{Reader::Library, kLibraryCaseCap},
          {Reader::Windows, "the windows read no line longer than 10001 columns and refuse a field past them"}}},
        {"a dictionary line ended by a CR alone", "   3   1   1   1   1\r" + T(1, "A", "1", "2"), Lines({"12"}), {"12"},
         {{Reader::Windows, "the windows refuse a line ended by a CR alone, naming the line"}}},
        {"a dictionary holding bytes no text holds", D(1) + "T\x01\x02\x03\r\n", Lines({"12"}), {"refused"}, {}},
        // The end mark ends a text file for every reader: no byte after it is looked at.
        {"a picture named .dat", D(1) + T(1, "A", "1", "8"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20),
         {"short"}, {}},
        {"a data file of one line of 200,000 blanks", D(1) + T(1, "A", "1", "2"), Lines({std::string(200000, ' ')}),
         {"refused"}, {}},

        // Small damaged files.
        {"an empty data file", twoFields, "", {},
         {{Reader::Windows, "a file without a case has nothing to analyse: the windows say so and open nothing"}}},
        {"an empty dictionary", "", Lines({"01125"}), {"refused"}, {}},
        {"a dictionary of its descriptor only", D(0), Lines({"01125"}), {"refused"},
         {{Reader::Library, "the library opens a dictionary without variables"}}},
        {"a last line without its line end", twoFields, "01125\r\n02  5", {"1 12.5", "2 .5"},
         {{Reader::Engine, "the engine stops at a last line without its line end (DDN230)"}}},
        {"an end-of-file mark and lines after it", twoFields, Lines({"01125", "\x1a", "02  5"}), {"1 12.5"},
         {}},
        {"an empty last line", twoFields, Lines({"01125", ""}), {"1 12.5", "short short"}, {}},
        {"a line of blanks", twoFields, Lines({"01125", "     ", "03  5"}), {"1 12.5", "blank blank", "3 .5"}, {}},
        {"code labels before the first variable", D(1) + "C   1             1  ONE\r\n" + T(1, "A", "1", "2"),
         Lines({"12"}), {"12"}, {}},
        {"a code label of another variable", D(1) + T(1, "A", "1", "2") + "C   2             1  ONE\r\n", Lines({"12"}),
         {"refused"}, {{Reader::Library, "the library takes a code label whose number is not its variable's"}}},
        {"points, exponents and signs alone", D(1) + T(1, "A", "1", "4", "1"),
         Lines({"  1.", "   .", "  -.", " 1e5", "   -", "-1.5", "+  5"}), {"1", "bad", "bad", "100000", "bad", "-1.5", ".5"},
         {}},
        {"a wide field", D(1) + T(1, "A", "1", "10"), Lines({"1234567890", "-123456789"}), {"1234567890", "-123456789"}, {}},
        {"a field over two records", D(1, 2) + T(1, "A", "79", "4"), Lines({std::string(78, ' ') + "12", "34"}),
         {"1234"}, {}},
        {"a field over two records, the first short", D(1, 2) + T(1, "A", "79", "4"),
         Lines({std::string(78, ' ') + "1", "34"}), {"short"}, {}},

        // Numbers cut by their line's end, whatever the columns before the end hold.
        {"a number cut by its line's end", D(2) + T(1, "A", "1", "3") + T(2, "B", "7", "3"),
         Lines({"  2 15 1", "  3 16123", "  4 17"}), {"2 short", "3 123", "4 short"}, {}},
        {"a written number cut by its line's end", D(1) + T(1, "A", "1", "10"), Lines({"  109.  ", "  109.    "}),
         {"short", "109"}, {}},
        {"digits and blanks cut by their line's end", D(1) + T(1, "A", "1", "8"), Lines({"003   ", "003     "}),
         {"short", "3"}, {}},
        {"numbers past 2,147,000,000 units of the last decimal", D(1) + T(1, "A", "1", "12", "2"),
         Lines({"  21470000.0", "  21474836.5", "         9e9", "        1E36", "      1.5E2 ", "  2147000000",
                "  2147483647", "       -1e10", "          12"}),
         {"21470000", "bad", "bad", "bad", "150", "21470000", "bad", "bad", ".12"}, {}},
        {"type 0 is a number", D(1) + T(1, "A", "1", "2", " ", "0"), Lines({"12", "-3"}), {"12", "-3"}, {}},
        {"an unknown type", D(1) + T(1, "A", "1", "2", " ", "7"), Lines({"12"}), {"refused"},
         {}},
        {"the last variable before the first", "   3   5   1   1   1\r\n" + T(1, "A", "1", "2"), Lines({"12"}), {"refused"},
         {{Reader::Library, "the library warns only"}}},
    };
}

// The row's cells, or the engine's when the row has none.
struct Expected {
    CellKind kind;  // Value, Missing, Bad, Blank; Absent stands for "short" and "none"
    double value = 0;
    double tolerance = 0;
    bool counted = true;  // a Bad or Absent field that the windows' warnings count
};

// A row's number, met within a millionth of itself.
Expected Number(CellKind kind, double v) { return {kind, v, 1e-6 * std::max(1.0, std::fabs(v))}; }

std::vector<std::vector<Expected>> ParseCases(const std::vector<std::string>& cases) {
    std::vector<std::vector<Expected>> out;
    for (const std::string& c : cases) {
        std::istringstream in(c);
        std::vector<Expected>& cells = out.emplace_back();
        std::string token;
        while (in >> token) {
            if (token == "bad") cells.push_back({CellKind::Bad});
            else if (token == "blank") cells.push_back({CellKind::Blank});
            else if (token == "short") cells.push_back({CellKind::Absent});
            else if (token == "none") cells.push_back({CellKind::Absent, 0, 0, false});
            else if (token.rfind("md:", 0) == 0) cells.push_back(Number(CellKind::Missing, std::stod(token.substr(3))));
            else cells.push_back(Number(CellKind::Value, std::stod(token)));
        }
    }
    return out;
}

std::vector<std::vector<Expected>> FromTheEngine(const ReadOutcome& engine) {
    std::vector<std::vector<Expected>> out;
    for (const std::vector<Cell>& c : engine.cases) {
        std::vector<Expected>& cells = out.emplace_back();
        for (const Cell& cell : c) cells.push_back({cell.kind, cell.value, cell.tolerance});
    }
    return out;
}

const char* KindName(CellKind kind) {
    switch (kind) {
    case CellKind::Value: return "value";
    case CellKind::Missing: return "missing";
    case CellKind::Bad: return "bad";
    case CellKind::Blank: return "blank";
    case CellKind::Absent: return "absent";
    case CellKind::Unread: return "unread";
    }
    return "";
}

bool Near(double a, double b, double tolerance) { return std::isnan(a) || std::isnan(b) || std::fabs(a - b) <= tolerance; }

// Whether a reader's cell is what the row's cell stands for, in that reader's terms.
bool Agrees(Reader reader, const Expected& e, const Cell& got, bool rowGivesCells) {
    const double tolerance = std::max(e.tolerance, got.tolerance);
    switch (reader) {
    case Reader::Engine:
        if (e.kind == CellKind::Value || e.kind == CellKind::Missing)
            return got.kind == e.kind && Near(got.value, e.value, tolerance);
        return got.kind == CellKind::Bad;
    case Reader::Library:
        if (e.kind == CellKind::Value || e.kind == CellKind::Missing)
            return got.kind == CellKind::Value && Near(got.value, e.value, tolerance);
        if (e.kind == CellKind::Absent) return got.kind == CellKind::Bad;
        // The engine's bad data of a fixture may be a blank field.
        if (e.kind == CellKind::Bad && !rowGivesCells) return got.kind == CellKind::Bad || got.kind == CellKind::Blank;
        return got.kind == e.kind;
    case Reader::Windows:
        if (got.kind == CellKind::Unread) return true;
        if (e.kind == CellKind::Value) return got.kind == CellKind::Value && Near(got.value, e.value, tolerance);
        return got.kind == CellKind::Absent;
    }
    return false;
}

// The differences between a reader's outcome and the row's, one line each.
std::string Compare(Reader reader, const std::vector<std::vector<Expected>>& expected, bool refused,
                    const ReadOutcome& got, bool rowGivesCells) {
    std::ostringstream why;
    if (got.refused != refused) {
        why << (got.refused ? "refuses the files" : "reads the files the row refuses") << "\n";
        return why.str();
    }
    if (refused) return {};
    if (got.cases.size() != expected.size()) why << got.cases.size() << " cases, not " << expected.size() << "\n";
    int bad = 0;
    for (size_t c = 0; c < expected.size() && c < got.cases.size(); ++c) {
        if (got.cases[c].size() != expected[c].size()) {
            why << "case " << c + 1 << ": " << got.cases[c].size() << " fields, not " << expected[c].size() << "\n";
            continue;
        }
        for (size_t k = 0; k < expected[c].size(); ++k) {
            const Expected& e = expected[c][k];
            if ((e.kind == CellKind::Bad || e.kind == CellKind::Absent) && e.counted) ++bad;
            const Cell& cell = got.cases[c][k];
            if (!Agrees(reader, e, cell, rowGivesCells))
                why << "case " << c + 1 << " field " << k + 1 << ": " << KindName(cell.kind) << " " << cell.value
                    << ", the row's " << KindName(e.kind) << " " << e.value << "\n";
        }
    }
    if (reader == Reader::Windows && rowGivesCells && got.told != bad)
        why << "tells " << got.told << " fields, not " << bad << "\n";
    return why.str();
}

class ReaderAgreement : public ::testing::TestWithParam<Row> {};

TEST_P(ReaderAgreement, EveryReaderReadsTheRowOrNamesWhyNot) {
    const Row& row = GetParam();
    jobtest::use_built_catalogue();
    jobtest::JobDirectory job;
    job.write_bytes("r.dic", row.dictionary);
    job.write_bytes("r.dat", row.data);
    const std::string dir = job.path().string();
    const ReadOutcome engine = ReadWithTheEngine(job, "r", NumericVariables(row.dictionary));
    const ReadOutcome library = ReadWithTheLibrary(dir, "r");
    const ReadOutcome windows = ReadWithTheWindows(dir, "r");

    const bool ownCells = !row.cases.empty();
    const bool refused = ownCells && row.cases.front() == "refused";
    const std::vector<std::vector<Expected>> expected =
        refused ? std::vector<std::vector<Expected>>{} : ownCells ? ParseCases(row.cases) : FromTheEngine(engine);
    if (!ownCells) {
        ASSERT_FALSE(engine.refused) << engine.said;
    }
    const struct {
        Reader reader;
        const ReadOutcome& outcome;
    } readers[] = {{Reader::Engine, engine}, {Reader::Library, library}, {Reader::Windows, windows}};
    for (const auto& r : readers) {
        const std::string why = Compare(r.reader, expected, refused, r.outcome, ownCells);
        const Difference* named = nullptr;
        for (const Difference& d : row.differences)
            if (d.reader == r.reader) named = &d;
        if (named) {
            // A named difference must still be one: else its reason is stale.
            EXPECT_FALSE(why.empty()) << NameOf(r.reader) << " now reads the row; drop the reason \"" << named->reason << "\"";
            continue;
        }
        EXPECT_TRUE(why.empty()) << NameOf(r.reader) << ":\n" << why << "it said:\n" << r.outcome.said;
    }
    for (const Saying& s : SayingsOf(row)) {
        for (const auto& r : readers) {
            if (r.reader != s.reader) continue;
            EXPECT_NE(r.outcome.said.find(s.text), std::string::npos)
                << NameOf(r.reader) << " does not say \"" << s.text << "\"; it said:\n" << r.outcome.said;
        }
    }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderAgreement, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
}  // namespace korva::readertest
