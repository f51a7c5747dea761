// The case reader's planned field reading against the field converter itself: random layouts
// (fields at the start and end of the case, across records, 1 to 9 columns, 0 to 9 decimals,
// cases shorter than a window) and random field texts (blanks, signs, points, exponents,
// junk). A case is delivered when every field converts, with the converter's bytes.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/workspace.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/files/field_conversion.h"

namespace korva {
namespace {

using testing::DatasetFixture;
using testing::descriptor;
using testing::kSurveyData;
using testing::kSurveyDictionary;
using testing::t_record;

struct Field {
    int location, width, decimals;
};

class CasePlanReading : public DatasetFixture {
protected:
    // The values of the cases RDCASE delivers (at most `most`, each its first nvars reals).
    std::vector<std::string> delivered_cases(int32_t ds, size_t most, int nvars) {
        std::vector<std::string> got;
        std::string record(static_cast<size_t>(reclen), ' ');  // the working layout's length
        for (int32_t status = 0; got.size() <= most;) {
            RDCASE(ds, record, status, W);
            if (status != 0) break;
            got.push_back(record.substr(0, 4 * static_cast<size_t>(nvars)));
        }
        return got;
    }
};

// What the converter gives, case by case; a case with a field it refuses is skipped.
std::vector<std::string> converted_cases(const std::vector<std::string>& cases,
                                         const std::vector<Field>& fields) {
    std::vector<std::string> expected;
    for (const std::string& text : cases) {
        const std::string buffer = text + "**";
        std::string values(4 * fields.size(), '\0');
        bool good = true;
        for (size_t v = 0; v < fields.size(); ++v) {
            const Field& f = fields[v];
            int32_t status = 0;
            CNVFLD(TextView(buffer.data(), static_cast<int>(buffer.size())), f.location, f.width,
                   f.decimals, 'C', TextRef(values.data(), static_cast<int>(values.size())),
                   4 * static_cast<int>(v) + 1, 4, 0, 'F', TextView(), status);
            good = good && status == 0;
        }
        if (good) expected.push_back(values);
    }
    return expected;
}

std::string field_text(std::mt19937& rng, int width) {
    static const char* const kPieces[] = {"",   " ", "-",  "+", "7", "0", "12", "905", "3.",
                                          ".5", "E", "1E", "x", "9", "-", "  ", "99",  "4"};
    std::string s;
    const int pieces = static_cast<int>(rng() % 4);
    for (int i = 0; i < pieces; ++i) s += kPieces[rng() % std::size(kPieces)];
    // Mostly digits right-justified, as survey data is.
    if (rng() % 3 != 0) s = std::to_string(rng() % 1000000000u);
    if (static_cast<int>(s.size()) > width) s = s.substr(s.size() - static_cast<size_t>(width));
    return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

TEST_F(CasePlanReading, DeliversWhatTheFieldConverterReads) {
    std::mt19937 rng(5417);
    for (int trial = 0; trial < 60; ++trial) {
        reset();
        const int line_length = std::vector<int>{3, 6, 7, 12, 40, 80}[rng() % 6];
        const int nrecs = 1 + static_cast<int>(rng() % 2);
        const int case_length = line_length * nrecs;
        const int nvars = 1 + static_cast<int>(rng() % 12);
        std::vector<std::string> dictionary = {descriptor(1, nvars, nrecs)};
        std::vector<Field> fields;
        for (int v = 1; v <= nvars; ++v) {
            const int width = 1 + static_cast<int>(rng() % std::min(9, case_length));
            const int location = 1 + static_cast<int>(rng() % (case_length - width + 1));
            const int decimals = static_cast<int>(rng() % static_cast<unsigned>(width + 1));
            fields.push_back({location, width, decimals});
            dictionary.push_back(
                t_record(v, "V" + std::to_string(v), location, width, std::to_string(decimals)));
        }
        std::vector<std::string> lines;
        std::vector<std::string> cases;
        for (int n = 0; n < 25; ++n) {
            std::string text(static_cast<size_t>(case_length), ' ');
            for (const Field& f : fields)
                text.replace(static_cast<size_t>(f.location - 1), static_cast<size_t>(f.width),
                             field_text(rng, f.width));
            cases.push_back(text);
            for (int r = 0; r < nrecs; ++r)
                lines.push_back(text.substr(static_cast<size_t>(r * line_length),
                                            static_cast<size_t>(line_length)));
        }
        put_dataset(dictionary, lines, line_length);
        std::vector<int16_t> vars;
        for (int v = 1; v <= nvars; ++v) vars.push_back(static_cast<int16_t>(v));
        const int32_t ds = open(vars);
        ASSERT_GT(ds, 0) << "trial " << trial << "\n"
                         << ::testing::PrintToString(printed_lines())
                         << ::testing::PrintToString(dictionary);

        const std::vector<std::string> expected = converted_cases(cases, fields);
        const std::vector<std::string> got = delivered_cases(ds, cases.size(), nvars);
        ASSERT_EQ(got.size(), expected.size()) << "trial " << trial;
        for (size_t c = 0; c < got.size(); ++c)
            EXPECT_EQ(got[c], expected[c]) << "trial " << trial << " delivered case " << c + 1;
        CLSDS(ds, 1, W);
    }
}

// A field of one column is read from its byte alone: each character there, with and without
// an implied decimal, in a line of one column and at the start and end of a longer one,
// delivers what the converter makes of it (a case with anything but a digit is passed over).
TEST_F(CasePlanReading, OneColumnFieldsReadAsTheConverterReadsThem) {
    const std::string characters = "0123456789 -+.xE*";
    for (const int line_length : {1, 9}) {
        for (const int decimals : {0, 1}) {
            reset();
            std::vector<Field> fields = {{1, 1, decimals}};
            if (line_length > 1) fields.push_back({line_length, 1, decimals});
            const int nvars = static_cast<int>(fields.size());
            std::vector<std::string> dictionary = {descriptor(1, nvars, 1)};
            for (int v = 1; v <= nvars; ++v)
                dictionary.push_back(t_record(v, "V" + std::to_string(v), fields[v - 1].location,
                                              1, std::to_string(decimals)));
            std::vector<std::string> cases;
            for (const char c : characters) {
                std::string text(static_cast<size_t>(line_length), '5');
                text.front() = c;
                cases.push_back(text);
                text.front() = '7';
                text.back() = c;
                cases.push_back(text);
            }
            put_dataset(dictionary, cases, line_length);
            std::vector<int16_t> vars;
            for (int v = 1; v <= nvars; ++v) vars.push_back(static_cast<int16_t>(v));
            const int32_t ds = open(vars);
            ASSERT_GT(ds, 0);
            const std::vector<std::string> expected = converted_cases(cases, fields);
            EXPECT_EQ(expected.size(), 2 * 10u) << "digits only";
            EXPECT_EQ(delivered_cases(ds, cases.size(), nvars), expected)
                << "line of " << line_length << ", decimals " << decimals;
            CLSDS(ds, 1, W);
        }
    }
}

// The plan only speeds the reading up: with room for the case buffer alone the same values
// come back.
TEST_F(CasePlanReading, WithoutRoomForThePlanTheCasesReadAlike) {
    put_dataset(kSurveyDictionary, kSurveyData);
    const std::vector<int16_t> vars = {1, 2, 3, 4, 5, 6};
    int32_t ds = open(vars);
    ASSERT_GT(ds, 0);
    int32_t status = 0;
    std::string record(static_cast<size_t>(reclen), ' ');
    RDCASE(ds, record, status, W);
    EXPECT_NE(Dataset(W, ds).get(PLANIX), 0);
    CLSDS(ds, 0, W);
    const auto planned = read_all(ds, status, 6);
    ASSERT_EQ(status, 1);
    CLSDS(ds, 1, W);

    reset();
    put_dataset(kSurveyDictionary, kSurveyData);
    ds = open(vars);
    ASSERT_GT(ds, 0);
    // Take every free block, then give back of the largest just room for the case buffer
    // (the case's 80-column records and two guards in words, then a word per record for its
    // line's length, in blocks of 8 bytes), not for the plan.
    const int32_t nrecs = Dataset(W, ds).get(NRECS);
    const int32_t buffer_bytes = (((nrecs * 80 + 2 + 3) / 4 + nrecs) * 4 + 7) / 8 * 8;
    int32_t largest = 0;
    const int32_t first = WSGET(largest, 2);
    ASSERT_GT(first, 0);
    for (int32_t n = 0; WSGET(n, 2) != 0; n = 0) {
    }
    WSFREE(first);
    int32_t rest = largest - buffer_bytes;
    WSGET(rest, 1);
    RDCASE(ds, record, status, W);
    EXPECT_EQ(Dataset(W, ds).get(PLANIX), 0);
    CLSDS(ds, 0, W);
    const auto unplanned = read_all(ds, status, 6);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(unplanned, planned);
}

}  // namespace
}  // namespace korva
