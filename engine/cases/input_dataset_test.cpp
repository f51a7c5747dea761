// Dataset open, layout and close: the dictionary listing of an open, code labels and variable
// records from ISR09 (also across runs), the load errors 83 and 85, SETDIC's checks, WRKLAY.
#include "engine/cases/input_dataset.h"

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/run_flags.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_access.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::columns;
using testing::DatasetFixture;
using testing::descriptor;
using testing::kSurveyData;
using testing::kSurveyDictionary;
using testing::t_record;

// Exercises dataset open, layout and close on small dictionaries that the tests write themselves.
// A test places dictionary and data with put_dataset, opens chosen variables, then queries the
// result through accessors such as CODLAB and VARLOC or compares printed lines. The descriptor
// lives in the workspace W and the copied records in ISR09, so a failed check can come from
// either. The two helpers build and look up whole listing lines, so a field shifted by one column
// counts as a mismatch.
class InputDataset : public DatasetFixture {
protected:
    // A printed listing line from (column, text) pieces, as the listing shows it.
    static std::string line(std::initializer_list<std::pair<int, std::string>> pieces) {
        std::string r(135, ' ');
        for (const auto& [col, text] : pieces)
            r.replace(static_cast<size_t>(col - 1), text.size(), text);
        // Trailing blanks are cut so that the text compares equal to a trimmed record. With no
        // pieces, find_last_not_of gives npos, npos + 1 wraps to 0, and the line becomes empty.
        r.erase(r.find_last_not_of(' ') + 1);
        return r;
    }
    bool printed(const std::string& want) const {
        const auto r = records();
        return std::find(r.begin(), r.end(), want) != r.end();
    }
};

TEST_F(InputDataset, ListingAndCodeLabelsOfTheSurvey) {
    put_dataset(kSurveyDictionary, kSurveyData);
    // Options 2 and 6 are '1': the names are kept, which VARNAM below relies on, and message 81 is
    // the listing title.
    const int32_t ds = open({1, 2, 3, 4, 5, 6}, 'F', 2, 0, 0, 2, "010001"sv);
    ASSERT_GT(ds, 0);
    EXPECT_TRUE(printed(" " + std::string(20, ' ') + message_text(81)));
    EXPECT_TRUE(printed(line({{2, "T"},
                              {9, "1"},
                              {16, "0"},
                              {21, "SEX"},
                              {51, "1"},
                              {58, "1"},
                              {65, "0"},
                              {77, "9"},
                              {91, "Q1"},
                              {97, "SRV"}})));
    EXPECT_TRUE(printed(line({{3, "C"}, {27, "2"}, {30, "FEMALE"}})));
    EXPECT_TRUE(printed(line({{2, "T"},
                              {9, "4"},
                              {16, "1"},
                              {21, "REGION"},
                              {50, "81"},
                              {58, "2"},
                              {65, "0"},
                              {76, "XX"},
                              {91, "Q4"},
                              {97, "SRV"}})));
    // The last two terms are the 6 variable records and the 4 code-label records, the same 10 that
    // NCARDS reports below.
    EXPECT_EQ(printed_messages().size(), 2 + 1 + 6 + 4u);  // title, heading, records

    // Labels come back padded to 8 characters. A code without a label, such as 3, gives blanks and
    // no error, while 0 is an ordinary code that can have a label.
    EXPECT_EQ(CODLAB(ds, W, 1, 2).str(), "FEMALE  ");
    EXPECT_EQ(CODLAB(ds, W, 1, 1).str(), "MALE    ");
    EXPECT_EQ(CODLAB(ds, W, 1, 3).str(), "        ");
    EXPECT_EQ(CODLAB(ds, W, 3, 0).str(), "NONE    ");
    DictRecord record(TextView("untouched"sv));
    // When no label is found, the caller's record must stay as it was; the preset text shows that.
    EXPECT_EQ(CODLB2(ds, W, 2, 0, record).str(), "        ");
    EXPECT_EQ(record.view().sub(1, 9).str(), "untouched");
    EXPECT_EQ(GTCARD(ds, W, 4, record), 1);
    EXPECT_EQ(record.str(), DictRecord(TextView(kSurveyDictionary[7])).str());
    // Entry 7 is one past the six opened variables. GTCARD answers -1 there, whereas GTCRDN below
    // answers 0 for record 11, one past the last of 10.
    EXPECT_EQ(GTCARD(ds, W, 7, record), -1);
    EXPECT_EQ(NCARDS(), 10);
    EXPECT_EQ(GTCRDN(2, record), 1);
    EXPECT_EQ(record.view().sub(22, 4).str(), "MALE");
    EXPECT_EQ(GTCRDN(11, record), 0);
    FixedText<24> name;
    VARNAM(ds, W, 3, name);
    EXPECT_EQ(name.view().sub(1, 6).str(), "INCOME");
    EXPECT_EQ(VARTYP(ds, W, 4), 1);
    EXPECT_EQ(VARLOC(ds, W, 6), 87);
    EXPECT_EQ(VARDEC(ds, W, 6), 3);
    EXPECT_EQ(VARNCL(ds, W, 1), 2);
    EXPECT_EQ(CLSDS(ds, 1, W), 0);
}

