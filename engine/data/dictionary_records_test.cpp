// Dictionary records: the record checks, the builders and the T-record parser on their edge
// rows. The errors a malformed record raises while a dataset opens are the case layer's test.
#include "engine/data/dictionary_records.h"

#include <bit>

#include "engine/data/testing/dictionary_fixture.h"
#include "engine/files/little_endian.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::columns;
using testing::DictionaryFixture;
using testing::descriptor;
using testing::t_record;

// These cases run the record checks (CCHK, VARCHK, DESCHK), the builders and the parser on
// hand-laid 80-column records and compare decoded values, rebuilt columns and reported messages.
// The checks share the loader state DICCOM, so a case sets the record number, format or starting
// record it depends on before calling them. Builder output is compared by column or fed to the
// matching reader, which ties the two directions together.
class DictionaryRecords : public DictionaryFixture {};

// Message 120 is 87 + 33, the offset DICERR adds. The code is still decoded as 12, so the error
// marks the load failed without stopping the decoding of the record.
TEST_F(DictionaryRecords, CodeLabelAsSecondRecordIsError33) {
    DICCOM.record_number = 2;
    int32_t number = 1, code = 0;
    CCHK(columns({{1, "C"}, {2, "1"}, {15, "12"}}), number, code);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(error_lines(), std::vector<std::string>{formatted(120)});
    EXPECT_TRUE(DICCOM.failed);
}

TEST_F(DictionaryRecords, CodeFieldLeftOrRightJustified) {
    // Any position past 2 will do here: a code label as record 2, straight after the descriptor,
    // would raise error 33 and set the failure flag checked at the end.
    DICCOM.record_number = 5;
    for (std::string field : {"12", "   12"}) {
        int32_t number = 1, code = 0;
        CCHK(columns({{1, "C"}, {2, "   1"}, {15, field}}), number, code);
        EXPECT_EQ(code, 12) << field;
    }
    EXPECT_FALSE(DICCOM.failed);
}

// Columns 32-39 hold four 2-column fields: starting record, starting column, ending record, ending
// column. A location counts through the case at 80 columns per record, so " 179 202" starts at 79
// and ends at 80 + 2 = 82, a width of 4.
TEST_F(DictionaryRecords, FormatZeroPositions) {
    DICCOM.format = '0';
    DICCOM.records_per_case = 2;
    DICCOM.start_record = 1;
    struct Row {
        std::string positions;
        int32_t location, width;
    } rows[] = {
        {" 179 202", 79, 4},  // spans records 1 and 2
        {"   5   9", 5, 5},   // blank starting record: the previous one (1)
        {" 2 3    ", 83, 1},  // blank ending record and column
        {"  10    ", 90, 1},  // blank starting record after record 2
    };
    // The order of the rows matters, because VARCHK carries the starting record over in DICCOM.
    // Row 2 inherits 1, the starting and not the ending record of row 1; row 4 inherits 2 from row
    // 3, so column 10 becomes 80 + 10 = 90.
    for (const Row& r : rows) {
        DictRecord record(TextView(columns({{1, "T"}, {2, "   1"}, {32, r.positions}})));
        DictVariable v;
        VARCHK(record, v);
        EXPECT_EQ(v.location, r.location) << r.positions;
        EXPECT_EQ(v.width, r.width) << r.positions;
    }
    EXPECT_FALSE(DICCOM.failed);
}

// An 'A' code travels as four characters packed into the integer, left-justified and blank-padded.
// A blank MD2 therefore decodes to four blanks, not to kMd2Absent.
TEST_F(DictionaryRecords, AlphabeticCodesNarrowField) {
    DictRecord record(TextView(t_record(3, "CODE", 1, 2, "", "1", "AB")));
    DictVariable v;
    VARCHK(record, v);
    char chars[4];
    store_i32(chars, v.md1);
    EXPECT_EQ(std::string(chars, 4), "AB  ");
    EXPECT_EQ(v.type, 'A');
    EXPECT_EQ(v.md2, load_i32("    "));

    DictRecord built;
    int32_t location = 1;
    EXPECT_EQ(TRCBLD(built, 3, "CODE"sv, 1, location, 2, 0, v.md1, load_i32("    "), 0, ""sv, ""sv),
              0);
    // With a width of 2 only "AB" is written, right-justified so that it ends in column 51, the
    // last of the MD1 field.
    EXPECT_EQ(built.str().substr(47, 4), "  AB");
}

TEST_F(DictionaryRecords, TrcbldCodesAndLocation) {
    DictRecord r;
    // TRCBLD advances this by the width, 7 + 5 = 12, so consecutive calls lay variables side by
    // side.
    int32_t location = 7;
    EXPECT_EQ(TRCBLD(r, 12, "INCOME"sv, 0, location, 5, 1, std::bit_cast<int32_t>(9.3f),
                     std::bit_cast<int32_t>(1.6e9f), 1, "Q3"sv, "ABC"sv),
              0);
    EXPECT_EQ(location, 12);
    EXPECT_EQ(r.str(), columns({{1, "T"},
                                {2, "  12"},
                                {7, "INCOME"},
                                {32, "   7"},
                                {36, "   5"},
                                {40, "1"},
                                {45, "     93"},
                                {59, "Q3"},
                                {73, "ABC"}}));
    // Eight digits cannot fit the seven MD1 columns, so the result is 1 and message 204 names the
    // variable, the code's place (1 for MD1) and the value. The negative number still yields an
    // "R" record.
    EXPECT_EQ(TRCBLD(r, -4, "R"sv, 0, location, 4, 0, 12345678, kMd2Absent, 0, ""sv, ""sv), 1);
    EXPECT_EQ(error_lines(), std::vector<std::string>{formatted(204, {-4, 1, 12345678})});
    EXPECT_EQ(r(1), 'R');
}

