// Output dataset writer: the dictionary and data file of copied and new variables byte for
// byte, the same values read back through the input dataset, the forms copied variables take,
// the listing at each print level, and the errors 200-203 with the files they leave.
#include "engine/data/output_dataset.h"

#include <bit>
#include <cstring>

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "platform/platform.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::columns;
using testing::DatasetFixture;
using testing::descriptor;
using testing::t_record;

struct ReadBack {
    int case_number;
    int variable;
    double value;
    const char* text;  // text variables: the characters; numbers: empty
};
// The data records and the values read back, computed by engine/data/testdata/
// output_dataset_expected.R.
const std::vector<std::string> kExpectedData = {
#include "engine/data/testdata/output_dataset_dat.inc"
};
const ReadBack kReadBack[] = {
#include "engine/data/testdata/output_dataset_readback.inc"
};

int32_t word(float v) { return std::bit_cast<int32_t>(v); }

std::string bytes_of(float v) {
    char b[4];
    store_f32(b, v);
    return std::string(b, 4);
}

// A variable record with its reference (columns 59-62) and study identifier (73-75).
std::string with_ids(std::string record, const std::string& reference, const std::string& study) {
    record.replace(58, reference.size(), reference);
    record.replace(72, study.size(), study);
    return record;
}

std::string label(int number, int code, const std::string& text) {
    auto right = [](int v, size_t w) {
        const std::string s = std::to_string(v);
        return std::string(w - s.size(), ' ') + s;
    };
    return columns({{1, "C"}, {2, right(number, 4)}, {15, right(code, 5)}, {22, text}});
}

// Input: SEX (character number), CITY (text, 6), COUNT (2-byte binary integer), RATIO (binary
// real), INCOME (character number with 2 decimals); one record of 19 columns per case.
const std::vector<std::string> kInputDictionary = {
    descriptor(1, 5, 1),
    with_ids(t_record(1, "SEX", 1, 1, "0", "", "9"), "Q1", "SRV"),
    label(1, 1, "MALE"),
    label(1, 2, "FEMALE"),
    with_ids(t_record(2, "CITY", 2, 6, "", "1", "NONE"), "Q2", "SRV"),
    with_ids(t_record(3, "COUNT", 8, 2, "", "2", "-1"), "Q3", "SRV"),
    with_ids(t_record(4, "RATIO", 10, 4, "", "3"), "Q4", "SRV"),
    label(4, 0, "NIL"),
    with_ids(t_record(5, "INCOME", 14, 6, "2", "", "999999", "-1"), "Q5", "XYZ"),
};
const std::vector<std::string> kInputData = {
    "1PARIS AB" + bytes_of(3.14159274f) + "012345",
    "2OSLO  A\xF0" + bytes_of(-2.71828f) + "-00150",
    "9ROMA  90" + bytes_of(0.1f) + "999999",
};
// The new variables' values per case.
const float kNewValues[3][2] = {{3.14159f, -1.5f}, {0.0f, 12.5f}, {0.125f, -0.126f}};

// The dictionary the writer gives for the copied variables 5, 1, 2, 3, 4 and two numbered new
// variables of width 6 with 2 decimals and MD1 99.99.
const std::vector<std::string> kExpectedDictionary = {
    columns({{4, "300010007   1   1"}}),
    columns({{1, "T0001"},
             {7, "INCOME"},
             {32, "000100062"},
             {45, "0999999-000001"},
             {59, "Q5"},
             {73, "XYZ"}}),
    columns(
        {{1, "T0002"}, {7, "SEX"}, {32, "000700010"}, {45, "0000009"}, {59, "Q1"}, {73, "SRV"}}),
    columns({{1, "C0002Q1"}, {19, "1"}, {22, "MALE"}}),
    columns({{1, "C0002Q1"}, {19, "2"}, {22, "FEMALE"}}),
    columns({{1, "T0003"}, {7, "CITY"}, {32, "0008000401"}, {48, "NONE"}, {59, "Q2"}, {73, "SRV"}}),
    columns(
        {{1, "T0004"}, {7, "COUNT"}, {32, "001200060"}, {45, "-000001"}, {59, "Q3"}, {73, "SRV"}}),
    columns({{1, "T0005"}, {7, "RATIO"}, {32, "001800092"}, {59, "Q4"}, {73, "SRV"}}),
    columns({{1, "C0005Q4"}, {19, "0"}, {22, "NIL"}}),
    columns({{1, "T0006"}, {7, "NEW VAR. #0001"}, {32, "002700062"}, {45, "0009999"}}),
    columns({{1, "T0007"}, {7, "NEW VAR. #0002"}, {32, "003300062"}, {45, "0009999"}}),
};