TEST_F(InputDataset, CodeLabelsNeverComeFromAnEarlierRun) {
    auto with_label = [](const std::string& label) {
        return std::vector<std::string>{descriptor(1, 1, 1), t_record(1, "A", 1, 1),
                                        columns({{1, "C"}, {2, "   1"}, {15, "1"}, {22, label}})};
    };
    put_dataset({descriptor(1, 2, 1), t_record(2, "B", 2, 1), t_record(1, "A", 1, 1),
                 columns({{1, "C"}, {2, "   1"}, {15, "1"}, {22, "FIRST"}})},
                {"12"});
    int32_t ds = open({1});
    EXPECT_EQ(CODLAB(ds, W, 1, 1).str(), "FIRST   ");
    // A negative mode frees the dataset but leaves ISR09 with the label FIRST in it, the leftover
    // that the second open must not read.
    CLSDS(ds, -1, W);        // this run keeps ISR09
    RUNFLG.first_open = -1;  // the next program run
    WSFREE(-5);
    put_dataset(with_label("SECOND"), {"1"});
    ds = open({1});
    // The variable record is record 1 and its label record 2. Together with the count of 2 below,
    // this shows that ISR09 was begun anew and not appended to.
    EXPECT_EQ(VARFCL(ds, W, 1), 2);
    EXPECT_EQ(CODLAB(ds, W, 1, 1).str(), "SECOND  ");
    EXPECT_EQ(NCARDS(), 2);
}

TEST_F(InputDataset, RepeatedVariableWrittenOnce) {
    put_dataset(kSurveyDictionary, kSurveyData);
    // Entries 1 and 3 both name variable 5. They share one dictionary record, so ISR09 holds 2
    // records and not 3, but each has its own working field: the first two fill 8 positions and
    // the third starts at 9.
    const int32_t ds = open({5, 2, 5});
    ASSERT_GT(ds, 0);
    EXPECT_EQ(NCARDS(), 2);
    const Dataset D(W, ds);
    EXPECT_EQ(D.i32(TKCOL, 1), D.i32(TKCOL, 3));
    EXPECT_EQ(VARLOC(ds, W, 3), 83);
    EXPECT_EQ(WRKLOC(ds, W, 3), 9);
}

TEST_F(InputDataset, LoadErrors) {
    struct Row {
        const char* label;
        std::vector<int16_t> vars;
        std::string message;
    } rows[] = {
        {"not in the dictionary", {1, 7}, formatted(83, {"   V7"})},
        {"more variables than asked for", {0, 0, 0}, as_printed(message_text(85))},
    };
    for (const Row& r : rows) {
        // Each row starts from a fresh fixture, because error_lines must hold exactly that row's
        // one message.
        SetUp();
        put_dataset(kSurveyDictionary, kSurveyData);
        std::vector<int16_t> vars = r.vars;
        int32_t ds = dataset_suffix("IN"sv), length = 0, badmode = 2, recflag = 0;
        // A leading 0 marks the row that asks for all variables: nv = -3 allows three, but the
        // survey has six, hence message 85. The other row passes nv = 2 and fails on V7.
        int32_t nv = r.vars[0] == 0 ? -3 : static_cast<int32_t>(r.vars.size());
        OPNDIC(ds, "010000"sv, 0, length, nv, vars, 'F', badmode, 0, 0, recflag, W);
        EXPECT_EQ(ds, -1) << r.label;
        EXPECT_EQ(error_lines(), std::vector<std::string>{r.message}) << r.label;
        // The dictionary was closed: the next open works.
        EXPECT_GT(open({1}), 0) << r.label;
    }
}

TEST_F(InputDataset, AllVariablesRequested) {
    put_dataset(kSurveyDictionary, kSurveyData);
    std::vector<int16_t> vars(10);
    // nv = -10 accepts up to ten variables and comes back as the 6 found; badmode 12 comes back as
    // 12 mod 10 = 2.
    int32_t ds = dataset_suffix("IN"sv), length = 0, badmode = 12, recflag = 0, nv = -10;
    OPNDIC(ds, "000000"sv, 0, length, nv, vars, 'F', badmode, 0, 0, recflag, W);
    ASSERT_GT(ds, 0);
    EXPECT_EQ(nv, 6);
    EXPECT_EQ(badmode, 2);
    EXPECT_EQ(std::vector<int16_t>(vars.begin(), vars.begin() + 6),
              (std::vector<int16_t>{1, 2, 3, 4, 5, 6}));
    // The preset "x" shows that VARNAM overwrites the name with blanks when none were kept.
    FixedText<24> name(TextView("x"sv));
    VARNAM(ds, W, 1, name);  // names were not kept
    EXPECT_EQ(name.str(), std::string(24, ' '));
}

