// Save Data Set's dictionary: the dictionary library's cards of 80 columns, each ended by CR LF
// (the descriptor: type 3, variables 1 to N, one record a case, location and width; a T card a
// series: its number, the first 24 characters of its name, location, width 16, no decimals),
// which the library reads back as the series' fields and values; a name no card can hold is
// refused before either file is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "libs/korvac/application.h"
#include "libs/korvac/data_set.h"
#include "libs/korvac/dictionary.h"

namespace korva::ksv {
namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A card of 80 columns and its line end, each text placed from the column given (from 1).
std::string Card(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string card(80, ' ');
    for (const auto& [column, text] : texts) card.replace(static_cast<size_t>(column - 1), text.size(), text);
    return card + "\r\n";
}

// The fixture's three series under names of 29, 6 and 24 characters.
CKsvDoc* OpenRenamed(testing::KsvSession& s) {
    CKsvDoc* doc = s.OpenFixture();
    if (doc == nullptr || doc->m_pSeries->GetSize() != 3) return nullptr;
    const char* names[] = {"GROSS DOMESTIC PRODUCT GROWTH", "PRICES", "UNEMPLOYMENT RATE ADJUST"};
    for (int i = 0; i < 3; ++i) doc->m_pSeries->GetAt(i)->name = names[i];
    return doc;
}

TEST(KsvSaveDataSet, TheDictionaryIsCardsOfEightyColumnsThatTheLibraryReadsBack) {
    testing::KsvSession s;
    CKsvDoc* doc = OpenRenamed(s);
    ASSERT_NE(doc, nullptr);
    s.responder.answer_file(s.dir.file("saved.dat"));
    ASSERT_TRUE(s.app->Frame().send_command(cmd::kSaveDataSet));
    EXPECT_TRUE(s.responder.box_log().empty()) << ::testing::PrintToString(s.responder.box_log());

    const std::string expected =
        Card({{4, "3"}, {8, "1"}, {12, "3"}, {16, "1"}, {20, "1"}}) +
        Card({{1, "T"}, {5, "1"}, {7, "GROSS DOMESTIC PRODUCT G"}, {35, "1"}, {38, "16"}, {40, "0"}}) +
        Card({{1, "T"}, {5, "2"}, {7, "PRICES"}, {34, "17"}, {38, "16"}, {40, "0"}}) +
        Card({{1, "T"}, {5, "3"}, {7, "UNEMPLOYMENT RATE ADJUST"}, {34, "33"}, {38, "16"}, {40, "0"}});
    EXPECT_EQ(Bytes(s.dir.file("saved.dic")), expected);

    korvac::CAppl appl;
    appl.tempDirectory = s.dir.path();
    korvac::CDataSet data;
    data.SetApplication(&appl);
    ASSERT_EQ(data.Open(s.dir.file("saved.dat")), 1);
    ASSERT_EQ(data.FieldCount(), 3);
    int longest = 0;
    for (int i = 0; i < 3; ++i) longest = std::max(longest, doc->m_pSeries->GetAt(i)->length);
    ASSERT_EQ(data.CaseCount(), longest);
    int blanks = 0;
    for (int c = 0; c < longest; ++c) {
        ASSERT_EQ(data.Seek(c), 1);
        for (int i = 0; i < 3; ++i) {
            const gui::CSeries& series = *doc->m_pSeries->GetAt(i);
            std::string text;
            ASSERT_EQ(data.GetValue(i, text), 1);
            const bool valid = c < series.length && gui::IsValidValue(series.values[static_cast<size_t>(c)]);
            if (valid) {
                EXPECT_EQ(std::strtof(text.c_str(), nullptr), series.values[static_cast<size_t>(c)]) << i << " " << c;
            } else {
                EXPECT_EQ(text, std::string(16, ' ')) << i << " " << c;
                ++blanks;
            }
        }
    }
    EXPECT_GT(blanks, 0) << "the fixture's missing values are blank fields";
    korvac::CDictionary dictionary;
    ASSERT_EQ(dictionary.Open(s.dir.file("saved.dic"), true), 1);
    ASSERT_EQ(dictionary.Count(), 3);
    EXPECT_EQ(dictionary.GetAt(0)->name, "GROSS DOMESTIC PRODUCT G");
    EXPECT_EQ(dictionary.GetAt(2)->name, "UNEMPLOYMENT RATE ADJUST");
}

// A tab or a line end in a name would move every column after it: the save is refused with a
// message naming the dictionary, and a pair saved before stays as it was.
TEST(KsvSaveDataSet, ANameNoCardHoldsIsRefusedAndNeitherFileIsWritten) {
    for (const char* name : {"GDP\tGROWTH", "GDP\r\nGROWTH", "GDP\x01"}) {
        testing::KsvSession s;
        CKsvDoc* doc = OpenRenamed(s);
        ASSERT_NE(doc, nullptr);
        const std::string dataPath = s.dir.write("saved.dat", "old data\r\n");
        const std::string dictPath = s.dir.write("saved.dic", "old dictionary\r\n");
        doc->m_pSeries->GetAt(1)->name = name;
        const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(s.dir.path()), {}); };
        const auto before = entries();
        s.responder.answer_file(dataPath);
        ASSERT_TRUE(s.app->Frame().send_command(cmd::kSaveDataSet));
        ASSERT_EQ(s.responder.box_log().size(), 1u) << ::testing::PrintToString(s.responder.box_log());
        EXPECT_NE(s.responder.box_log()[0].find(dictPath + " is not written: a series name holds a tab, a line end"),
                  std::string::npos)
            << s.responder.box_log()[0];
        EXPECT_EQ(Bytes(dataPath), "old data\r\n");
        EXPECT_EQ(Bytes(dictPath), "old dictionary\r\n");
        EXPECT_EQ(entries(), before) << "no temporary file is left";
    }
}

}  // namespace
}  // namespace korva::ksv
