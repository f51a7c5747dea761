// Dictionary records: every dictionary error a malformed record raises during a load, the
// builders and the T-record parser on their edge rows.
#include "engine/data/dictionary_records.h"

#include <bit>

#include "engine/data/testing/dataset_fixture.h"
#include "engine/files/little_endian.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::columns;
using testing::DatasetFixture;
using testing::descriptor;
using testing::t_record;

class DictionaryRecords : public DatasetFixture {};

// One bad dictionary: its records after the descriptor, the error code expected, and whether
// the message carries the record number (the bad record is record 2 unless said).
struct BadDictionary {
    const char* label;
    std::string descriptor;
    std::vector<std::string> records;
    int32_t code;
    bool with_item;
    int32_t record_number = 2;
};

TEST_F(DictionaryRecords, EveryErrorOfAMalformedRecordIsReported) {
    const std::string good = t_record(1, "A", 1, 2);
    const std::string fmt1 = descriptor(1, 2, 2);
    const std::string fmt0 = descriptor(1, 2, 2, ' ');
    auto t0 = [](std::string positions) {  // format-0 record with columns 32-39 given
        return columns({{1, "T"}, {2, "   1"}, {7, "A"}, {32, positions}});
    };
    auto with = [&](int col, std::string text) {
        std::string r = good;
        r.replace(static_cast<size_t>(col - 1), text.size(), text);
        return r;
    };
    const std::vector<BadDictionary> rows = {
        {"number unreadable", fmt1, {with(2, "  x1")}, 1, true},
        {"width left-justified", fmt1, {with(36, "2   ")}, 3, true},
        {"location unreadable", fmt1, {with(32, "  ab")}, 4, true},
        {"starting record unreadable", fmt0, {t0("x1 1 1 2")}, 5, true},
        {"starting column unreadable", fmt0, {t0(" 1ab 1 2")}, 6, true},
        {"ending record unreadable", fmt0, {t0(" 1 1x  2")}, 7, true},
        {"ending column unreadable", fmt0, {t0(" 1 1 11x")}, 8, true},
        {"location below 1", fmt1, {with(32, "   0")}, 9, true},
        {"width below 1", fmt1, {with(36, "  -1")}, 10, true},
        {"decimals unreadable", fmt1, {with(40, "x")}, 11, true},
        {"MD1 unreadable", fmt1, {with(45, "  abc")}, 12, true},
        {"MD2 unreadable", fmt1, {with(52, "  1-2")}, 13, true},
        {"first variable unreadable",
         columns({{4, "3"}, {5, "  ab"}, {9, "   2"}, {13, "   1"}, {20, "1"}}),
         {good},
         15,
         false,
         1},
        {"dictionary type not 3",
         columns({{4, "2"}, {5, "   1"}, {9, "   2"}, {13, "   1"}, {20, "1"}}),
         {good},
         16,
         false,
         1},
        {"column 20 is 0", descriptor(1, 2, 1, '0'), {good}, 17, false, 1},
        {"last below first", descriptor(5, 2, 1), {good}, 18, false, 1},
        {"records per case blank",
         columns({{4, "3"}, {5, "   1"}, {9, "   2"}, {20, "1"}}),
         {good},
         19,
         false,
         1},
        {"starting record above the case", fmt0, {t0(" 3 1 3 2")}, 22, true},
        {"starting column 0", fmt0, {t0(" 1 0 1 2")}, 23, true},
        {"ending record above the case", fmt0, {t0(" 1 1 5 2")}, 24, true},
        {"ending column negative", fmt0, {t0(" 1 1 1-1")}, 25, true},
        {"width below decimals", fmt1, {with(36, "   1").substr(0, 39) + "3"}, 26, true},
        {"more than 50 records", descriptor(1, 2, 51), {good}, 27, true, 1},
        {"label number unreadable",
         fmt1,
         {good, columns({{1, "C"}, {2, "  x1"}, {15, "1"}})},
         28,
         true,
         3},
        {"label of another variable",
         fmt1,
         {good, columns({{1, "C"}, {2, "   2"}, {15, "1"}})},
         29,
         true,
         3},
        {"label code blank", fmt1, {good, columns({{1, "C"}, {2, "   1"}})}, 30, true, 3},
        {"type unreadable", fmt1, {with(41, "X")}, 31, true},
        {"type outside 0-3", fmt1, {with(41, "7")}, 32, true},
        {"records per case negative", descriptor(1, 2, -1), {good}, 34, false, 1},
        {"starting record 0 written", fmt0, {t0(" 0 1 1 2")}, 37, true},
    };
    for (const BadDictionary& row : rows) {
        SetUp();
        std::vector<std::string> dictionary = {row.descriptor};
        dictionary.insert(dictionary.end(), row.records.begin(), row.records.end());
        put_dataset(dictionary, {"12"});
        const int32_t ds = open({1});
        const std::string want = row.with_item ? formatted(87 + row.code, {row.record_number})
                                               : formatted(87 + row.code);
        const auto lines = error_lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end())
            << row.label << ": " << ::testing::PrintToString(lines);
        EXPECT_EQ(ds > 0, row.code == 19) << row.label;
    }
}

