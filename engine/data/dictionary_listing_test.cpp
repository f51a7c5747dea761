// Dictionary listing: the title and heading at the first record and after each listing page,
// variable lines from images (also of recode variables), lines from unparsed text, code labels.
#include "engine/data/dictionary_listing.h"

#include "engine/data/testing/dictionary_fixture.h"
#include "engine/files/little_endian.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::columns;
using testing::DictionaryFixture;
using testing::t_record;

// Checks the listing by printing records and counting exact lines among those the fixture
// captured. A card is built as text and turned by TRCPRS into the image that DICLST and DICLS2
// read, then the expected line is put together from column and text pairs and compared whole. Both
// sides lose their trailing blanks first, so a difference in any other column makes the count fall
// short.
class DictionaryListing : public DictionaryFixture {
protected:
    static DictRecord image(int number, const std::string& name) {
        DictRecord r(TextView(t_record(number < 0 ? -number : number, name, 12, 3, "1", "", "99")));
        // TRCPRS negates the number of a card with 'R' in column 1, which makes this the image of
        // a recode variable.
        if (number < 0) r.set(1, 'R');
        int32_t status = 0;
        TRCPRS(r, '1', '3', status);
        EXPECT_EQ(status, 0);
        return r;
    }
    int count(const std::string& want) const {
        int n = 0;
        for (std::string r : records()) {
            // The loop variable is a copy, so trimming it leaves the captured records alone.
            r.erase(r.find_last_not_of(' ') + 1);
            n += r == want;
        }
        return n;
    }
    static std::string line(std::initializer_list<std::pair<int, std::string>> pieces) {
        std::string r(135, ' ');
        // Text of the same length replaces the blanks, so later pieces keep their columns.
        for (const auto& [col, text] : pieces)
            r.replace(static_cast<size_t>(col - 1), text.size(), text);
        r.erase(r.find_last_not_of(' ') + 1);
        return r;
    }
};

TEST_F(DictionaryListing, HeadingOnTheFirstRecordAndEveryListingPage) {
    // The title has 70 characters; the ten b's must be dropped, as 60 fit in columns 21-80.
    LSTTTL(0, std::string(60, 'a') + "bbbbbbbbbb");
    EXPECT_EQ(std::string(LSTCOM.title.str()), std::string(20, ' ') + std::string(60, 'a'));
    const std::string heading = formatted(210);
    // The first record starts a page and leaves the counter at 7; the 27th brings it to 59, so the
    // 28th starts the second page and leaves it at 7 again.
    for (int i = 1; i <= 28; ++i) DICLST(image(i, "V"));
    EXPECT_EQ(count(heading), 2);
    EXPECT_EQ(count(" " + std::string(LSTCOM.title.str())), 2);
    EXPECT_EQ(LSTCOM.line_counter, 7);
    // The 0 in column 16 comes from the blank type column of the card.
    EXPECT_EQ(count(line({{2, "T"},
                          {9, "7"},
                          {16, "0"},
                          {21, "V"},
                          {50, "12"},
                          {58, "3"},
                          {65, "1"},
                          {76, "99"}})),
              1);
}

TEST_F(DictionaryListing, RecodeVariableAndExtraColumn) {
    DictRecord r = image(-3, "Recoded Variable R3");
    r.set(64, 'X');
    DICLS2(r);
    EXPECT_EQ(count(formatted(209)), 1);
    EXPECT_EQ(
        count(line({{2, "R"}, {9, "3"}, {21, "Recoded Variable R3"}, {76, "99"}, {103, "X"}})), 1);
}

TEST_F(DictionaryListing, UnparsedRecordAndCodeLabel) {
    LSTTTL(0, "Input"sv);
    // Columns 32-39 read as record 1 column 1 to record 1 column 12. That is a width of 12, above
    // the limit of 9 in TRCPRS, hence a record that is listed from its text.
    const std::string wide = columns({{1, "T"},
                                      {2, "   7"},
                                      {7, "WIDE"},
                                      {32, " 1 1 112"},
                                      {40, "2"},
                                      {41, "3"},
                                      {45, "      5"}});
    DICLSB(wide);
    // Written straight to the unit, carriage control included.
    EXPECT_EQ(count(line({{1, "0"},
                          {2, "T"},
                          {9, "7"},
                          {16, "3"},
                          {21, "WIDE"},
                          {48, " 1 1"},
                          {55, " 112"},
                          {65, "2"},
                          {77, "5"}})),
              1);
    // Title column 21 lands in column 22 because the carriage control comes before the title.
    EXPECT_EQ(count(line({{1, "0"}, {22, "Input"}})), 1);
    DICLST(columns({{1, "C"}, {2, "   7"}, {15, "   12"}, {22, "TWELVE"}}));
    EXPECT_EQ(count(line({{3, "C"}, {23, "   12"}, {30, "TWELVE"}})), 1);
}

}  // namespace
}  // namespace korva
