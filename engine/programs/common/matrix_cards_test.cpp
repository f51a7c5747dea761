// The matrix card reader on its limits and refusals, on one file in each writing program's form
// (made by testdata/make_matrix_files.py from known values), and the card writer against the
// same files.
#include "engine/programs/common/matrix_cards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/programs/common/matrix_card_writer.h"

namespace korva::matrix {
namespace {

// Decks of cards, built in memory or loaded from fixture files, go through Cards into read_matrix,
// and the status and matrix that come back are checked against known content. Built decks number
// their values with one running counter, so a value read into the wrong place shows as a wrong
// number. One Cards object keeps its position between reads, which lets a test read several
// matrices in a row and then meet the end of the file. The writer tests close the circle: a
// fixture is read, laid out again by a function for its form, and compared line by line with the
// file.
const std::string kTestData = KORVA_MATRIX_TESTDATA;

// Cards handed out one by one.
class Cards {
public:
    explicit Cards(std::vector<std::string> cards) : cards_(std::move(cards)) {}
    // The returned source holds a pointer to this object, so the object must outlive it and stay
    // where it is. Sources made by repeated calls share next_, and each read therefore goes on
    // where the last one stopped.
    CardSource source() {
        return [this](std::string& card) {
            // At the end the card is left untouched, and further calls keep returning false.
            if (next_ == cards_.size()) return false;
            card = cards_[next_++];
            return true;
        };
    }
    size_t left() const { return cards_.size() - next_; }

private:
    std::vector<std::string> cards_;
    size_t next_ = 0;
};

// A number right-aligned in one four-column field, so 45 becomes two blanks and 45. A value above
// 9999 would take five columns and shift every field after it.
std::string four(int v) {
    char f[16];
    std::snprintf(f, sizeof f, "%4d", v);
    return f;
}

// n values of (k + 1) / 100 in F7.3, ten to a card per row.
void add_rows(std::vector<std::string>& cards, int rows, int per_row, int& k) {
    // Every row starts on a new card, even when the last card of the row before has room left.
    for (int r = 0; r < rows; ++r) {
        std::string card;
        for (int j = 0; j < per_row; ++j) {
            char f[16];
            // The counter belongs to the caller and runs on across calls: the first value is
            // 0.010, the next 0.020.
            std::snprintf(f, sizeof f, "%7.3f", (k++ + 1) / 100.0);
            card += f;
            // A card is closed after ten values or at the end of the row, so a row of 25 gives
            // cards of 10, 10 and 5.
            if ((j + 1) % 10 == 0 || j + 1 == per_row) {
                cards.push_back(card);
                card.clear();
            }
        }
    }
}

// The deck for n = 3 has 10 cards: the descriptor at index 0, two formats at 1 and 2, labels at 3
// to 5, triangle rows at 6 and 7, means at 8, deviations at 9. The refusal cases below damage
// cards by these indexes, so a change of order here must be carried over there.
std::vector<std::string> square(int n) {
    std::vector<std::string> c = {four(2) + four(n), "#F (10F7.3)", "#F (10F7.3)"};
    for (int i = 1; i <= n; ++i) c.push_back("#T" + four(i) + " VAR" + std::to_string(i));
    int k = 0;
    // Row i of the upper triangle has n - i values and the last variable has no row. For n = 3 the
    // rows are 0.01, 0.02 and then 0.03.
    for (int i = 1; i < n; ++i) add_rows(c, 1, n - i, k);
    // Means and deviations continue the numbering: 0.04 to 0.06 and 0.07 to 0.09 for n = 3.
    add_rows(c, 2, n, k);
    return c;
}

std::vector<std::string> rectangular(int nr, int nc, int mode = 2) {
    std::vector<std::string> c = {four(3) + four(nr) + four(nc) + four(1) + four(mode),
                                  "#F (10F7.3)"};
    // The label cards must agree with the mode written in the descriptor: 0 gives rows, 1 columns,
    // 2 both, and any other mode none.
    if (mode == 0 || mode == 2)
        for (int i = 1; i <= nr; ++i) c.push_back("#R" + four(i) + " ROW");
    if (mode == 1 || mode == 2)
        for (int j = 1; j <= nc; ++j) c.push_back("#C" + four(j) + " COL");
    int k = 0;
    add_rows(c, nr, nc, k);
    return c;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The sizes are compared only when the expected status is kRead, so refusals leave them at zero.
struct LimitCase {
    const char* label;
    std::vector<std::string> cards;
    MatrixLimits limits;
    int32_t status;
    int32_t rows = 0, columns = 0;
    size_t values = 0;
};

TEST(MatrixCards, LimitsAndRefusals) {
    const MatrixLimits standard{100, 1000};
    std::vector<std::string> no_count = square(3);
    // Only the first format changes. Without a repeat count the values per card come out as 0,
    // which makes the row reader run to the end and fail.
    no_count[1] = "#F (F7.3)";
    std::vector<std::string> bad_tag = square(3);
    // Index 4 is the second label card, so the reader has already accepted one good tag.
    bad_tag[4] = "#C   2 VAR2";
    std::vector<std::string> short_file = square(3);
    // The card removed holds the deviations, so the file ends after complete triangle rows and
    // means.
    short_file.pop_back();
    std::vector<std::string> letter_value = square(3);
    // Index 6 is the first triangle row; the letter stands inside its first seven-column field.
    letter_value[6] = "  0.0x1  0.002";
    // The sizes sit on both sides of each limit. Order 45 needs 45 * 44 / 2 = 990 values and order
    // 46 needs 1035. 60 + 41 = 101 exceeds the order limit while 50 x 21 = 1050 exceeds only the
    // capacity, and 40 x 25 = 1000 shows that a full array is still accepted.
    const LimitCase cases[] = {
        {"an empty file ends at once", {}, standard, kEndOfFile},
        {"order 0 is refused", {"   2   0", "#F (10F7.3)", "#F (10F7.3)"}, standard, kBadSize},
        {"order 1 has no values, only its statistics",
         {"   2   1", "#F (10F7.3)", "#F (10F7.3)", "#T   4 INCOME", "  1.500", "  0.500"},
         standard, kRead, 1, 1, 0},
        {"order 2 gives one value", square(2), standard, kRead, 2, 2, 1},
        {"order 45 fills 990 of 1000", square(45), standard, kRead, 45, 45, 990},
        {"order 46 needs 1035", square(46), standard, kTooManyValues},
        {"order above the largest", square(12), {10, 1000}, kBadSize},
        {"60 x 41 has too many rows and columns", rectangular(60, 41), standard, kBadSize},
        {"50 x 21 has too many values", rectangular(50, 21), standard, kTooManyValues},
        {"40 x 25 is read", rectangular(40, 25), standard, kRead, 40, 25, 1000},
        {"no rows", {"   3   0   5"}, standard, kBadSize},
        {"kind 4", {"   4   3"}, standard, kBadKind},
        {"a kind that is no number", {"MATRIX"}, standard, kBadKind},
        {"a format card without #F", {"   2   3", "#F (10F7.3)", "(10F7.3)"}, standard,
         kNoFormatCard},
        {"label mode 4", {"   3   2   2   1   4", "#F (10F7.3)"}, standard, kBadLabel},
        {"a column tag among the variables", bad_tag, standard, kBadLabel},
        {"no repeat count reads to the end", no_count, standard, kBadValues},
        {"the file ends inside the values", short_file, standard, kBadValues},
        {"a value that is no number", letter_value, standard, kBadValues},
    };
    for (const LimitCase& c : cases) {
        Cards cards(c.cards);
        Matrix m;
        // A failed expectation does not stop the loop, so the label is what tells which case went
        // wrong.
        EXPECT_EQ(read_matrix(cards.source(), c.limits, m), c.status) << c.label;
        if (c.status != kRead) continue;
        EXPECT_EQ(m.rows, c.rows) << c.label;
        EXPECT_EQ(m.columns, c.columns) << c.label;
        EXPECT_EQ(m.values.size(), c.values) << c.label;
        // A successful read must take the last card of its matrix as well; a card left over would
        // be taken for the next descriptor.
        EXPECT_EQ(cards.left(), 0u) << c.label;
    }
}

TEST(MatrixCards, OrderTwoHoldsItsStatistics) {
    Cards cards(square(2));
    Matrix m;
    ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead);
    // Order 2 has a single triangle value, so the running numbers go on with 0.02 in the means and
    // 0.04 in the deviations.
    EXPECT_EQ(m.values, std::vector<float>{0.01f});
    EXPECT_EQ(m.means, (std::vector<float>{0.02f, 0.03f}));
    EXPECT_EQ(m.sds, (std::vector<float>{0.04f, 0.05f}));
    EXPECT_EQ(m.codes, (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(m.names[1].substr(0, 5), "VAR2 ");
    // Names keep their full width, blanks included; callers that want the bare text trim it.
    EXPECT_EQ(m.names[1].size(), size_t(kNameWidth));
}

TEST(MatrixCards, TwoMatricesThenTheEnd) {
    Cards cards(joined(square(3), rectangular(2, 3)));
    Matrix m;
    ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead);
    EXPECT_EQ(m.kind, kSquare);
    ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead);
    EXPECT_EQ(m.kind, kRectangular);
    // The same Matrix is used for both reads. The square one left 3 values in it, so 6 shows that
    // they were replaced and not added to.
    EXPECT_EQ(m.values.size(), 6u);
    EXPECT_EQ(read_matrix(cards.source(), {}, m), kEndOfFile);
}

TEST(MatrixCards, ModeThreeHasNoLabels) {
    Cards cards(rectangular(2, 3, 3));
    Matrix m;
    ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead);
    // Without label cards the codes are numbered by position, and the count starts again at 1 for
    // the columns.
    EXPECT_EQ(m.codes, (std::vector<int16_t>{1, 2, 1, 2, 3}));
    for (const std::string& name : m.names) EXPECT_EQ(name, std::string(size_t(kNameWidth), ' '));
    EXPECT_EQ(m.values.front(), 0.01f);
}

TEST(MatrixCards, IdentificationInColumns73To80IsIgnored) {
    // Six fields of 11 columns end at column 66; the text in 73-80 lies beyond what the format
    // reads.
    Cards cards({"   3   1   6   1   2", "#F (6F11.5)", "#R   1 ROW", "#C   1 A", "#C   2 B", "#C   3 C",
                 "#C   4 D", "#C   5 E", "#C   6 F",
                 "    1.00000    2.00000    3.00000    4.00000    5.00000    6.00000      TABL   1"});
    Matrix m;
    ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead);
    EXPECT_EQ(m.values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(MatrixCards, ValuesPerCard) {
    // The cases cover blanks before the parenthesis and inside it, a scale factor that must not be
    // taken for the count, and two ways to get 0: no count and no parenthesis. The length passed
    // is longer than these texts.
    const std::pair<const char*, int> cases[] = {
        {"(10F7.3)", 10}, {"  (5E14.7)", 5}, {"(1P6E12.4)", 6}, {"(F7.3)", 0},
        {"( 8F9.3)", 8},  {"(6D15.7)", 6},   {"(4I5)", 4},      {"no parenthesis", 0},
    };
    for (const auto& [format, count] : cases)
        EXPECT_EQ(MXNPR(format, kFormatWidth), count) << format;
}

// The expected content of a fixture: key|value|value...
std::map<std::string, std::vector<std::string>> expected_of(const std::string& name) {
    // A file that cannot be opened gives an empty map, which the caller asserts against.
    std::ifstream in(kTestData + name + ".expected");
    std::map<std::string, std::vector<std::string>> fields;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> items;
        std::stringstream s(line);
        std::string item;
        while (std::getline(s, item, '|')) items.push_back(item);
        // Splitting drops an empty last item, so a line such as titles|A|B| would yield two
        // values; this restores the third, empty one.
        if (line.back() == '|') items.push_back("");
        const std::string key = items.front();
        items.erase(items.begin());
        fields[key] = items;
    }
    return fields;
}

std::vector<std::string> lines_of(const std::string& path) {
    // Binary mode with the carriage return removed by hand gives the same cards for either kind of
    // line ending on every platform.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string trimmed(std::string s) {
    // For an all-blank text the search returns npos, and adding 1 wraps to 0, so the whole text is
    // erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void expect_values(const std::vector<float>& got, const std::vector<std::string>& want,
                   const std::string& what) {
    // A failed assertion returns from this helper only; the calling test carries on with its other
    // checks.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const double v = std::stod(want[i]);
        // The tolerance is relative above 1 and absolute below it: 0.00025 for 250, but 0.000001
        // for 0.01.
        EXPECT_NEAR(got[i], v, 1e-6 * std::max(1.0, std::abs(v))) << what << " " << i;
    }
}