// A real code is written only as a code that reads back as it: 9.25 with 1 decimal, rounded to
// 93, would read back as 9.3.
TEST_F(DictionaryRecords, TrcbldRefusesARealCodeThatWouldReadBackAsAnother) {
    const struct {
        float md1;
        int32_t decimals;
        int32_t result;
        const char* columns;  // 45-51 when written
    } cases[] = {
        {9.25f, 1, 1, ""}, {9.25f, 2, 0, "    925"}, {9.9f, 1, 0, "     99"}, {0.5f, 0, 1, ""},
        {-0.01f, 2, 0, "     -1"}, {99999.99f, 2, 0, "9999999"},
    };
    std::vector<std::string> errors;  // the listing's error lines so far
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.md1 << " at " << c.decimals);
        DictRecord r;
        int32_t location = 1;
        EXPECT_EQ(TRCBLD(r, 7, "SCORE"sv, 0, location, 7, c.decimals, std::bit_cast<int32_t>(c.md1),
                         std::bit_cast<int32_t>(1.6e9f), 1, ""sv, ""sv),
                  c.result);
        if (c.result == 0) {
            EXPECT_EQ(r.str().substr(44, 7), c.columns);
        } else {
            // Each refusal adds one line to the listing, so the whole list is compared after every
            // case; this also shows that an accepted code prints nothing.
            errors.push_back(formatted(217, {7, 1, static_cast<double>(c.md1), c.decimals}));
        }
        EXPECT_EQ(error_lines(), errors);
    }
}

TEST_F(DictionaryRecords, DescriptorBuildersReadBackAlike) {
    DictRecord a, binary, b;
    EXPECT_EQ(DRCSET(a, 0, 1, 25, 1), 0);
    EXPECT_EQ(a.str().substr(0, 20), "   3   1  25   1   1");
    DRCSET(binary, 1, 1, 25, 1);
    // The bytes 0,0,0,1 read as a little-endian word put the 1 in the highest byte.
    EXPECT_EQ(load_i32(binary.data()), 0x01000000);
    DRCBLD(binary, b);
    // The binary form carries only the first and last numbers; records per case comes out as 1.
    // Zero-filled "0001" and blank-filled "   1" must decode alike.
    EXPECT_EQ(b.str().substr(0, 20), "   300010025   1   1");
    for (const DictRecord* r : {&a, &b}) {
        DESCHK(*r);
        EXPECT_EQ(DICCOM.first, 1);
        EXPECT_EQ(DICCOM.last, 25);
        EXPECT_EQ(DICCOM.records_per_case, 1);
        EXPECT_EQ(DICCOM.format, '1');
    }
    EXPECT_FALSE(DICCOM.failed);
}

// A nonzero status is the first column of the unreadable field: 36 for the width, 38 for the
// ending column of a format 0 record. 99 stands apart, as it lies beyond column 80.
TEST_F(DictionaryRecords, ParserStatusAndImage) {
    struct Row {
        const char* label;
        std::string record;
        char format;
        int32_t status;
    } rows[] = {
        {"format 1", t_record(7, "AGE", 12, 3, "1", "2", "99"), '1', 0},
        {"width left-justified", t_record(7, "AGE", 12, 3).replace(35, 4, "3   "), '1', 36},
        {"format 0 width 12", columns({{1, "T"}, {2, "   7"}, {32, " 1 1 112"}}), '0', 38},
        {"bad format", t_record(7, "AGE", 12, 3), '2', 99},
    };
    for (const Row& r : rows) {
        DictRecord record(TextView(r.record));
        int32_t status = -1;
        TRCPRS(record, r.format, '3', status);
        EXPECT_EQ(status, r.status) << r.label;
        if (status != 0) {
            // Parsing works in place, so a refused record must come back untouched. The expected
            // text passes through DictRecord to get the same fixed width.
            EXPECT_EQ(record.str(), DictRecord(TextView(r.record)).str()) << r.label;
        }
    }
    DictRecord record(TextView(t_record(7, "AGE", 12, 3, "1", "2", "99")));
    int32_t status = 0;
    TRCPRS(record, '1', '3', status);
    // In the image the numbers are 16-bit binary: variable number at bytes 3-4, location at 31-32,
    // width at 33-34. Type and decimals are single bytes, 5 and 35, while MD1 stays text, moved
    // from columns 45-51 to 41-47.
    EXPECT_EQ(load_i16(record.data() + 2), 7);
    EXPECT_EQ(record.view().code(5), 2);
    EXPECT_EQ(load_i16(record.data() + 30), 12);
    EXPECT_EQ(load_i16(record.data() + 32), 3);
    EXPECT_EQ(record.view().code(35), 1);
    EXPECT_EQ(record.str().substr(40, 7), "     99");
    DictRecord text;
    TRCTXT(record, text);
    EXPECT_EQ(
        text.str().substr(0, 41),
        columns(
            {{1, "T"}, {2, "0007"}, {7, "AGE"}, {32, "0012"}, {36, "0003"}, {40, "1"}, {41, "2"}})
            .substr(0, 41));
}

}  // namespace
}  // namespace korva
