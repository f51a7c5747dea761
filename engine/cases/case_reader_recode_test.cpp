// Recoding inside the dataset: the compiled program loaded by the open, recode variables in the
// dictionary and the layout (built "Recoded Variable" entries, codes as reals, the case
// reader's links), their values case by case, REJECT, RELEASE and ENDFILE, the end-of-file
// run, a second pass that starts like the first, and missing-data codes of the run mode.
#include <bit>
#include <cstring>

#include "engine/cases/testing/recode_fixture.h"
#include "engine/core/run_mode.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_access.h"

namespace korva {
namespace {

using namespace std::literals;
using testing::descriptor;
using testing::RecodeDatasetFixture;
using testing::t_record;

class CaseReaderRecode : public RecodeDatasetFixture {
protected:
    // V1 in column 1; V2 in columns 2-3 with MD1 99 and MD2 -1; V3 alphabetic in 4-5.
    void small_dataset(const std::vector<std::string>& data = {"110ab", "220cd", "330ef"}) {
        put_dataset(
            {descriptor(1, 3, 1), t_record(1, "ONE", 1, 1),
             t_record(2, "TWO", 2, 2, "", "", "99", "-1"), t_record(3, "THREE", 4, 2, "", "1")},
            data, 5);
    }
    // Every case as 4-byte reals, at most `most` calls; status of the last call OUT.
    std::vector<std::vector<float>> read(int32_t ds, int32_t& status, size_t nv, size_t most = 10) {
        std::vector<std::vector<float>> cases;
        std::string record(static_cast<size_t>(std::max(reclen, 4)), ' ');
        for (size_t i = 0; i < most; ++i) {
            RDCASE(ds, record, status, W);
            if (status != 0) break;
            std::vector<float> values(nv);
            std::memcpy(values.data(), record.data(), 4 * nv);
            cases.push_back(values);
        }
        return cases;
    }
    static std::vector<float> column(const std::vector<std::vector<float>>& cases, size_t v) {
        std::vector<float> out;
        for (const auto& c : cases) out.push_back(c[v]);
        return out;
    }
    bool printed(const std::string& line) const {
        const auto r = printed_messages();
        return std::find(r.begin(), r.end(), as_printed(line)) != r.end();
    }
    bool listed_containing(std::string_view text) const {
        for (const std::string& r : records())
            if (r.find(text) != r.npos) return true;
        return false;
    }
    static std::string name_of(int32_t ds, Workspace& W, int32_t k) {
        FixedText<24> name;
        VARNAM(ds, W, k, name);
        return std::string(name.str());
    }
};

TEST_F(CaseReaderRecode, RecodedVariablesJoinTheDictionaryAndTheCases) {
    small_dataset();
    ASSERT_EQ(compile_recode({" R1=V1*2", " R2=V2+V1"}), 0);
    int32_t recflag = 0;
    const int32_t ds = [&] {
        int32_t d = dataset_suffix("IN"sv), length = 0, nv = 3, badmode = 2;
        std::vector<int16_t> vars = {1, -1, -2};
        OPNDIC(d, "011000"sv, 1, length, nv, vars, 'F', badmode, 0, 0, recflag, W);
        if (d > 0) SETDIC(d, reclen, W);
        return d;
    }();
    ASSERT_GT(ds, 0);
    EXPECT_EQ(recflag, 1);

    // The built entries, as the programs see them and as the listing shows them.
    for (int32_t k : {2, 3}) {
        const std::string id = k == 2 ? "R1" : "R2";
        EXPECT_EQ(name_of(ds, W, k), "Recoded Variable " + id + std::string(5, ' '));
        EXPECT_EQ(VARWID(ds, W, k), 4) << id;
        EXPECT_EQ(VARDEC(ds, W, k), 2) << id;
        EXPECT_EQ(static_cast<char>(VARTYC(ds, W, k)), 'F') << id;
        EXPECT_EQ(VARLOC(ds, W, k), 0) << id;
    }
    EXPECT_TRUE(listed_containing("Recoded Variable R2"));
    // Option 3: the built records go to ISR09 after the records of V1 and V2 (V2 is read for
    // the program).
    EXPECT_EQ(NCARDS(), 4);
    FixedText<80> card;
    GTCRDN(4, card);
    EXPECT_EQ(card.view().sub(1, 5).str(), "R   2");
    EXPECT_EQ(card.view().sub(73, 3).str(), "REC");

    // The recode range: RCVLST is R1, R2, V1, V2; the dictionary variables keep their fields,
    // and every code is a real.
    const Dataset D(W, ds);
    const int32_t first = D.get(RCSLOT);
    EXPECT_EQ(RCLCOM.first_slot, first);
    ASSERT_EQ(RCLCOM.NVAR, 4);
    const int16_t list[] = {-1, -2, 1, 2};
    const int16_t entry[] = {0, 0, static_cast<int16_t>(first + 2),
                             static_cast<int16_t>(first + 3)};
    const int16_t position[] = {2, 3, 1, 0};
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(W.i16(RCLCOM.variables, k), list[k - 1]);
        EXPECT_EQ(W.i16(RCLCOM.slots_a, k), entry[k - 1]) << k;
        EXPECT_EQ(W.i16(RCLCOM.slots_b, k), position[k - 1]) << k;
    }
    const float md1[] = {1.5e9f, 1.5e9f, 1.5e9f, 99.0f};
    const float md2[] = {1.6e9f, 1.6e9f, 1.6e9f, -1.0f};
    for (int32_t k = 1; k <= 4; ++k) {
        EXPECT_EQ(std::bit_cast<float>(D.i32(MD1COL, first + k - 1)), md1[k - 1]) << k;
        EXPECT_EQ(std::bit_cast<float>(D.i32(MD2COL, first + k - 1)), md2[k - 1]) << k;
    }
    EXPECT_EQ(D.i16(LOCCOL, first + 3), 2);