TEST_F(InputDataset, SetdicChecks) {
    put_dataset(kSurveyDictionary, kSurveyData);
    int32_t ds = open({2, 3}, 'O', 2, 1);
    EXPECT_EQ(printed_messages(), std::vector<std::string>{as_printed(message_text(87))});
    int32_t length = 0;
    // The open has already completed the layout, so this is the second call: it prints message 86
    // and still returns the record length.
    SETDIC(ds, length, W);
    EXPECT_EQ(length, 9);
    EXPECT_TRUE(printed(as_printed(message_text(86))));
    // Codes in working form: real for "F", integers with the working decimals otherwise.
    clear_listing();
    ds = open({3}, 'F');
    // The accessor returns a 32-bit word, so under 'F' its bits must be reinterpreted as a float.
    // Under 'C' the same code 9999.99 is the integer 999999, scaled by two decimals.
    EXPECT_EQ(std::bit_cast<float>(VARMD1(ds, W, 1)), 9999.99f);
    EXPECT_EQ(std::bit_cast<float>(VARMD2(ds, W, 1)), 1.6e9f);
    ds = open({3}, 'C');
    EXPECT_EQ(VARMD1(ds, W, 1), 999999);
    EXPECT_EQ(VARMD2(ds, W, 1), kMd2Absent);
}

TEST_F(InputDataset, WorkingLayout) {
    struct Row {
        char conv, type;
        int16_t width, decimals;
        int16_t wwidth;
        char wtype;
    } rows[] = {
        {'C', 'I', 2, 0, 6, 'C'}, {'C', 'F', 4, 0, 10, 'C'}, {'C', 'C', 5, 2, 5, 'C'},
        {'D', 'C', 5, 2, 6, 'D'}, {'F', 'C', 5, 2, 4, 'F'},  {'F', 'A', 7, 0, 4, 'A'},
        {'O', 'I', 2, 0, 2, 'I'}, {'C', 'A', 7, 0, 7, 'A'},
    };
    int32_t nbytes = 64;
    const int32_t cols = WSGET(nbytes, 1);
    for (const Row& r : rows) {
        W.set_i16(cols, 1, r.width);
        W.set_i16(cols + 1, 1, r.decimals);
        W.set_byte(cols + 2, 1, static_cast<unsigned char>(r.type));
        // The locations start at 7, so the 1 expected below must have been written by WRKLAY.
        W.set_i16(cols + 3, 1, 7);
        W.set_i16(cols + 3, 2, 7);
        int32_t length = 0;
        // The arguments run width, type, decimals, while the columns were filled as width,
        // decimals, type; hence cols + 2 before cols + 1.
        WRKLAY(r.conv, length, cols, cols + 2, cols + 1, cols + 3, cols + 4, cols + 5, cols + 6, 1,
               W);
        // With a single entry the total length equals that entry's working width.
        EXPECT_EQ(length, r.wwidth) << r.conv << r.type << r.width;
        EXPECT_EQ(W.i16(cols + 3, 1), 1);
        EXPECT_EQ(W.i16(cols + 4, 1), r.wwidth);
        EXPECT_EQ(static_cast<char>(W.byte(cols + 5, 1)), r.wtype);
    }
}

TEST_F(InputDataset, ListHelpers) {
    std::vector<int16_t> list(5);
    // A negative count is taken as an empty list. The inserts give 7, then 3 7, then 3 7 9; the
    // second 3 is found and changes nothing.
    int16_t count = -2;
    for (int16_t v : {7, 3, 9, 3}) INSSRT(list, count, v);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<int16_t>(list.begin(), list.begin() + 3),
              (std::vector<int16_t>{3, 7, 9}));
    EXPECT_EQ(INSSRT(list, count, 9), 3);

    place_statement("INCLUDE V4=1 OR V2=3 OR V8=1");
    std::array<unsigned char, kFilterBytes> filter{};
    int32_t status = 0;
    FLTSTR(filter, 28, status);
    // The two zeros are room for growth: VARLST appends to the list, so the span must be longer
    // than the count.
    std::vector<int16_t> vars = {2, 5, 0, 0};
    int16_t n = 2;
    VARLST(filter, vars, n);
    EXPECT_EQ(n, 4);
    // Unlike INSSRT, VARLST keeps the order of arrival. V4 is appended at 3, V2 is found at 1 and
    // V8 is appended at 4, which are the positions stored per term.
    EXPECT_EQ(vars, (std::vector<int16_t>{2, 5, 4, 8}));
    FltcomRecord f;
    std::memcpy(f.bytes.data(), filter.data(), kFilterBytes);
    EXPECT_EQ(f.var_index(1), 3);
    EXPECT_EQ(f.var_index(2), 1);
    EXPECT_EQ(f.var_index(3), 4);
}

TEST_F(InputDataset, BadIdentifierOfDsnbadStops) {
    EXPECT_DEATH_OR_STOP(DSNBAD(0, W));
    EXPECT_TRUE(listing_has_message(132));
}

TEST(DatasetDescriptor, FileControlBlockIsCheckedOverItsWholeLength) {
    // Room for the descriptor up to a quarter of its file control block.
    Workspace W(DSFCB + kFcbWords / 4 + 1);
    const Dataset D(W, 1);
    EXPECT_DEATH(D.fcb(), "calling contract broken");
}

}  // namespace
}  // namespace korva