TEST(MatrixCards, EveryWritersFormReadsBackToItsValues) {
    for (const char* name : {"impex_square", "impex_rectangular", "pearson", "config", "dadivu",
                             "regressn", "tables", "revov"}) {
        const auto want = expected_of(name);
        ASSERT_FALSE(want.empty()) << name;
        Cards cards(lines_of(kTestData + name + ".mat"));
        Matrix m;
        ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead) << name;
        EXPECT_EQ(std::to_string(m.kind), want.at("kind")[0]) << name;
        EXPECT_EQ(std::to_string(m.rows), want.at("kind")[1]) << name;
        EXPECT_EQ(std::to_string(m.columns), want.at("kind")[2]) << name;
        // The loop below indexes the expected lists by the matrix's own count, so unequal sizes
        // have to stop the test here.
        ASSERT_EQ(m.codes.size(), want.at("codes").size()) << name;
        for (size_t i = 0; i < m.codes.size(); ++i) {
            EXPECT_EQ(std::to_string(m.codes[i]), want.at("codes")[i]) << name;
            EXPECT_EQ(trimmed(m.names[i]), want.at("names")[i]) << name;
        }
        expect_values(m.values, want.at("values"), std::string(name) + " values");
        if (m.kind == kSquare) {
            expect_values(m.means, want.at("means"), std::string(name) + " means");
            expect_values(m.sds, want.at("sds"), std::string(name) + " sds");
        } else {
            for (size_t t = 0; t < 3; ++t)
                EXPECT_EQ(trimmed(m.titles[t]), want.at("titles")[t]) << name;
        }
        Matrix after;
        // Another read must find the end at once, which shows that the matrix took every card of
        // the fixture.
        EXPECT_EQ(read_matrix(cards.source(), {}, after), kEndOfFile) << name;
    }
}