std::string crlf(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\r\n";
    return all;
}

class OutputDataset : public DatasetFixture {
protected:
    void SetUp() override {
        DatasetFixture::SetUp();
        APOCOM = ApocomRecord{};
        define("DICTOUT", kOutDictionary);
        define("DATAOUT", kOutData);
        put_dataset(kInputDictionary, kInputData, 19);
    }

    // Opens the input dataset for variables 1-5 with reals as the working form.
    int32_t open_input() {
        const int32_t ds = open({1, 2, 3, 4, 5});
        EXPECT_GT(ds, 0);
        return ds;
    }

    // The cases of the open dataset as 4-byte words, one per requested variable.
    std::vector<std::vector<int32_t>> read_words(int32_t ds, size_t nv) {
        std::vector<std::vector<int32_t>> cases;
        std::string record(4 * nv, ' ');
        int32_t status = 0;
        while (cases.size() < 100) {
            RDCASE(ds, record, status, W);
            if (status != 0) break;
            std::vector<int32_t>& words = cases.emplace_back(nv);
            for (size_t i = 0; i < nv; ++i) words[i] = load_i32(record.data() + 4 * i);
        }
        EXPECT_EQ(status, 1);
        return cases;
    }

    // APDICT of the copied variables `transfer` of the input opened for 1-5, with their codes
    // as the dataset holds them.
    int32_t write_dictionary(int32_t ds, const std::vector<int16_t>& transfer, int32_t print,
                             int32_t nt = -1) {
        std::vector<int32_t> md1, md2;
        for (int16_t v : transfer) {
            md1.push_back(VARMD1(ds, W, v));
            md2.push_back(VARMD2(ds, W, v));
        }
        const std::vector<int16_t> list = {1, 2, 3, 4, 5};
        int32_t result = -1;
        if (nt < 0) nt = static_cast<int32_t>(transfer.size());
        APDICT(ds, W, result, transfer, nt, list, 5, md1, md2, 3600, print, "OUT "sv);
        return result;
    }

    // The output dataset opened for all its variables, read back with reals as working form.
    std::vector<std::vector<int32_t>> read_output(int32_t nv) {
        OpenCall call{
            .name = "OUT", .vars = std::vector<int16_t>(static_cast<size_t>(nv)), .count = -nv};
        const int32_t ds = open_dataset(call);
        EXPECT_GT(ds, 0);
        if (ds <= 0) return {};
        EXPECT_EQ(call.count, nv);
        int32_t out_reclen = 0;
        SETDIC(ds, out_reclen, W);
        output = ds;
        return read_words(ds, static_cast<size_t>(nv));
    }

    bool exists(const char* path) const { return PLATFORM.files->exists(path); }

    static constexpr const char* kOutDictionary = "/mem/out.dic";
    static constexpr const char* kOutData = "/mem/out.dat";
    int32_t output = 0;
};