TEST_F(DictionaryRecords, CodeLabelAsSecondRecordIsError33) {
    DICCOM.record_number = 2;
    int32_t number = 1, code = 0;
    CCHK(columns({{1, "C"}, {2, "1"}, {15, "12"}}), number, code);
    EXPECT_EQ(code, 12);
    EXPECT_EQ(error_lines(), std::vector<std::string>{formatted(120)});
    EXPECT_TRUE(DICCOM.failed);
}

TEST_F(DictionaryRecords, CodeFieldLeftOrRightJustified) {
    DICCOM.record_number = 5;
    for (std::string field : {"12", "   12"}) {
        int32_t number = 1, code = 0;
        CCHK(columns({{1, "C"}, {2, "   1"}, {15, field}}), number, code);
        EXPECT_EQ(code, 12) << field;
    }
    EXPECT_FALSE(DICCOM.failed);
}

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
    for (const Row& r : rows) {
        DictRecord record(TextView(columns({{1, "T"}, {2, "   1"}, {32, r.positions}})));
        DictVariable v;
        VARCHK(record, v);
        EXPECT_EQ(v.location, r.location) << r.positions;
        EXPECT_EQ(v.width, r.width) << r.positions;
    }
    EXPECT_FALSE(DICCOM.failed);
}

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
    EXPECT_EQ(built.str().substr(47, 4), "  AB");
}

TEST_F(DictionaryRecords, TrcbldCodesAndLocation) {
    DictRecord r;
    int32_t location = 7;
    EXPECT_EQ(TRCBLD(r, 12, "INCOME"sv, 0, location, 5, 1, std::bit_cast<int32_t>(9.25f),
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
    EXPECT_EQ(TRCBLD(r, -4, "R"sv, 0, location, 4, 0, 12345678, kMd2Absent, 0, ""sv, ""sv), 1);
    EXPECT_EQ(error_lines(), std::vector<std::string>{formatted(204, {-4, 1, 12345678})});
    EXPECT_EQ(r(1), 'R');
}

TEST_F(DictionaryRecords, DescriptorBuildersReadBackAlike) {
    DictRecord a, binary, b;
    EXPECT_EQ(DRCSET(a, 0, 1, 25, 1), 0);
    EXPECT_EQ(a.str().substr(0, 20), "   3   1  25   1   1");
    DRCSET(binary, 1, 1, 25, 1);
    EXPECT_EQ(load_i32(binary.data()), 0x01000000);
    DRCBLD(binary, b);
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
            EXPECT_EQ(record.str(), DictRecord(TextView(r.record)).str()) << r.label;
        }
    }
    DictRecord record(TextView(t_record(7, "AGE", 12, 3, "1", "2", "99")));
    int32_t status = 0;
    TRCPRS(record, '1', '3', status);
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
