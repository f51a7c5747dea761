// The record sort: key types and their order, the companion array, the argument checks that
// stop the engine, and large random tables against the order of LC_ALL=C sort and sort -g
// (testdata/idsort_keys.sh).
#include "engine/data/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/files/little_endian.h"
#include "engine/files/testing/test_services.h"
#include "platform/process_stop.h"

namespace korva {
namespace {

std::span<std::byte> bytes_of(std::string& s) { return std::as_writable_bytes(std::span(s)); }

void sort_text(std::string& records, int n, int idlen, int idpos, int reclen, int idtype,
               std::string& companion, int m) {
    IDSORT(bytes_of(records), n, idlen, idpos, reclen, idtype, bytes_of(companion), m);
}

std::string none;

TEST(RecordSort, CharacterKeyMovesWholeRecords) {
    std::string records = "xBx1.yAy2.zCz3.";  // three records of 5 bytes, key at byte 2
    sort_text(records, 3, 1, 2, 5, kSortKeyText, none, 0);
    EXPECT_EQ(records, "yAy2.xBx1.zCz3.");
}

TEST(RecordSort, CharacterBytesCompareUnsigned) {
    std::string records =
        "\xe9"
        "b"
        "a"
        "\x7f";
    sort_text(records, 4, 1, 1, 1, kSortKeyText, none, 0);
    EXPECT_EQ(records, "ab\x7f\xe9");
}

TEST(RecordSort, CompanionFollowsItsRecord) {
    std::string records = "CAB";
    std::string companion =
        "cccc"
        "aaaa"
        "bbbb";
    sort_text(records, 3, 1, 1, 1, kSortKeyText, companion, 4);
    EXPECT_EQ(records, "ABC");
    EXPECT_EQ(companion, "aaaabbbbcccc");
}

TEST(RecordSort, NoCompanionWhenItsLengthIsNotPositive) {
    std::string records = "BA";
    std::string companion = "12";
    sort_text(records, 2, 1, 1, 1, kSortKeyText, companion, -1);
    EXPECT_EQ(records, "AB");
    EXPECT_EQ(companion, "12");
}

TEST(RecordSort, FewerThanTwoRecordsStayAsTheyAre) {
    for (int n : {0, 1, -3}) {
        std::string records = "BA";
        sort_text(records, n, 1, 1, 1, kSortKeyText, none, 0);
        EXPECT_EQ(records, "BA") << n;
    }
}

// Numeric keys of every type and length, stored unaligned at byte 2 of 11-byte records; the
// byte after the key carries the record's original index.
struct NumericCase {
    const char* label;
    int idtype;
    int idlen;
    std::vector<double> keys;
    std::vector<double> sorted;
};

void store_key(std::byte* at, int idtype, int idlen, double v) {
    if (idtype == kSortKeyInteger) {
        store_le(at, static_cast<uint64_t>(static_cast<int64_t>(v)), idlen);
    } else if (idlen == 4) {
        store_f32(at, static_cast<float>(v));
    } else {
        store_f64(at, v);
    }
}

double load_key(const std::byte* at, int idtype, int idlen) {
    if (idtype == kSortKeyInteger) return static_cast<double>(load_le_signed(at, idlen));
    return idlen == 4 ? load_f32(at) : load_f64(at);
}

// Sorts the keys in records of 11 bytes (key at byte 2, original index at byte 10) with a
// 2-byte companion holding the index too; the keys in their new order.
std::vector<double> sort_numbers(int idtype, int idlen, const std::vector<double>& keys) {
    constexpr int kReclen = 11;
    const int n = static_cast<int>(keys.size());
    std::vector<std::byte> records(keys.size() * kReclen, std::byte{0x55});
    std::vector<std::byte> companion(keys.size() * 2);
    for (int i = 0; i < n; ++i) {
        std::byte* record = records.data() + i * kReclen;
        store_key(record + 1, idtype, idlen, keys[i]);
        store_i16(record + 9, static_cast<int16_t>(i));
        store_i16(companion.data() + 2 * i, static_cast<int16_t>(i));
    }
    const std::vector<std::byte> before = records;
    IDSORT(records, n, idlen, 2, kReclen, idtype, companion, 2);
    std::vector<double> result;
    for (int i = 0; i < n; ++i) {
        const std::byte* record = records.data() + i * kReclen;
        const int16_t origin = load_i16(record + 9);
        EXPECT_EQ(load_i16(companion.data() + 2 * i), origin) << "companion record " << i;
        EXPECT_EQ(std::memcmp(record, before.data() + origin * kReclen, kReclen), 0)
            << "record " << i << " is record " << origin << " moved whole";
        result.push_back(load_key(record + 1, idtype, idlen));
    }
    return result;
}

TEST(RecordSort, NumericKeysCompareByValue) {
    const std::vector<NumericCase> cases = {
        {"2-byte signed", kSortKeyInteger, 2, {1, -1, 32767, -32768, 0}, {-32768, -1, 0, 1, 32767}},
        {"4-byte signed",
         kSortKeyInteger,
         4,
         {70000, -2147483648.0, -70000, 2147483647, 70000},
         {-2147483648.0, -70000, 70000, 70000, 2147483647}},
        {"double", kSortKeyReal, 8, {3.0, -2.5, 0.0}, {-2.5, 0.0, 3.0}},
        {"single",
         kSortKeyReal,
         4,
         {0x1p100, -0.5, 0.25, -0x1p-100, 0.25},
         {-0.5, -0x1p-100, 0.25, 0.25, 0x1p100}},
    };
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sort_numbers(c.idtype, c.idlen, c.keys), c.sorted);
    }
}