TEST_F(OutputDataset, WritesCopiedAndNewVariablesAndReadsThemBack) {
    const int32_t ds = open_input();
    const auto cases = read_words(ds, 5);
    ASSERT_EQ(cases.size(), 3u);

    APOUT(ds, W, 2, 6, 2, word(99.99f), kBlankWord, 1, 1, TextView());
    ASSERT_EQ(write_dictionary(ds, {5, 1, 2, 3, 4}, 2), 0);
    for (size_t c = 0; c < cases.size(); ++c) {
        const auto& w = cases[c];
        const std::vector<int32_t> values = {
            w[4], w[0], w[1], w[2], w[3], word(kNewValues[c][0]), word(kNewValues[c][1])};
        int32_t result = -1;
        APCASE(values, result);
        EXPECT_EQ(result, 0) << "case " << c + 1;
    }
    APCLOS();
    EXPECT_EQ(contents(kOutDictionary), crlf(kExpectedDictionary));
    EXPECT_EQ(contents(kOutData), crlf(kExpectedData));
    EXPECT_TRUE(blocks().empty());
    CLSDS(ds, 1, W);

    // Every field reads back as the value that was written, at its written precision.
    const auto back = read_output(7);
    ASSERT_EQ(back.size(), 3u);
    for (const ReadBack& e : kReadBack) {
        const int32_t got =
            back[static_cast<size_t>(e.case_number - 1)][static_cast<size_t>(e.variable - 1)];
        if (std::strlen(e.text) > 0) {
            char chars[4];
            store_i32(chars, got);
            EXPECT_EQ(std::string(chars, 4), e.text) << "case " << e.case_number;
        } else {
            EXPECT_FLOAT_EQ(std::bit_cast<float>(got), static_cast<float>(e.value))
                << "case " << e.case_number << " V" << e.variable;
        }
    }
    // The former binary integer is declared as the character number it now is.
    EXPECT_EQ(VARTYC(output, W, 4), 'C');
    EXPECT_EQ(VARWID(output, W, 4), 6);
    EXPECT_EQ(VARTYC(output, W, 3), 'A');
    EXPECT_EQ(CODLAB(output, W, 2, 2).str(), "FEMALE  ");
    EXPECT_FLOAT_EQ(std::bit_cast<float>(VARMD1(output, W, 1)), 9999.99f);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(VARMD1(output, W, 6)), 99.99f);
    CLSDS(output, 1, W);
}

TEST_F(OutputDataset, NewVariablesNamedFromTheList) {
    const int32_t ds = open_input();
    std::string names = "FIRST SCORE";
    names.resize(24, ' ');
    names += "SECOND";
    APOUT(ds, W, 2, 3, 0, -5, 250, 0, 0, names);
    ASSERT_EQ(write_dictionary(ds, {}, -1), 0);
    APCLOS();
    EXPECT_EQ(
        contents(kOutDictionary),
        crlf(
            {columns({{4, "300010002   1   1"}}),
             columns({{1, "T0001"}, {7, "FIRST SCORE"}, {32, "000100030"}, {45, "-0000050000250"}}),
             columns({{1, "T0002"}, {7, "SECOND"}, {32, "000400030"}, {45, "-0000050000250"}})}));
    EXPECT_TRUE(printed_messages().empty());
}