    int32_t status = 0;
    const auto cases = read(ds, status, 3);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(column(cases, 0), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(column(cases, 1), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(column(cases, 2), (std::vector<float>{11, 22, 33}));
    EXPECT_EQ(CLSDS(ds, 1, W), 0);
    EXPECT_EQ(RCLCOM.NVAR, 0);  // the program's blocks went with the dataset
}

TEST_F(CaseReaderRecode, RecordsEndAtAnLfAloneUnlessTheFileHasBinaryFields) {
    // A built recode entry is "F" but has no field in the file: the records stay text. A binary
    // field of the dictionary, requested or not, makes a byte 10 in the records data.
    struct Row {
        const char* label;
        std::vector<std::string> dictionary;
        std::string data;
        int32_t reclen;
        std::vector<float> v1;
    } rows[] = {
        {"text records ended by LF alone",
         {descriptor(1, 1, 1), t_record(1, "ONE", 1, 1)},
         "1\n2\n3\n",
         0,
         {1, 2, 3}},
        {"a binary field that holds a byte 10",
         {descriptor(1, 2, 1), t_record(1, "ONE", 1, 1), t_record(2, "BIN", 2, 4, "", "3")},
         "1ab\n5\r\n2wxyz\r\n",
         5,
         {1, 2}},
    };
    for (const Row& r : rows) {
        SetUp();
        put_crlf("/mem/in.dic", r.dictionary);
        put_bytes("/mem/in.dat", r.data);
        define("DICTIN", "/mem/in.dic", 80);
        define("DATAIN", "/mem/in.dat", r.reclen);
        ASSERT_EQ(compile_recode({" R1=V1*2"}), 0);
        const int32_t ds = open({1, -1}, 'F', 2);
        ASSERT_GT(ds, 0) << r.label;
        int32_t status = 0;
        const auto cases = read(ds, status, 2, 5);
        EXPECT_EQ(status, 1) << r.label;
        EXPECT_EQ(column(cases, 0), r.v1) << r.label;
        EXPECT_EQ(CLSDS(ds, 1, W), 0);
    }
}

TEST_F(CaseReaderRecode, BuiltRecordsStayOutOfIsr09UnlessAsked) {
    small_dataset();
    ASSERT_EQ(compile_recode({" R1=V1*2"}), 0);
    ASSERT_GT(open({1, -1}, 'F', 2, 0, 0, 0, "010000"), 0);
    EXPECT_EQ(NCARDS(), 1);  // V1's record only
}

TEST_F(CaseReaderRecode, AllVariablesRequested) {
    // RCVLST is R1, V1: three dictionary variables and two recode entries fill five entries.
    struct Row {
        int32_t nv;
        bool opens;
    } rows[] = {{-5, true}, {-4, false}};
    for (const Row& r : rows) {
        SetUp();
        small_dataset();
        ASSERT_EQ(compile_recode({" R1=V1*2"}), 0);
        int32_t ds = dataset_suffix("IN"sv), length = 0, nv = r.nv, badmode = 2, recflag = 0;
        std::vector<int16_t> vars(5);
        OPNDIC(ds, "010000"sv, 0, length, nv, vars, 'F', badmode, 0, 0, recflag, W);
        EXPECT_EQ(ds > 0, r.opens) << r.nv;
        EXPECT_EQ(listing_has_message(85), !r.opens) << r.nv;
        if (!r.opens) continue;
        EXPECT_EQ(nv, 3);
        SETDIC(ds, reclen, W);
        int32_t status = 0;
        const auto cases = read(ds, status, 2);
        EXPECT_EQ(column(cases, 1), (std::vector<float>{10, 20, 30}));
        const Dataset D(W, ds);
        EXPECT_EQ(D.get(RCSLOT), 4);
        EXPECT_EQ(W.i16(RCLCOM.slots_a, 2), 5);  // V1's recode entry copies its fields
        EXPECT_EQ(D.i16(LOCCOL, 5), 1);
        EXPECT_EQ(W.i16(RCLCOM.slots_b, 1), 0);  // R1 is not requested
    }
}

TEST_F(CaseReaderRecode, LoadErrorsOfRecodeVariables) {
    struct Row {
        const char* label;
        std::vector<int16_t> vars;
        int32_t message;
        std::string item;
    } rows[] = {
        {"recode variable twice", {-1, 2, -1}, 82, ""},
        {"program variable twice", {1, 2, 1}, 82, ""},
        {"not defined by the program", {1, -5}, 84, "   R5"},
    };
    for (const Row& r : rows) {
        SetUp();
        small_dataset();
        ASSERT_EQ(compile_recode({" R1=V1*2"}), 0);
        EXPECT_EQ(open(r.vars), -1) << r.label;
        if (r.item.empty()) {
            EXPECT_TRUE(listing_has_message(r.message)) << r.label;
        } else {
            EXPECT_TRUE(printed(format_message(r.message, {std::string_view(r.item)}))) << r.label;
        }
    }
}

TEST_F(CaseReaderRecode, ProgramOutcomesDecideWhatIsDelivered) {
    struct Row {
        const char* label;
        std::vector<std::string> program;
        std::vector<float> r1;  // R1 of the delivered cases (at most 5 calls)
        int32_t status;         // of the last call
        std::string error;      // the line the reader prints, if any
    } rows[] = {
        {"keep", {" R1=V1*2"}, {2, 4, 6}, 1, ""},
        {"reject one case", {" R1=V1*2", " IF V1 EQ 2 THEN REJECT"}, {2, 6}, 1, ""},
        {"reject every case", {" R1=V1*2", " REJECT"}, {}, 1, ""},
        {"jump past the reject",
         {" R1=V1*2", " GOTO 10", " REJECT", "10 CONTINUE"},
         {2, 4, 6},
         1,
         ""},
        {"release the same input case", {" R1=V1*2", " RELEASE"}, {2, 2, 2, 2, 2}, 0, ""},
        {"end the data", {" R1=V1*2", " IF V1 EQ 2 THEN ENDFILE"}, {2}, 1, ""},
        {"error",
         {" R1=V1*2", " IF V1 EQ 3 THEN ERROR"},
         {2, 4},
         2,
         "0*****REXEC ERROR: CASE      3 RECODE STMT    2"},
        // A program that tests the end of the data runs once more after the last case, on the
        // last case's values.
        {"one more case at the end", {" R1=V1*2", " IF EOF THEN R1=V1+90"}, {2, 4, 6, 93}, 1, ""},
        {"reject at the end", {" R1=V1*2", " IF EOF THEN REJECT"}, {2, 4, 6}, 1, ""},
        {"end file at the end", {" R1=V1*2", " IF EOF THEN ENDFILE"}, {2, 4, 6}, 1, ""},
        {"release at the end", {" R1=V1*2", " IF EOF THEN RELEASE"}, {2, 4, 6}, 1, ""},
        // An error in the end-of-file run fails the reading rather than delivering a case.
        {"error at the end",
         {" R1=V1*2", " IF EOF THEN ERROR"},
         {2, 4, 6},
         2,
         "0*****REXEC ERROR: CASE      4 RECODE STMT    2"},
    };
    for (const Row& r : rows) {
        SetUp();
        small_dataset();
        ASSERT_EQ(compile_recode(r.program), 0) << r.label;
        const int32_t ds = open({-1});
        ASSERT_GT(ds, 0) << r.label;
        int32_t status = 0;
        EXPECT_EQ(column(read(ds, status, 1, 5), 0), r.r1) << r.label;
        EXPECT_EQ(status, r.status) << r.label;
        EXPECT_EQ(listed_containing("REXEC"), !r.error.empty()) << r.label;
        if (!r.error.empty()) {
            EXPECT_TRUE(printed(r.error)) << r.label;
        }
        if (r.status == 0) continue;
        // Closed for another pass, which reads from the first case again.
        EXPECT_EQ(Dataset(W, ds).get(STATE), 0) << r.label;
        const std::vector<float> again = column(read(ds, status, 1, 1), 0);
        EXPECT_EQ(again, r.r1.empty() ? std::vector<float>{} : std::vector<float>{2}) << r.label;
    }
}

TEST_F(CaseReaderRecode, ReleasedCaseIsConvertedAgainWithoutReading) {
    small_dataset();
    ASSERT_EQ(compile_recode({" R1=V2-V1", " RELEASE"}), 0);
    const int32_t ds = open({2, -1}, 'C');
    ASSERT_GT(ds, 0);
    std::string record(static_cast<size_t>(reclen), ' ');
    for (int i = 0; i < 3; ++i) {
        int32_t status = -1;
        RDCASE(ds, record, status, W);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(record, "10       900") << i;  // V2 as it stands, R1 9.00 with 2 decimals
        record.assign(record.size(), 'x');
    }
    EXPECT_EQ(Dataset(W, ds).get(NDELIV), 3);
}

TEST_F(CaseReaderRecode, EndOfFileTestOfAnEarlierStepIsNotKept) {
    small_dataset();
    ASSERT_EQ(compile_recode({" R1=V1*2", " IF EOF THEN R1=99"}), 0);
    ASSERT_EQ(compile_recode({" R1=V1*2"}), 0);
    const int32_t ds = open({-1});
    int32_t status = 0;
    EXPECT_EQ(column(read(ds, status, 1), 0), (std::vector<float>{2, 4, 6}));
}

TEST_F(CaseReaderRecode, EndOfFileRunAfterEveryCaseWasPassedOver) {
    small_dataset();
    ASSERT_EQ(compile_recode({" R1=V1*2", " IF EOF THEN ERROR"}), 0);
    const int32_t ds = open({-1}, 'F', 2, 0, filter_block("INCLUDE V1=9"));
    int32_t status = 0;
    EXPECT_TRUE(read(ds, status, 1).empty());
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(printed("0*****REXEC ERROR: CASE      1 RECODE STMT    2"));
}

TEST_F(CaseReaderRecode, NameAndMdcodesShowInTheDictionary) {
    // V2 has 1 decimal here, so its codes are held in tenths.
    put_dataset(
        {descriptor(1, 3, 1), t_record(1, "ONE", 1, 1),
         t_record(2, "TWO", 2, 2, "1", "", "99", "-1"), t_record(3, "THREE", 4, 2, "", "1")},
        {"110ab", "275cd", "330ef"}, 5);
    ASSERT_EQ(compile_recode({" R1=V2*2", " MDCODES V2(7.5,-2),R1(,15)",
                              " NAME V1'FIRST VAR',R1'DOUBLED TWO'"}),
              0);
    const int32_t ds = open({1, 2, -1}, 'C', 2, 0, 0, 1, "011000");
    ASSERT_GT(ds, 0);
    EXPECT_EQ(name_of(ds, W, 1), "FIRST VAR" + std::string(15, ' '));
    EXPECT_EQ(name_of(ds, W, 2), "TWO" + std::string(21, ' '));
    EXPECT_EQ(name_of(ds, W, 3), "DOUBLED TWO" + std::string(13, ' '));
    // Working form of a "C" field: integers in units of the working decimals.
    EXPECT_EQ(VARMD1(ds, W, 2), 75);
    EXPECT_EQ(VARMD2(ds, W, 2), -20);
    EXPECT_EQ(VARMD1(ds, W, 3), kMd1Absent);
    EXPECT_EQ(VARMD2(ds, W, 3), 1500);
    // The records as stored in ISR09 and listed carry the overrides.
    FixedText<80> card;
    GTCARD(ds, W, 1, card);
    EXPECT_EQ(card.view().sub(7, 9).str(), "FIRST VAR");
    GTCARD(ds, W, 2, card);
    EXPECT_EQ(card.view().sub(45, 14).str(), "     75    -20");
    GTCARD(ds, W, 3, card);
    EXPECT_EQ(card.view().sub(7, 11).str(), "DOUBLED TWO");
    EXPECT_EQ(card.view().sub(52, 7).str(), "   1500");
    EXPECT_TRUE(listed_containing("DOUBLED TWO"));
    // The executor reads the codes as reals in the recode range.
    const Dataset D(W, ds);
    int32_t v2 = 0;
    for (int32_t k = 1; k <= RCLCOM.NVAR; ++k)
        if (W.i16(RCLCOM.variables, k) == 2) v2 = D.get(RCSLOT) + k - 1;
    ASSERT_GT(v2, 0);
    EXPECT_EQ(std::bit_cast<float>(D.i32(MD1COL, v2)), 7.5f);
    EXPECT_EQ(std::bit_cast<float>(D.i32(MD2COL, v2)), -2.0f);
}

TEST_F(CaseReaderRecode, SecondPassStartsLikeTheFirst) {
    // The random generators go back to their seeds, a carried counter back to 0.
    struct Row {
        const char* label;
        std::vector<std::string> program;
        std::vector<float> r1;  // R1 of the first pass, when known
    } rows[] = {
        {"random values", {" R1=RAND(7)", " R2=RAND(11,100)"}, {}},
        {"carried counter", {" CARRY(R1)", " R1=R1+1", " R2=R1*V1"}, {1, 2, 3, 4, 5}},
    };
    for (const Row& r : rows) {
        SetUp();
        small_dataset({"110ab", "220cd", "330ef", "440gh", "550ij"});
        ASSERT_EQ(compile_recode(r.program), 0) << r.label;
        const int32_t ds = open({-1, -2});
        ASSERT_GT(ds, 0) << r.label;
        int32_t status = 0;
        const auto first = read(ds, status, 2);
        ASSERT_EQ(first.size(), 5u) << r.label;
        if (!r.r1.empty()) {
            EXPECT_EQ(column(first, 0), r.r1) << r.label;
        }
        for (float v : column(first, 0)) {
            EXPECT_GE(v, 1) << r.label;
            EXPECT_LE(v, 10) << r.label;
        }
        EXPECT_EQ(read(ds, status, 2), first) << r.label;
    }
}

TEST_F(CaseReaderRecode, BadValueOfARecodeInput) {
    // V2 is read for the program only; "ab" cannot be converted.
    struct Row {
        const char* label;
        int32_t mode;
        std::vector<float> r1;
        int32_t status;
    } rows[] = {
        {"SKIP", 2, {10, 30}, 1},
        {"MD1", 3, {10, 99, 30}, 1},
        {"MD2", 4, {10, -1, 30}, 1},
        {"STOP", 1, {10}, 2},
    };
    for (const Row& r : rows) {
        SetUp();
        small_dataset({"110ab", "2abcd", "330ef"});
        ASSERT_EQ(compile_recode({" R1=V2+0"}), 0);
        const int32_t ds = open({-1}, 'F', r.mode);
        int32_t status = 0;
        EXPECT_EQ(column(read(ds, status, 1), 0), r.r1) << r.label;
        EXPECT_EQ(status, r.status) << r.label;
        EXPECT_EQ(printed(format_message(134, {"   V2", 2})), r.mode == 1) << r.label;
    }
}

TEST_F(CaseReaderRecode, RunModeCodesKeepTheirValue) {
    // V1: 5 columns with 2 decimals, MD1 9.99 and MD2 -1.00; the second case is bad.
    struct Row {
        const char* label;
        char conv;
        int32_t mode;
        std::string field;  // the bad case's working field ("C") or its real ("F")
    } rows[] = {
        {"MD1 into digits", 'C', 3, "  999"},
        {"MD2 into digits", 'C', 4, " -100"},
        {"MD1 as a real", 'F', 3, "9.99"},
    };
    for (const Row& r : rows) {
        SetUp();
        put_dataset({descriptor(1, 1, 1), t_record(1, "AMOUNT", 1, 5, "2", "", "999", "-100")},
                    {"00150", "1x.00"}, 5);
        SETMOD(-1);
        const int32_t ds = open({1}, r.conv, r.mode);
        ASSERT_GT(ds, 0) << r.label;
        std::string record(static_cast<size_t>(reclen), ' ');
        int32_t status = 0;
        RDCASE(ds, record, status, W);
        RDCASE(ds, record, status, W);
        EXPECT_EQ(status, 0) << r.label;
        if (r.conv == 'C') {
            EXPECT_EQ(record, r.field) << r.label;
        } else {
            EXPECT_FLOAT_EQ(load_f32(record.data()), std::stof(r.field)) << r.label;
        }
        SETMOD(0);
    }
}

}  // namespace
}  // namespace korva