// The writer lays out a matrix read from a fixture card for card as its program does.
struct WriterForm {
    const char* name;
    CardPadding padding;
    void (*write)(MatrixCardWriter& w, const Matrix& m);
};

void write_impex_square(MatrixCardWriter& w, const Matrix& m) {
    w.square_descriptor(m.rows);
    w.format_card("(5E14.7)", 5);
    w.format_card("(5E14.7)", 5);
    for (int i = 0; i < m.rows; ++i) w.label_card("#T", m.codes[size_t(i)], m.names[size_t(i)]);
    size_t at = 0;
    // The triangle is stored without gaps, so the offset moves on by the length of each row. For
    // order 4 the rows start at 0, 3 and 5 with 3, 2 and 1 values.
    for (int i = 1; i < m.rows; ++i) {
        w.value_cards("(5E14.7)", std::span(m.values).subspan(at, size_t(m.rows - i)));
        at += size_t(m.rows - i);
    }
    w.value_cards("(5E14.7)", m.means);
    w.value_cards("(5E14.7)", m.sds);
}

void write_rectangular_rows(MatrixCardWriter& w, const Matrix& m, std::string_view format,
                            CardTail* tail) {
    for (int i = 0; i < m.rows; ++i)
        w.value_cards(format,
                      std::span(m.values).subspan(size_t(i * m.columns), size_t(m.columns)), tail);
}

