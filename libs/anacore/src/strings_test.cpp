// Packed names, freeing helpers, bounded copies, header cells and file names: the documented
// layouts, and the cases where a too-small cell or heap block must not be overrun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "anacore32.h"

namespace {

std::string line(const std::vector<char>& buf) { return std::string(buf.data()); }

TEST(Strings, PackedNameSelection) {
    const char src[] = "AB\0\0CDEFGH\0\0";  // three names of 4 bytes: "AB", "CDEF", "GH"
    const int32_t flags[] = {-1, 0, 1};
    char dst[9];
    std::memset(dst, 'x', sizeof dst);
    chcpylst(3, 4, flags, dst, src);
    EXPECT_EQ(std::string(dst, 9), std::string("GH\0\0AB\0\0\0", 9));
}

TEST(Strings, NameCopiesAndFreeing) {
    const char src[] = "ABCDEFGH\0\0\0\0";
    char* out[3] = {nullptr, nullptr, nullptr};
    ASSERT_EQ(transf_names(3, 4, src, out), 0);
    EXPECT_STREQ(out[0], "ABCD");
    EXPECT_STREQ(out[1], "EFGH");
    EXPECT_STREQ(out[2], "");
    for (char*& p : out) {
        void** vp = reinterpret_cast<void**>(&p);
        EXPECT_EQ(FREE_MY0(vp), 0);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(FREE_MY0(vp), 1);
        EXPECT_EQ(free_MY0(vp), 1);
        FREE_MYN(vp);
    }
    char a[5], b[5];
    char* bufs[] = {a, b};
    transf_names0(2, 4, src, bufs);
    EXPECT_STREQ(a, "ABCD");
    EXPECT_STREQ(b, "EFGH");
}

TEST(Strings, BoundedCopies) {
    char dst[8] = "zzzzzzz";
    EXPECT_EQ(MY_STRCPY_N(dst, "abcdef", 3), 0);
    EXPECT_STREQ(dst, "abc");
    EXPECT_EQ(MY_STRCPY_N(dst, "ab", 5), 0);
    EXPECT_STREQ(dst, "ab");
    EXPECT_EQ(MY_STRCPY_N(dst, "abcdef", 0), 0);
    EXPECT_STREQ(dst, "ab");

    EXPECT_EQ(MY_STRCPY_B(nullptr, "x", 0), -1);
    // A block of 10 bytes: the copy is cut at its end, whatever the heap rounds up to; under the
    // address sanitizer any byte beyond the requested 10 would be reported.
    char* block = static_cast<char*>(std::malloc(10));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(MY_STRCPY_B(block, "0123", 0), 0);
    EXPECT_STREQ(block, "0123");
    EXPECT_EQ(MY_STRCPY_B(block, "abcdefghijklmnopqrstuvwxyz", 4), 0);
    EXPECT_EQ(std::string(block, 4), "0123");
    EXPECT_EQ(std::string(block + 4),
              std::string("abcdefghijklmnopqrstuvwxyz").substr(0, std::strlen(block + 4)));
    EXPECT_EQ(MY_STRCPY_B(block, "late", 100000), 0);
    EXPECT_EQ(MY_STRCPY_B(block, "x", -1), -1);
    std::free(block);
}

TEST(Strings, HeaderCells) {
    struct Row {
        const char* label;
        std::string got;
        std::string want;
    };
    std::vector<char> buf(64, 'x');
    std::vector<Row> rows;
    nmformmm(3, 1, 7, "Col", buf.data());
    rows.push_back({"nmformmm", line(buf), "Col1   Col2   Col3   "});
    nmformmm(2, 9, 0x10000 + 12, "Row", buf.data());  // only the low 16 bits of the width count
    rows.push_back({"nmformmm offset", line(buf), " Row9        Row10      "});
    nmform(2, 10, "Case", buf.data());
    rows.push_back({"nmform", line(buf), " Case1     Case2    "});
    const int32_t values[] = {7, 'B', 123};
    nmformls(3, values, 8, "V", buf.data());
    rows.push_back({"nmformls", line(buf), "V7      V66     V123    "});
    nmform_x(2, 10, "G", 2, 2, 'd', values, buf.data());
    rows.push_back({"nmform_x d", line(buf), "  G  7      G  66   "});
    nmform_x(2, 6, "G", 1, 1, 'c', values + 1, buf.data());
    rows.push_back({"nmform_x c", line(buf), " G B   G {  "});
    nmform_x(2, 6, "G", 1, 1, 'x', values, buf.data());
    rows.push_back({"nmform_x none", line(buf), " G     G    "});
    nmform(0, 10, "Case", buf.data());
    rows.push_back({"no cells", line(buf), ""});
    for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.label;
}

TEST(Strings, HeaderCellsTooNarrowStayInsideTheLine) {
    // Name and number need 6 characters in cells of 4: every cell is cut, and nothing is written
    // beyond the 3 cells and the terminator.
    std::vector<char> buf(13 + 8, '#');
    nmformmm(3, 100, 4, "Col", buf.data());
    EXPECT_EQ(std::string(buf.data()), "Col1Col1Col1");
    EXPECT_EQ(std::string(buf.data() + 13, 8), std::string(8, '#'));
    nmform(3, 4, "Case", buf.data());
    EXPECT_EQ(std::string(buf.data()), "CaseCaseCase");
    EXPECT_EQ(buf[13], '#');
}

// Numbered cells counted on from the first across the steps that lengthen their number, and
// from a negative first through zero, each checked against the number written on its own: in
// cells wide enough, and in cells that cut the number.
TEST(Strings, NumberedCellsCountAcrossEveryNewDigit) {
    struct Row {
        int32_t first;
        int32_t count;
        int32_t w;
    };
    for (const Row& r : {Row{1, 1200, 12}, Row{95, 20, 9}, Row{99990, 20, 12}, Row{-3, 8, 7},
                         Row{2147483640, 8, 16}, Row{998, 5, 6}, Row{0, 12, 3}}) {
        const size_t w = static_cast<size_t>(r.w);
        std::string want(static_cast<size_t>(r.count) * w, ' ');
        const std::string name = "Col";
        const int32_t offset = std::max(0, (r.w - 3) / 2 - 3);
        for (int32_t i = 0; i < r.count; ++i) {
            const std::string text = name + std::to_string(static_cast<int64_t>(r.first) + i);
            want.replace(static_cast<size_t>(i) * w + static_cast<size_t>(offset), std::min(text.size(), w - static_cast<size_t>(offset)), text.substr(0, w - static_cast<size_t>(offset)));
        }
        std::vector<char> buf(want.size() + 8, '#');
        nmformmm(r.count, r.first, r.w, name.c_str(), buf.data());
        EXPECT_EQ(std::string(buf.data()), want) << r.first << " " << r.count << " " << r.w;
        EXPECT_EQ(buf[want.size() + 1], '#');
    }
    // nmform numbers from 1 with the name centred.
    std::vector<char> buf(12 * 1001 + 1);
    nmform(1001, 12, "Case", buf.data());
    EXPECT_EQ(std::string(buf.data() + 12 * 999, 24), "  Case1000    Case1001  ");
    // Numbers too long for the offset give up leading blanks, not digits: a million cases
    // end with Case1000000, and a name that fills the cell is cut only at its end.
    std::vector<char> million(12 * 1000000 + 1);
    nmform(1000000, 12, "Case", million.data());
    EXPECT_EQ(std::string(million.data() + 12 * 99998, 36), "  Case99999   Case100000  Case100001");
    EXPECT_EQ(std::string(million.data() + 12 * 999999), " Case1000000");
    const int32_t numbers[] = {7, 123456789};
    std::vector<char> listed(2 * 12 + 1);
    nmformls(2, numbers, 12, "Obj", listed.data());
    EXPECT_EQ(std::string(listed.data()), " Obj7       Obj123456789");
    std::vector<char> narrow(2 * 6 + 1);
    nmformmm(2, 99999, 6, "Row", narrow.data());
    EXPECT_EQ(std::string(narrow.data()), "Row999Row100");
}

TEST(Strings, Extensions) {
    struct Row {
        const char* path;
        const char* ext;
        const char* want;
    };
    for (const Row& r : {Row{"data.dic", "dat", "data.dat"}, Row{"data", "dat", "data.dat"},
                         Row{"data.dic", "text", "data.tex"}, Row{"a.b.c", "x", "a.b.x"},
                         Row{"C:\\my.dir\\file", "dat", "C:\\my.dat"}}) {
        char path[64];
        std::strcpy(path, r.path);
        EXPECT_EQ(new_ext(path, r.ext), 0);
        EXPECT_STREQ(path, r.want) << r.path;
    }
    EXPECT_EQ(has_ext("a.dat", "da"), 1);
    EXPECT_EQ(has_ext("a.dat", "mat"), -1);
    EXPECT_EQ(has_ext("a", "dat"), 0);
}

TEST(Strings, RenameToOtherExtension) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("anacore_copy_ext_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::string from = (dir / "survey.dic").string();
    const std::string to = (dir / "survey.bak").string();
    std::ofstream(from) << "new";
    EXPECT_EQ(copy_ext(from.c_str(), "bak"), 0);  // no old target: not a failure
    EXPECT_FALSE(std::filesystem::exists(from));
    std::ofstream(from) << "newer";
    EXPECT_EQ(copy_ext(from.c_str(), "bak"), 0);  // the old target is replaced
    std::ifstream in(to);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "newer");
    EXPECT_EQ(copy_ext((dir / "absent.dic").string().c_str(), "bak"), -4);
    std::filesystem::remove_all(dir);
}

TEST(Strings, ShortDisplayName) {
    char out[128];
    const std::string exact(65, 'a');
    EXPECT_EQ(Short_Name(out, exact.c_str()), 1);
    EXPECT_EQ(std::string(out), exact);

    std::strcpy(out, "kept");
    const std::string one_sep = "C:\\" + std::string(63, 'b');
    ASSERT_EQ(one_sep.size(), 66u);
    EXPECT_EQ(Short_Name(out, one_sep.c_str()), 0);
    EXPECT_STREQ(out, "kept");

    const std::string long_path =
        "C:\\Data\\" + std::string(40, 'x') + "\\" + std::string(20, 'y') + "\\survey\\file.dat";
    EXPECT_EQ(Short_Name(out, long_path.c_str()), 1);
    EXPECT_STREQ(out, "C:\\Data\\...\\survey\\file.dat");

    const std::string unix_path = "/home/" + std::string(60, 'u') + "/work/study/cases.dat";
    Short_Name(out, unix_path.c_str());
    EXPECT_EQ(std::string(out), "/home/.../study/cases.dat");
}

}  // namespace
