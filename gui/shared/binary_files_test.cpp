/*
 * Checks that table structures and settings records are written byte for byte as expected and load
 * back with the same contents. Small fixed fixtures are saved into a temporary directory, compared
 * with byte arrays included from the test data, loaded into fresh objects and saved again. The
 * same arrays, cut short at each length, check that a failed load returns 0 and leaves the object
 * as it was. The last test runs the underlying array, string and pool routines in memory, where
 * reads must follow the order of the writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/shared/binary_store.h"
#include "gui/shared/data_table.h"
#include "gui/shared/settings_record.h"
#include "gui/shared/testing/temp_dir.h"

namespace korva::gui {
namespace {

#include "gui/shared/testdata/expected_files.inc"

using testing::TempDir;

// The iterator pair keeps zero bytes, which a conversion through a C string would cut at.
std::string Bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

// EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
// that returns a string.
std::string FileBytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadBinaryFile(path, bytes));
    return bytes;
}

// The counts and array lengths must agree: ntotal = nvars + ngenerated, here 4 = 3 + 1. varBuf1
// and varSelect hold 4 entries, while codeLabels, varTypes and scales hold 3. Changing any value
// also changes the bytes expected of the saved file.
void MakeTable(CDataTable& t) {
    t.title = "survey.dat";
    t.nvars = 3;
    t.ngenerated = 1;
    t.ntotal = 4;
    t.ncases = 5;
    t.varBuf1 = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4});
    // The middle label array stays empty, so an empty one is stored between two filled ones.
    t.codeLabels = std::make_shared<std::vector<CLabelArray>>(3);
    (*t.codeLabels)[0].Add("LOW");
    (*t.codeLabels)[0].Add("HIGH");
    (*t.codeLabels)[2].Add("A");
    t.varTypes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{3, 1, 0});
    t.varSelect = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 0, 1, 1});
    t.names = std::make_shared<std::string>("AAABBBCCC");
    t.labels = std::make_shared<std::string>("Case1Case2");
    t.scales = std::make_shared<std::vector<int>>(std::vector<int>{5, 1, 2});
}

// listCount must match the two entries of list. varListB stays unset, so the file also covers an
// absent list.
void MakeRecord(CSettingsRecord& r) {
    r.strings = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"alpha", "be"});
    r.textA = "title";
    r.listCount = 2;
    r.list = std::make_unique<std::vector<int>>(std::vector<int>{7, 9});
    r.perCase = std::make_unique<std::vector<int>>(std::vector<int>{1, 2, 3, 4, 5});
    r.varListA = std::make_unique<CWordArray>(CWordArray{7, 8, 9});
}

TEST(StructureFile, BytesAreThoseOfTheScriptAndLoadBack) {
    TempDir dir;
    CDataTable table;
    MakeTable(table);
    ASSERT_EQ(table.SaveStructure(dir.file("t.str")), 1);
    // Compared with fixed bytes, since a round trip alone would miss a format change made alike in
    // saving and loading.
    EXPECT_EQ(FileBytes(dir.file("t.str")), Bytes(kStructureBytes));

    CDataTable back;
    ASSERT_EQ(back.LoadStructure(dir.file("t.str")), 1);
    EXPECT_EQ(back.title, "survey.dat");
    EXPECT_EQ(back.nvars, 3);
    EXPECT_EQ(back.ntotal, 4);
    EXPECT_EQ(back.ncases, 5);
    EXPECT_EQ(*back.varBuf1, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(back.codeLabels);
    EXPECT_EQ(back.GetCodeLabel(0, 1), "HIGH");
    EXPECT_EQ((*back.codeLabels)[1].GetSize(), 0);
    EXPECT_FALSE(back.spareArray);
    EXPECT_FALSE(back.nameSelect);
    EXPECT_EQ(*back.varSelect, (std::vector<uint8_t>{1, 0, 1, 1}));
    EXPECT_EQ(back.GetVarName(1), std::string("BBB"));
    EXPECT_EQ(*back.labels, "Case1Case2");
    EXPECT_EQ(back.GetScale(0), 5);
    // Saving the loaded table again also covers the fields not compared one by one above.
    EXPECT_EQ(back.SaveStructure(dir.file("again.str")), 1);
    EXPECT_EQ(FileBytes(dir.file("again.str")), Bytes(kStructureBytes));
}

TEST(StructureFile, EveryTruncationGivesZeroAndLeavesTheTable) {
    TempDir dir;
    const std::string bytes = Bytes(kStructureBytes);
    // Runs from an empty file to one byte short of the whole, with a new table each time so that
    // no earlier load can hide a change.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CDataTable table;
        MakeTable(table);
        table.title = "kept";
        std::vector<std::string> boxes;
        table.box = [&boxes](const std::string& text) { boxes.push_back(text); };
        EXPECT_EQ(table.LoadStructure(dir.write("cut.str", bytes.substr(0, n))), 0) << n;
        EXPECT_EQ(table.title, "kept");
        EXPECT_EQ(table.GetVarName(2), std::string("CCC"));
        // Each failed load reports through box exactly twice.
        EXPECT_EQ(boxes.size(), 2u);
    }
}

TEST(StructureFile, CountsThatDoNotAgreeAreRefused) {
    TempDir dir;
    std::string bytes = Bytes(kStructureBytes);
    // Byte 26 lies past the ten characters of the title, so a title of another length would move
    // it.
    bytes[4 + 4 + 10 + 8] = 9;  // ntotal no longer nvars + ngenerated
    CDataTable table;
    // No box is set on this table, so the refusal must also work without one.
    EXPECT_EQ(table.LoadStructure(dir.write("bad.str", bytes)), 0);
    EXPECT_EQ(table.nvars, 0);
    CDataTable absent;
    std::vector<std::string> boxes;
    absent.box = [&boxes](const std::string& text) { boxes.push_back(text); };
    EXPECT_EQ(absent.LoadStructure(dir.file("none.str")), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Impossible to open file to read data structure", dir.file("none.str")}));
    EXPECT_EQ(table.SaveStructure(dir.file("no/such/dir.str")), 0);
    // On Linux this device opens normally but fails writes for lack of space, so the error comes
    // after the open, unlike the missing directory above.
    EXPECT_EQ(table.SaveStructure("/dev/full"), 0);
}

TEST(SettingsFile, BytesAreThoseOfTheScriptAndLoadBack) {
    TempDir dir;
    CDataTable table;
    table.ncases = 5;
    CSettingsRecord record(table);
    MakeRecord(record);
    ASSERT_EQ(record.SaveSettings(dir.file("s.set")), 1);
    EXPECT_EQ(FileBytes(dir.file("s.set")), Bytes(kSettingsBytes));

    // Built from a default table, not the one with 5 cases, so the caseCount2 checked below comes
    // from the file. With parentheses in place of the braces this would declare a function.
    CSettingsRecord back(CDataTable{});
    ASSERT_EQ(back.LoadSettings(dir.file("s.set")), 1);
    EXPECT_EQ(*back.strings, (std::vector<std::string>{"alpha", "be"}));
    EXPECT_EQ(back.textA, "title");
    EXPECT_EQ(*back.list, (std::vector<int>{7, 9}));
    EXPECT_EQ(*back.perCase, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(*back.varListA, (CWordArray{7, 8, 9}));
    EXPECT_FALSE(back.varListB);
    EXPECT_EQ(back.caseCount2, 5);
    EXPECT_EQ(back.SaveSettings(dir.file("again.set")), 1);
    EXPECT_EQ(FileBytes(dir.file("again.set")), Bytes(kSettingsBytes));
}

TEST(SettingsFile, EveryTruncationGivesZeroAndLeavesTheRecord) {
    TempDir dir;
    const std::string bytes = Bytes(kSettingsBytes);
    for (size_t n = 0; n < bytes.size(); ++n) {
        CSettingsRecord record(CDataTable{});
        record.textA = "kept";
        std::vector<std::string> boxes;
        record.box = [&boxes](const std::string& text) { boxes.push_back(text); };
        EXPECT_EQ(record.LoadSettings(dir.write("cut.set", bytes.substr(0, n))), 0) << n;
        EXPECT_EQ(record.textA, "kept");
        // The list is still null even when the cut comes after its data, so nothing read before
        // the failure is kept.
        EXPECT_FALSE(record.list);
        EXPECT_EQ(boxes.size(), 2u);
    }
    CSettingsRecord record(CDataTable{});
    EXPECT_EQ(record.SaveSettings("/dev/full"), 0);
}

TEST(SettingsRecord, StartsWithNoListCapacityAndCopiesOwnedMembers) {
    CDataTable table;
    table.ncases = 3;
    table.attrA = 4;
    CSettingsRecord record(table);
    EXPECT_EQ(record.listCapacity, 0);
    EXPECT_EQ(record.caseCount, 3);
    record.optI = 0;
    EXPECT_EQ(record.Complete(), 0);
    // Complete replaced the 0 set above with 5, and it also creates the list, empty.
    EXPECT_EQ(record.optI, 5);
    ASSERT_TRUE(record.list);
    EXPECT_TRUE(record.list->empty());

    MakeRecord(record);
    CSettingsRecord copy(CDataTable{});
    record.CopyTo(copy);
    ASSERT_TRUE(copy.strings && copy.varListA);
    EXPECT_NE(copy.strings.get(), record.strings.get());
    EXPECT_NE(copy.varListA.get(), record.varListA.get());
    // The source lets go of its members before the copy is read, so the values below hold only if
    // the copy owns its own.
    record.FreeMembers();
    record.varListA.reset();
    EXPECT_EQ(*copy.strings, (std::vector<std::string>{"alpha", "be"}));
    EXPECT_EQ(*copy.varListA, (CWordArray{7, 8, 9}));
    EXPECT_EQ(*copy.list, (std::vector<int>{7, 9}));
    EXPECT_EQ(copy.attrA, 4);
}

TEST(StorageRoutines, ArraysStringsAndPoolsRoundTrip) {
    BinaryWriter out;
    WriteIntArray(0, nullptr, out);
    const int32_t ints[] = {4, -5};
    WriteIntArray(2, ints, out);
    WriteStringArray(nullptr, out);
    const CWordArray words{7, 8, 9};
    WriteWordArray(&words, out);
    WriteCString(std::string(36, 'n'), out);
    CStringPool pool(16);
    pool.Add("short");
    pool.Add(std::string(40, 'x'));  // larger than a block: a block of its own
    WriteStringPool(pool, out);

    BinaryReader in(out.bytes());
    // 99 is a marker: reading the absent array must leave count untouched and only clear present.
    int count = 99;
    std::vector<int32_t> data;
    bool present = false;
    ASSERT_TRUE(ReadIntArray(count, data, present, in));
    EXPECT_EQ(count, 99);
    EXPECT_FALSE(present);
    ASSERT_TRUE(ReadIntArray(count, data, present, in));
    EXPECT_EQ(data, (std::vector<int32_t>{4, -5}));
    // Starts non-null, so the check shows that reading an absent array resets the pointer.
    std::unique_ptr<std::vector<std::string>> strings = std::make_unique<std::vector<std::string>>();
    ASSERT_TRUE(ReadStringArray(strings, in));
    EXPECT_FALSE(strings);
    std::unique_ptr<CWordArray> back;
    ASSERT_TRUE(ReadWordArray(back, in));
    EXPECT_EQ(back->at(0), 7);
    std::string text;
    ASSERT_TRUE(ReadCString(text, in));
    EXPECT_EQ(text, std::string(36, 'n'));
    CStringPool read(16);
    EXPECT_EQ(ReadStringPool(read, in), 2);
    EXPECT_EQ(std::string(read.GetAt(1)), std::string(40, 'x'));
    // Nothing is left over, so together the reads consumed exactly what was written.
    EXPECT_EQ(in.Left(), 0u);

    BinaryWriter huge;
    // The count claims 2^31 - 1 elements, about 8 GB at 4 bytes each, with no data behind it.
    huge.Int(0x7FFFFFFF);
    BinaryReader short_(huge.bytes());
    EXPECT_FALSE(ReadIntArray(count, data, present, short_));  // a count beyond the bytes left
}

}  // namespace
}  // namespace korva::gui