void write_labels(MatrixCardWriter& w, const Matrix& m, int32_t width) {
    for (int i = 0; i < m.rows; ++i)
        w.label_card("#R", m.codes[size_t(i)], m.names[size_t(i)], width);
    // Column labels follow all row labels in the same vectors, so column j is found at rows + j.
    for (int j = 0; j < m.columns; ++j)
        w.label_card("#C", m.codes[size_t(m.rows + j)], m.names[size_t(m.rows + j)], width);
}

void write_impex_rectangular(MatrixCardWriter& w, const Matrix& m) {
    w.rectangular_descriptor(m.rows, m.columns, 1, kBothLabels,
                             {m.titles[0], m.titles[1], m.titles[2]});
    w.format_card("(5E14.7)", 5);
    write_labels(w, m, kNameWidth);
    write_rectangular_rows(w, m, "(5E14.7)", nullptr);
}

void write_regressn(MatrixCardWriter& w, const Matrix& m) {
    CardTail cases{"N =", 250, false};
    w.square_descriptor(m.rows, &cases);
    // The trailing blanks belong to the card. This form is written without padding and compared
    // exactly, so trimming them would break the match.
    w.format_card("(6F11.7)     ", 6);
    w.format_card("(4E15.7)    ", 7);
    for (int i = 0; i < m.rows; ++i) w.label_card("#T", m.codes[size_t(i)], m.names[size_t(i)], 24);
    // One tail object is passed for all triangle rows; means and deviations each get their own.
    CardTail rows{"REG", 1};
    size_t at = 0;
    for (int i = 1; i < m.rows; ++i) {
        w.value_cards("(6F11.7)", std::span(m.values).subspan(at, size_t(m.rows - i)), &rows);
        at += size_t(m.rows - i);
    }
    CardTail means{"MEAN", 1};
    w.value_cards("(4E15.7)", m.means, &means);
    CardTail sds{"SDEV", 1};
    w.value_cards("(4E15.7)", m.sds, &sds);
}

