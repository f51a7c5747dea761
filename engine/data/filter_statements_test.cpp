// Filter statements: the compiled fields of a statement, the compiler's errors, the run title,
// filters from text, labelled filters (with more filters than slots and no title both refused)
// and local filter statements.
#include "engine/data/filter_statements.h"

#include "engine/core/testing/jobctl_fixture.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"

namespace korva {
namespace {

using namespace std::literals;

// Drives the filter routines through the same global records the program uses and compares FLTCOM,
// stored bytes, status values and printed error lines. Statements are either placed straight into
// STMCOM, as compile does for FLTSTR, or queued as input for the routines that read unit 1. SetUp
// renews the fixture and clears FLTCOM; the tables that compare error lines call it again for each
// row, so that messages of one row do not show up in the next. The member block receives what
// FLTSTR copies out, which lets a test see whether a refused statement left it alone.
class FilterStatements : public JobctlFixture {
protected:
    void SetUp() override {
        JobctlFixture::SetUp();
        WSFREE(-5);
        FLTCOM = FltcomRecord{};
    }
    // Compiles text with FLTSTR; its status.
    int32_t compile(const std::string& text) {
        place_statement(text);
        // FLTSTR gives back only 0 or -1, so a 9 that survives shows that status was not set.
        int32_t status = 9;
        FLTSTR(block, static_cast<int32_t>(text.size()), status);
        return status;
    }
    std::vector<std::string> parameter_errors(std::initializer_list<int32_t> numbers) {
        std::vector<std::string> out;
        for (int32_t n : numbers) out.push_back(parameter_message_line(n));
        return out;
    }
    std::array<unsigned char, kFilterBytes> block{};
    Workspace W;
};

TEST_F(FilterStatements, CompiledFields) {
    // Three terms with six items: 1-5 takes two, 9 and >2 one each, and the last term a number and
    // a text.
    ASSERT_EQ(compile("INCLUDE V3=1-5,9 AND V7=>2 OR R10=-1.5,'AB'"), 0);
    EXPECT_EQ(FLTCOM.type(), 'I');
    EXPECT_EQ(FLTCOM.term_count(), 3);
    EXPECT_EQ(FLTCOM.variable(1), 3);
    EXPECT_EQ(FLTCOM.variable(3), -10);
    EXPECT_EQ(FLTCOM.item_count(1), 3);
    EXPECT_EQ(FLTCOM.item_count(2), 1);
    EXPECT_EQ(FLTCOM.item_count(3), 2);
    // Each letter is the connector after its term: AND, OR, and the O that the last term gets by
    // default.
    EXPECT_EQ(std::string({FLTCOM.connector(1), FLTCOM.connector(2), FLTCOM.connector(3)}), "AOO");
    const std::string kinds = {FLTCOM.kind(1), FLTCOM.kind(2), FLTCOM.kind(3),
                               FLTCOM.kind(4), FLTCOM.kind(5), FLTCOM.kind(6)};
    // In order: 1 as lower end, 5 as upper end, 9, 2 after a greater sign, -1.5 and 'AB'.
    EXPECT_EQ(kinds, "100300");
    EXPECT_EQ(FLTCOM.value(1), 1.0f);
    EXPECT_EQ(FLTCOM.value(2), 5.0f);
    EXPECT_EQ(FLTCOM.value(5), -1.5f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(FLTCOM.value_bytes(6)), 4), "AB  ");
    EXPECT_EQ(std::memcmp(block.data(), FLTCOM.bytes.data(), kFilterBytes), 0);
    ASSERT_EQ(compile("EXCLUDE V1=>5,<2"), 0);
    EXPECT_EQ(FLTCOM.type(), 'E');
    // The relation belongs to the item and not to the term, so one term can hold both.
    EXPECT_EQ(std::string({FLTCOM.kind(1), FLTCOM.kind(2)}), "32");
}

// The compiler marks the terms that hold an item written as a number in the record's spare byte,
// so the mark travels with every copy: a fraction whose bytes look like text (3.3) is a number.
TEST_F(FilterStatements, TermsWithANumberAreMarked) {
    ASSERT_EQ(compile("INCLUDE V1='AB' OR V2=3.3 OR V3='C','D' OR V4='E',0.1"), 0);
    FltcomRecord copy;
    std::memcpy(copy.bytes.data(), block.data(), kFilterBytes);
    // The fourth term mixes a text with a number, and a single number is enough for the mark.
    const bool expected[] = {false, true, false, true};
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(copy.term_has_number(t), expected[t - 1]) << t;
    // A new statement starts without marks.
    ASSERT_EQ(compile("INCLUDE V2='33S@'"), 0);
    EXPECT_FALSE(FLTCOM.term_has_number(1));
    // From term 8 on the mark is shared; a term of texts there is no number.
    std::string terms = "INCLUDE V1=1";
    // Texts in terms 2 to 7 keep those terms unmarked and put V8 and V9 at positions 8 and 9,
    // where the mark is shared.
    for (int t = 2; t <= 7; ++t) terms += " OR V" + std::to_string(t) + "='X'";
    ASSERT_EQ(compile(terms + " OR V8=5 OR V9='Y'"), 0);
    EXPECT_TRUE(FLTCOM.term_has_number(1));
    EXPECT_FALSE(FLTCOM.term_has_number(2));
    EXPECT_TRUE(FLTCOM.term_has_number(8));
    EXPECT_FALSE(FLTCOM.term_has_number(9));
}

TEST_F(FilterStatements, CompilerErrors) {
    std::string sixteen = "INCLUDE V1=1";
    // One term more than is stored, so fifteen remain and a single message is expected.
    for (int t = 2; t <= 16; ++t) sixteen += " OR V" + std::to_string(t) + "=1";
    std::string many = "INCLUDE V1=1";
    // The values 1 to 101 go one past the item limit, which gives exactly one message.
    for (int i = 2; i <= 101; ++i) many += "," + std::to_string(i);
    struct Row {
        std::string text;
        std::vector<int32_t> messages;
        int16_t terms;
    } rows[] = {
        {"INCLUDE V1=3-1", {143}, 1},
        {"INCLUDE V1='A'-'B'", {166, 163}, 1},
        {"INCLUDE V1=1 XOR V2=2", {163}, 1},
        {"INCLUDE 5=1", {164, 163}, 0},
        {"INCLUDE V1=,2", {165, 163}, 1},
        {"SELECT V1=1", {162}, 0},
        // A number the 16-bit term cannot hold would name another variable (V65537 is V1).
        {"INCLUDE V65537=1 OR V2=1", {472}, 1},
        {"EXCLUDE R2147483648=1", {472}, 0},
        {sixteen, {141}, 15},
        {many, {142}, 1},
    };
    for (const Row& r : rows) {
        // error_lines is compared as a whole, so each row needs a fresh listing.
        SetUp();
        // Taken before the call to show that a refused statement copies nothing to the caller.
        std::array<unsigned char, kFilterBytes> before = block;
        EXPECT_EQ(compile(r.text), -1) << r.text;
        std::vector<std::string> want;
        for (int32_t n : r.messages) want.push_back(parameter_message_line(n));
        EXPECT_EQ(error_lines(), want) << r.text;
        EXPECT_EQ(FLTCOM.term_count(), r.terms) << r.text;
        EXPECT_EQ(block, before) << r.text;
    }
    // Relies on the row with 101 values being the last: FLTCOM still holds its single term, whose
    // count stopped at 100.
    EXPECT_EQ(FLTCOM.item_count(1), 100);
}

TEST_F(FilterStatements, TextTooLong) {
    std::array<unsigned char, kFilterBytes> before = block;
    int32_t status = 0;
    // No statement is placed first, because the length alone must be refused before any text is
    // looked at.
    FLTSTR(block, 1023, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(block, before);
    EXPECT_EQ(error_lines(), std::vector<std::string>{as_printed(message_text(149))});
}

TEST_F(FilterStatements, FilterAndTitle) {
    struct Row {
        std::vector<std::string> input;
        int32_t status;
        bool filter;
        std::string title;
        std::vector<int32_t> errors;
    } rows[] = {
        {{"INCLUDE V1=1", "'My title'"}, 0, true, "My title", {}},
        {{"Just a title"}, 0, false, "Just a title", {}},
        {{"INCLUDE R2=1", "T"}, -1, true, "T", {140}},
        {{"INCLUDE V1=1"}, -1, true, "", {138}},
        {{}, -1, false, "", {136}},
        {{"''"}, 0, false, "", {}},
        {{std::string(90, 'x')}, 0, false, std::string(80, 'x'), {}},
    };
    for (const Row& r : rows) {
        SetUp();
        set_input(r.input);
        FixedText<80> title;
        // Neither starting value is a result RDFILT can give, so an output left unset would show.
        int32_t location = -1, status = 9;
        RDFILT(title, W, location, status);
        EXPECT_EQ(status, r.status);
        // A filter that tests an R variable still counts as stored; only status reports the
        // refusal.
        EXPECT_EQ(location > 0, r.filter);
        // With messages 138 and 136 RDFILT returns before it fills the title, so there is nothing
        // to compare.
        if (r.errors.empty() || r.errors[0] == 140) {
            EXPECT_EQ(title.str().substr(0, title.view().trimmed_size()), r.title);
        }
        std::vector<std::string> want;
        for (int32_t n : r.errors) want.push_back(as_printed(message_text(n)));
        EXPECT_EQ(error_lines(), want);
        EXPECT_EQ(listing_has_message(137), r.filter);
        // The notice that there is no filter needs a statement that was read; empty input gives
        // the error 136 instead.
        EXPECT_EQ(listing_has_message(139), !r.filter && !r.input.empty());
        if (r.filter) {
            FltcomRecord stored;
            std::memcpy(stored.bytes.data(), W.bytes(location, kFilterBytes), kFilterBytes);
            EXPECT_EQ(stored.term_count(), 1);
            EXPECT_EQ(stored.value(1), 1.0f);
        }
    }
}

TEST_F(FilterStatements, StoredFilterIsCheckedOverItsWholeLength) {
    // A workspace that ends 100 words into the block the filter is stored in: the first words
    // of the filter would fit, the rest would run past the end, so the store must stop.
    int32_t probe = kFilterBytes;
    // Taking and freeing a block of the same size shows where RDFILT's own request will land.
    const int32_t block_start = WSGET(probe, 1);
    WSFREE(block_start);
    Workspace short_of_filter(block_start - 1 + 100);
    set_input({"INCLUDE V1=1", "'My title'"});
    FixedText<80> title;
    int32_t location = 0, status = 0;
    // The death test runs the call in a child process, so the stop does not end the test program,
    // and also checks the text it prints.
    EXPECT_DEATH(RDFILT(title, short_of_filter, location, status), "calling contract broken");
}

TEST_F(FilterStatements, LabelledFilters) {
    set_input({"A: INCLUDE V1=1", "B: EXCLUDE V2=2", "Merge title"});
    FixedText<80> title;
    FixedText<2> labels;
    std::array<int32_t, 2> locations{};
    int32_t status = 9;
    RDMFLT(title, 2, labels, locations, status, W);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(labels.str(), "AB");
    EXPECT_GT(locations[0], 0);
    EXPECT_GT(locations[1], 0);
    EXPECT_EQ(title.view().sub(1, 11).str(), "Merge title");
    // The title has eleven characters, so the line feed that RDMFLT adds falls on position 12.
    EXPECT_EQ(title(12), '\n');

    struct Row {
        std::vector<std::string> input;
        int32_t message;
    } refused[] = {
        {{"A: INCLUDE V1=1", "B: INCLUDE V1=2", "C: INCLUDE V1=3", "Title"}, 145},
        {{"A: INCLUDE V1=1"}, 144},
    };
    for (const Row& r : refused) {
        SetUp();
        set_input(r.input);
        RDMFLT(title, 2, labels, locations, status, W);
        EXPECT_EQ(status, -1) << r.message;
        // Exactly one message is expected: after the third filter is refused for want of a slot,
        // the title is still read without a further error.
        EXPECT_EQ(error_lines(), std::vector<std::string>{as_printed(message_text(r.message))});
    }
}

TEST_F(FilterStatements, LocalFilters) {
    struct Row {
        std::string statement;
        int32_t status;
        std::string label;
        int32_t length;
    } rows[] = {
        {"A1 INCLUDE V2=1", 0, "A1      ", 12},
        {"INCLUDE V2=1", 1, "", 12},
        {"TITLE TEXT", 2, "", 0},
        {"ABCDEFGHIJ INCLUDE V2=1", 2, "", 0},
        {"A-1 INCLUDE V2=1", 2, "", 0},
    };
    // Kept outside the loop because LOCFLT changes it: the first recognised filter prints the
    // heading and sets -1, and later rows go on from there.
    int32_t print_flag = 0;
    for (const Row& r : rows) {
        set_input({r.statement});
        FixedText<8> label;
        int32_t length = 0, status = 9;
        LOCFLT(label, print_flag, length, status);
        EXPECT_EQ(status, r.status) << r.statement;
        // A statement that is no local filter is left where it was and sets no length.
        if (status > 1) continue;
        EXPECT_EQ(length, r.length);
        // With or without a label, the keyword must now stand at column 1.
        EXPECT_EQ(std::string(STMCOM.text.data(), 12), "INCLUDE V2=1");
        if (status == 0) {
            EXPECT_EQ(label.str(), r.label);
        }
    }
    EXPECT_EQ(print_flag, -1);
    set_input({});
    FixedText<8> label;
    int32_t length = 0, status = 9;
    LOCFLT(label, print_flag, length, status);
    EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace korva