TEST(RecordSort, NanKeysEndTheSortWithTheOtherKeysStillInTheirRecords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> keys = {2.0, nan, 1.0, nan, 0.5, 3.0};
    std::vector<double> got = sort_numbers(kSortKeyReal, 8, keys);
    // Every comparison with a NaN counts as out of order, so no order is promised, but the
    // sort ends and every record is still whole (checked inside).
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](double v) { return std::isnan(v); }), 2);
}

// Bad arguments: each stops the engine after message 218 on the console.
struct BadArguments {
    const char* label;
    int idlen, idpos, reclen, idtype;
    std::string console_before;  // console text before message 218
};

TEST(RecordSort, BadArgumentsStopTheEngine) {
    const std::vector<BadArguments> cases = {
        {"type 3", 1, 1, 5, 3, ""},
        {"type -1", 1, 1, 5, -1, ""},
        {"record length 0", 1, 1, 0, kSortKeyText, ""},
        {"key length 0", 0, 1, 5, kSortKeyText, ""},
        {"key longer than the record", 6, 1, 5, kSortKeyText, ""},
        {"position 0", 1, 0, 5, kSortKeyText, ""},
        {"key past the record end", 2, 5, 5, kSortKeyText, ""},
        {"key near the largest position", 2, 2147483647, 5, kSortKeyText, ""},
        {"integer of 8 bytes", 8, 1, 8, kSortKeyInteger, "  IDTYPE= 1  IDLEN= 8\n"},
        {"integer of 3 bytes", 3, 1, 8, kSortKeyInteger, "  IDTYPE= 1  IDLEN= 3\n"},
        {"real of 2 bytes", 2, 1, 8, kSortKeyReal, ""},
    };
    for (const BadArguments& c : cases) {
        SCOPED_TRACE(c.label);
        TestServices t;
        std::string records(16, 'x');
        // The checks come before the record count is looked at.
        EXPECT_EQ(stop_code_of([&] {
                      sort_text(records, 0, c.idlen, c.idpos, c.reclen, c.idtype, none, 0);
                  }),
                  kExitFatal);
        EXPECT_EQ(t.platform.out.str(),
                  c.console_before + "<" + std::to_string(msg::kSortArguments) + ">\n <45>\n");
        EXPECT_TRUE(t.listing.empty()) << "nothing goes to the results listing";
    }
}

// Large random tables: the sorted keys equal the order of the system sort tools. Plain arrays of
// literals: a braced list of thousands of std::string takes the compiler minutes.
const char* const kTextKeys[] = {
#include "engine/data/testdata/idsort_text_keys.inc"
};
const char* const kTextSorted[] = {
#include "engine/data/testdata/idsort_text_sorted.inc"
};

std::string from_hex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

TEST(RecordSort, RandomCharacterKeysInByteOrder) {
    // Records of 9 bytes with the 6-byte key at byte 3.
    std::string records;
    for (const std::string hex : kTextKeys) records += "##" + from_hex(hex) + "#";
    sort_text(records, static_cast<int>(std::size(kTextKeys)), 6, 3, 9, kSortKeyText, none, 0);
    ASSERT_EQ(std::size(kTextSorted), std::size(kTextKeys));
    for (size_t i = 0; i < std::size(kTextSorted); ++i) {
        ASSERT_EQ(records.substr(i * 9, 9), "##" + from_hex(kTextSorted[i]) + "#") << i;
    }
}

struct RandomNumbers {
    const char* label;
    int idtype;
    int idlen;
    std::span<const char* const> keys;
    std::span<const char* const> sorted;
};

std::vector<double> parsed(std::span<const char* const> texts) {
    std::vector<double> values;
    for (const char* t : texts) values.push_back(std::strtod(t, nullptr));
    return values;
}

const char* const kInt2Keys[] = {
#include "engine/data/testdata/idsort_int2_keys.inc"
};
const char* const kInt2Sorted[] = {
#include "engine/data/testdata/idsort_int2_sorted.inc"
};
const char* const kInt4Keys[] = {
#include "engine/data/testdata/idsort_int4_keys.inc"
};
const char* const kInt4Sorted[] = {
#include "engine/data/testdata/idsort_int4_sorted.inc"
};
const char* const kReal4Keys[] = {
#include "engine/data/testdata/idsort_real4_keys.inc"
};
const char* const kReal4Sorted[] = {
#include "engine/data/testdata/idsort_real4_sorted.inc"
};
const char* const kReal8Keys[] = {
#include "engine/data/testdata/idsort_real8_keys.inc"
};
const char* const kReal8Sorted[] = {
#include "engine/data/testdata/idsort_real8_sorted.inc"
};

TEST(RecordSort, RandomNumericKeysInNumericOrder) {
    const std::vector<RandomNumbers> tables = {
        {"2-byte integers", kSortKeyInteger, 2, kInt2Keys, kInt2Sorted},
        {"4-byte integers", kSortKeyInteger, 4, kInt4Keys, kInt4Sorted},
        {"single reals", kSortKeyReal, 4, kReal4Keys, kReal4Sorted},
        {"double reals", kSortKeyReal, 8, kReal8Keys, kReal8Sorted},
    };
    for (const RandomNumbers& table : tables) {
        SCOPED_TRACE(table.label);
        EXPECT_EQ(sort_numbers(table.idtype, table.idlen, parsed(table.keys)),
                  parsed(table.sorted));
    }
}

}  // namespace
}  // namespace korva