void write_tables(MatrixCardWriter& w, const Matrix& m) {
    w.rectangular_descriptor(m.rows, m.columns, 1, kBothLabels,
                             {m.titles[0], m.titles[1], m.titles[2]});
    w.format_card("(7F10.0)", 4);
    write_labels(w, m, 24);
    CardTail table{"FREQ", 2, false};
    write_rectangular_rows(w, m, "(7F10.0)", &table);
}

void write_revov(MatrixCardWriter& w, const Matrix& m) {
    w.rectangular_descriptor(m.rows, m.columns);
    w.format_card("(8F9.3)", 5);
    // This form labels its rows with #T instead of #R and writes no column labels.
    for (int i = 0; i < m.rows; ++i) w.label_card("#T", m.codes[size_t(i)], m.names[size_t(i)], 24);
    write_rectangular_rows(w, m, "(8F9.3)", nullptr);
}

TEST(MatrixCardWriter, WritesEachFormCardForCard) {
    const WriterForm forms[] = {
        {"impex_square", CardPadding::None, write_impex_square},
        {"impex_rectangular", CardPadding::None, write_impex_rectangular},
        {"regressn", CardPadding::None, write_regressn},
        {"tables", CardPadding::ToCardWidth, write_tables},
        {"revov", CardPadding::None, write_revov},
    };
    for (const WriterForm& form : forms) {
        const std::vector<std::string> file = lines_of(kTestData + form.name + ".mat");
        Cards cards(file);
        Matrix m;
        ASSERT_EQ(read_matrix(cards.source(), {}, m), kRead) << form.name;
        // The lambda keeps a reference to this vector, so it is declared before the writer and
        // outlives it.
        std::vector<std::string> written;
        MatrixCardWriter writer([&](const std::string& card) { written.push_back(card); },
                                form.padding);
        form.write(writer, m);
        // Whole vectors are compared, so the number of cards, their order and their trailing
        // blanks all count.
        EXPECT_EQ(written, file) << form.name;
    }
}

TEST(MatrixCardWriter, BlankCardsAndWideCodes) {
    std::vector<std::string> written;
    MatrixCardWriter padded([&](const std::string& card) { written.push_back(card); },
                            CardPadding::ToCardWidth);
    padded.blank_card();
    padded.label_card("#C", 12345, "X", 24);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], std::string(80, ' '));
    // 12345 does not fit the four code columns and is shown as asterisks, which keeps the name at
    // column 8.
    EXPECT_EQ(written[1].substr(0, 8), "#C**** X");
}

}  // namespace
}  // namespace korva::matrix