TEST_F(OutputDataset, CopiedVariableForms) {
    // Output width, decimals and type columns (32-41) and MD1 (45-51) of one copied variable.
    const struct {
        const char* label;
        int16_t variable;
        int32_t value_form;
        const char* layout;
        const char* md1;
    } rows[] = {
        {"binary real, integer values", 4, 0, "000100070 ", "       "},
        {"binary real, real values", 4, 1, "000100092 ", "       "},
        {"text of 6 keeps 4", 2, 1, "0001000401", "   NONE"},
        {"binary integer as digits", 3, 1, "000100060 ", "-000001"},
        {"character number as it is", 5, 1, "000100062 ", "0999999"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        reset();
        const int32_t ds = open_input();
        APOUT(ds, W, 0, 1, 0, kBlankWord, kBlankWord, row.value_form, 1, TextView());
        ASSERT_EQ(write_dictionary(ds, {row.variable}, -1), 0);
        APCLOS();
        const std::string dict = contents(kOutDictionary);
        ASSERT_GE(dict.size(), 164u);
        EXPECT_EQ(dict.substr(82 + 31, 10), row.layout);
        EXPECT_EQ(dict.substr(82 + 44, 7), row.md1);
        CLSDS(ds, 1, W);
    }
}

// A code given as a real is written only as a code that reads back as it: 0.5 with no decimals
// (rounded to 1) and 9.25 with 1 (93, that is 9.3) are refused with error 217; 9.9 is 99.
TEST_F(OutputDataset, RealCodesAreWrittenOnlyAsCodesThatReadBackAsThem) {
    const struct {
        float md1;
        int32_t decimals;
        const char* columns;  // 45-51 of the new variable's record; null when refused
    } rows[] = {{0.5f, 0, nullptr}, {9.25f, 1, nullptr}, {9.9f, 1, "0000099"}, {2.0f, 0, "0000002"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.md1 << " at " << row.decimals);
        reset();
        const int32_t ds = open_input();
        clear_listing();
        APOUT(ds, W, 1, 4, row.decimals, word(row.md1), kBlankWord, 1, 1, TextView());
        const int32_t result = write_dictionary(ds, {}, -1);
        EXPECT_EQ(result, row.columns == nullptr ? 1 : 0);
        if (row.columns == nullptr) {
            ASSERT_EQ(blocks().size(), 1u);
            EXPECT_EQ(error_block(0)[0], format_message(217, {1, 1, static_cast<double>(row.md1),
                                                             row.decimals}));
        } else {
            EXPECT_EQ(contents(kOutDictionary).substr(82 + 44, 7), row.columns);
        }
        APCLOS();
        CLSDS(ds, 1, W);
    }
}

TEST_F(OutputDataset, NarrowTextVariableReadsBackWithItsCode) {
    put_dataset({descriptor(1, 1, 1), t_record(1, "CODE", 1, 2, "", "1", "AB")}, {"XY", "AB"}, 2);
    const int32_t ds = open({1});
    ASSERT_GT(ds, 0);
    const auto cases = read_words(ds, 1);
    APOUT(ds, W, 0, 1, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    const std::vector<int16_t> list = {1};
    const std::vector<int32_t> md1 = {VARMD1(ds, W, 1)}, md2 = {VARMD2(ds, W, 1)};
    int32_t result = -1;
    APDICT(ds, W, result, list, 1, list, 1, md1, md2, 0, -1, "OUT "sv);
    ASSERT_EQ(result, 0);
    for (const auto& c : cases) APCASE(c, result);
    APCLOS();
    EXPECT_EQ(contents(kOutDictionary).substr(82 + 31, 20), "0001000201        AB");
    EXPECT_EQ(contents(kOutData), "XY\r\nAB\r\n");
    CLSDS(ds, 1, W);

    const auto back = read_output(1);
    ASSERT_EQ(back.size(), 2u);
    char chars[4];
    store_i32(chars, VARMD1(output, W, 1));
    EXPECT_EQ(std::string(chars, 4), "AB  ");
    store_i32(chars, back[0][0]);
    EXPECT_EQ(std::string(chars, 2), "XY");
}

TEST_F(OutputDataset, CopiedCodesWithoutAValue) {
    // Blank words, the absence markers and any real above 1.2e9 leave the code columns blank.
    const int32_t ds = open_input();
    APOUT(ds, W, 0, 1, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    const std::vector<int16_t> transfer = {1, 1, 5};
    const std::vector<int16_t> list = {1, 2, 3, 4, 5};
    const std::vector<int32_t> md1 = {kBlankWord, word(1.5e9f), word(7.5f)};
    const std::vector<int32_t> md2 = {word(1.21e9f), word(1.6e9f), kBlankWord};
    int32_t result = -1;
    APDICT(ds, W, result, transfer, 3, list, 5, md1, md2, 0, -1, "OUT "sv);
    ASSERT_EQ(result, 0);
    APCLOS();
    const std::string dict = contents(kOutDictionary);
    const std::string blank(14, ' ');
    EXPECT_EQ(dict.substr(82 + 44, 14), blank);
    EXPECT_EQ(dict.substr(4 * 82 + 44, 14), blank);  // after the two code labels of V1
    EXPECT_EQ(dict.substr(7 * 82 + 44, 14), "0000750       ");
}

TEST_F(OutputDataset, IntegerValuesAndTheirFieldLimits) {
    const int32_t ds = open_input();
    APOUT(ds, W, 2, 6, 2, kBlankWord, kBlankWord, 0, 1, TextView());
    ASSERT_EQ(write_dictionary(ds, {}, -1), 0);
    const struct {
        const char* label;
        int32_t a, b;
        const char* record;  // empty: error 200 and no record
    } rows[] = {
        {"integers written as they are", 314, -150, "000314-00150"},
        {"largest that fits", 999999, -99999, "999999-99999"},
        {"one digit too many", 1000000, 0, ""},
        {"negative one too many", 0, -100000, ""},
    };
    std::string expected;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        clear_listing();
        int32_t result = -1;
        APCASE(std::vector<int32_t>{row.a, row.b}, result);
        if (*row.record != '\0') {
            EXPECT_EQ(result, 0);
            expected += std::string(row.record) + "\r\n";
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(error_lines(), std::vector<std::string>{format_message(200, {})});
        }
    }
    APCLOS();
    EXPECT_EQ(contents(kOutData), expected);
}

TEST_F(OutputDataset, FieldsWiderThanTwelveNeverFit) {
    const int32_t ds = open_input();
    APOUT(ds, W, 1, 13, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    ASSERT_EQ(write_dictionary(ds, {}, -1), 0);
    int32_t result = -1;
    APCASE(std::vector<int32_t>{word(1.0f)}, result);
    EXPECT_EQ(result, 1);
    APCLOS();
    EXPECT_EQ(contents(kOutData), "");
}

TEST_F(OutputDataset, ListingAtEachPrintLevel) {
    const struct {
        int32_t print;
        bool file_lines;
        size_t variable_lines, label_lines;
    } rows[] = {{-1, false, 0, 0}, {0, true, 0, 0}, {1, true, 3, 0}, {2, true, 3, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.print);
        reset();
        const int32_t ds = open_input();
        clear_listing();
        APOUT(ds, W, 1, 5, 1, kBlankWord, kBlankWord, 1, 1, TextView());
        ASSERT_EQ(write_dictionary(ds, {1, 3}, row.print), 0);
        APCLOS();
        size_t variables = 0, labels = 0;
        bool title = false;
        for (const std::string& line : printed_messages()) {
            variables += line.starts_with(" T") ? 1 : 0;
            labels += line.starts_with("  C") ? 1 : 0;
            title = title || line == " " + std::string(20, ' ') + message_text(197);
        }
        EXPECT_EQ(variables, row.variable_lines);
        EXPECT_EQ(labels, row.label_lines);
        EXPECT_EQ(title, row.variable_lines > 0);
        const auto printed = printed_messages();
        const auto has = [&](const std::string& l) {
            return std::find(printed.begin(), printed.end(), l) != printed.end();
        };
        EXPECT_EQ(has(format_message(198, {"DICT", "OUT ", 80})), row.file_lines);
        EXPECT_EQ(has(format_message(199, {"DATA", "OUT ", 12})), row.file_lines);
        CLSDS(ds, 1, W);
    }
}

TEST_F(OutputDataset, StudyIdentifierOfAVariableWithoutRecordIsBlank) {
    const int32_t ds = open_input();
    // Entry 1 (SEX) as an entry whose variable record is not in ISR09, as that of a variable
    // built by a recode program is when its record is not kept.
    Dataset(W, ds).set_i32(TKCOL, 1, 0);
    APOUT(ds, W, 0, 1, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    ASSERT_EQ(write_dictionary(ds, {5, 1}, -1), 0);
    APCLOS();
    const std::string dict = contents(kOutDictionary);
    EXPECT_EQ(dict.substr(82 + 72, 3), "XYZ");
    EXPECT_EQ(dict.substr(2 * 82 + 72, 3), "   ");
    EXPECT_EQ(dict.substr(2 * 82 + 58, 2), "Q1");
}

TEST_F(OutputDataset, DictionaryErrorsCloseTheDictionary) {
    // After each error the result is 1, no data file is opened, and the dictionary's unit is
    // free again: the same output dataset can be written at once.
    const struct {
        const char* label;
        int32_t message;
        std::vector<int16_t> transfer;
        int32_t value_form, width, md1;
    } rows[] = {
        {"copied code too wide", 200, {1}, 0, 1, kBlankWord},
        {"new variable's code too wide", 200, {}, 0, 1, 12345678},
        {"variable 7 not in the list", 201, {1, 7}, 1, 1, kBlankWord},
        {"record too long", 203, {}, 1, 3601, kBlankWord},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        reset();
        PLATFORM.files->remove(kOutData);
        const int32_t ds = open_input();
        clear_listing();
        APOUT(ds, W, 1, row.width, 0, row.md1, kBlankWord, row.value_form, 1, TextView());
        // The copied codes: integers too wide for 7 columns (value form 0); reals that are whole
        // codes (value form 1), so that only the row's own error stops the dictionary.
        std::vector<int32_t> md1(row.transfer.size(), row.value_form == 1 ? word(99.0f) : 12345678);
        std::vector<int32_t> md2(row.transfer.size(), kBlankWord);
        const std::vector<int16_t> list = {1, 2, 3, 4, 5};
        int32_t result = -1;
        APDICT(ds, W, result, row.transfer, static_cast<int32_t>(row.transfer.size()), list, 5, md1,
               md2, 0, -1, "OUT "sv);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(blocks().size(), 1u);
        EXPECT_EQ(error_block(0)[0], format_message(row.message, {7}));
        EXPECT_FALSE(exists(kOutData));

        APOUT(ds, W, 1, 4, 0, kBlankWord, kBlankWord, 1, 1, TextView());
        EXPECT_EQ(write_dictionary(ds, {1}, -1), 0);
        APCLOS();
        APCLOS();  // a second close changes nothing
        EXPECT_TRUE(exists(kOutData));
        CLSDS(ds, 1, W);
    }
}

TEST_F(OutputDataset, TooManyCopiedVariablesWritesNothing) {
    const int32_t ds = open_input();
    APOUT(ds, W, 1, 4, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    const std::vector<int16_t> transfer(101, 1);
    const std::vector<int32_t> codes(101, kBlankWord);
    const std::vector<int16_t> list = {1, 2, 3, 4, 5};
    int32_t result = -1;
    APDICT(ds, W, result, transfer, 101, list, 5, codes, codes, 0, 0, "OUT "sv);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(error_lines(), std::vector<std::string>{format_message(202, {101})});
    EXPECT_FALSE(exists(kOutDictionary));
    EXPECT_FALSE(exists(kOutData));
}

TEST_F(OutputDataset, NoVariablesAtAllStopsAtTheDataFile) {
    const int32_t ds = open_input();
    APOUT(ds, W, 0, 1, 0, kBlankWord, kBlankWord, 1, 1, TextView());
    expect_stop([&] { write_dictionary(ds, {}, -1); });
    EXPECT_EQ(contents(kOutDictionary), crlf({columns({{4, "300010000   1   1"}})}));
}

TEST_F(OutputDataset, TooManyNewVariablesStopsWithItsText) {
    expect_stop([&] { APOUT(0, W, 1001, 1, 0, kBlankWord, kBlankWord, 1, 1, TextView()); });
    const auto lines = console();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], " 2nd. DIMENSION IN NAMES(6, 1000) [APOUT()] SHOULD BE >= 1001");
    EXPECT_EQ(lines[1], "ERROR IN LOCAL ARRAY DIMENSION");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), message_text(45)), 0);
}

}  // namespace
}  // namespace korva
