// Dictionary records as a dataset open loads them: every dictionary error a malformed record
// raises, with the record number where the message carries one.
#include "engine/data/dictionary_records.h"

#include <algorithm>

#include "engine/cases/testing/dataset_fixture.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::columns;
using testing::DatasetFixture;
using testing::descriptor;
using testing::t_record;

// An alias of the shared fixture, so these cases run under their own suite name.
class DictionaryRecords : public DatasetFixture {};

// One bad dictionary: its records after the descriptor, the error code expected, and whether
// the message carries the record number (the bad record is record 2 unless said).
struct BadDictionary {
    // Printed with a failure, since all rows share one test.
    const char* label;
    std::string descriptor;
    std::vector<std::string> records;
    // Counted from 1; the loop adds 87 to get the message number, so code 28 is message 115.
    int32_t code;
    bool with_item;
    // The loader counts the descriptor as record 1, so the first variable record is 2 and a label
    // record after it is 3.
    int32_t record_number = 2;
};

TEST_F(DictionaryRecords, EveryErrorOfAMalformedRecordIsReported) {
    // A valid record for variable 1, at location 1 with width 2; rows spoil one field of it or use
    // it whole when the fault lies elsewhere.
    const std::string good = t_record(1, "A", 1, 2);
    // Two records per case, which is why record numbers 3 and 5 in the format-0 rows lie above the
    // case.
    const std::string fmt1 = descriptor(1, 2, 2);
    const std::string fmt0 = descriptor(1, 2, 2, ' ');
    // The eight characters are four two-column fields: " 3 1 3 2" gives starting record 3,
    // starting column 1, ending record 3, ending column 2.
    auto t0 = [](std::string positions) {  // format-0 record with columns 32-39 given
        return columns({{1, "T"}, {2, "   1"}, {7, "A"}, {32, positions}});
    };
    auto with = [&](int col, std::string text) {
        std::string r = good;
        // Columns count from 1 and strings from 0. Replacing as many characters as are written
        // keeps later fields in their columns.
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
        // The framework runs SetUp once before the test body; calling it here starts each row from
        // the fixture's setup too.
        SetUp();
        std::vector<std::string> dictionary = {row.descriptor};
        dictionary.insert(dictionary.end(), row.records.begin(), row.records.end());
        put_dataset(dictionary, {"12"});
        // Variable 1 must be requested: the loader checks a label record only after a variable
        // record that filled an entry.
        const int32_t ds = open({1});
        const std::string want = row.with_item ? formatted(87 + row.code, {row.record_number})
                                               : formatted(87 + row.code);
        const auto lines = error_lines();
        // Searches the lines instead of comparing them all, because the loader reads on after a
        // bad record and may print further messages.
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end())
            << row.label << ": " << ::testing::PrintToString(lines);
        // A blank records-per-case field, code 19, is reported yet the dataset opens; in every
        // other row the open must fail.
        EXPECT_EQ(ds > 0, row.code == 19) << row.label;
    }
}

}  // namespace
}  // namespace korva
