// The pass over the cases read in ranges on several threads gives what one pass gives: the
// same rows in case order, flags, missing counts, bad fields and first faulty cases, whether
// cases are dropped in the first range, the last or none, and whatever the ranges' number.
// The columns' ranges taken while reading scale the rows to the positions a scaling that finds
// them itself gives.
#include "gui/shared/case_values_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gui/shared/drawing/positions.h"

namespace korva::gui {
namespace {

// Lines of three fields of 3 columns: a value, a missing-data code (999 in the second field),
// a bad field ("x") or a short line, where the case's number says.
std::string Lines(size_t cases, size_t codesFrom, size_t faultsFrom) {
    std::string text;
    for (size_t c = 0; c < cases; ++c) {
        std::string line = std::to_string(100 + c % 900) + (c >= codesFrom && c % 7 == 3 ? "999" : "123") + "456";
        if (c >= faultsFrom && c % 11 == 5) line[7] = 'x';
        if (c >= faultsFrom && c % 13 == 6) line.resize(4);
        text += line + "\n";
    }
    return text;
}

// unnumbered: the second field's variable is numbered 0 (it has no field: always missing).
CaseValuesPass PassOver(const FileLines& lines, bool casewise, int threads, bool unnumbered = false) {
    CaseValuesPass pass;
    pass.lines = &lines;
    pass.recordLength = 9;
    pass.slots = 4;
    pass.width = 3;
    pass.casewise = casewise;
    pass.threads = threads;
    pass.casesPerThread = 5;
    const CaseText text(lines, 1, 9);
    // Slot 1 names the cases and is selected with no field: its column is missing. Slot 3 is
    // not selected, and its code drops no case.
    const struct {
        int location;
        size_t slot;
        std::ptrdiff_t column;
    } fields[] = {{1, 0, 0}, {4, 2, 2}, {7, 3, -1}};
    for (const auto& f : fields) {
        DictVar v;
        v.number = unnumbered && f.slot == 2 ? 0 : 1;  // a field of the data (one numbered below 1 has none)
        v.location = f.location;
        v.width = 3;
        v.md1 = f.slot == 2 ? 999.0f : kNoMd1;
        pass.fields.push_back({text.Plan(v), f.slot, f.column});
    }
    return pass;
}

// A file of Lines(cases, codesFrom, faultsFrom).
struct GeneratedFile {
    const char* label;
    size_t cases, codesFrom, faultsFrom;
};

TEST(ReadCaseValues, RangesOnSeveralThreadsReadWhatOnePassReads) {
    const GeneratedFile files[] = {
        {"DroppedInEveryRange", 97, 0, 0},
        {"DroppedInTheLastRangesOnly", 97, 60, 80},
        {"NoneDropped", 40, 1000, 1000},
        {"FewerCasesThanARangeTakes", 4, 0, 0},
    };
    for (const auto& f : files) {
        const FileLines lines(Lines(f.cases, f.codesFrom, f.faultsFrom));
        for (const bool casewise : {true, false}) {
            std::vector<float> single;
            single.reserve(f.cases * 3);
            std::vector<uint8_t> singleFlags(f.cases);
            const CaseValuesTally one = ReadCaseValues(PassOver(lines, casewise, 1), f.cases, single, singleFlags.data());
            ASSERT_EQ(single.size(), one.kept * 3);
            for (const int threads : {2, 3, 4, 8}) {
                SCOPED_TRACE(std::string(f.label) + (casewise ? " casewise" : " pairwise") + " threads " +
                             std::to_string(threads));
                std::vector<float> matrix;
                matrix.reserve(f.cases * 3);
                std::vector<uint8_t> flags(f.cases);
                const CaseValuesTally t = ReadCaseValues(PassOver(lines, casewise, threads), f.cases, matrix, flags.data());
                EXPECT_EQ(matrix, single);
                EXPECT_EQ(flags, singleFlags);
                EXPECT_EQ(t.kept, one.kept);
                EXPECT_EQ(t.missing, one.missing);
                EXPECT_EQ(t.badFields, one.badFields);
                for (const auto& [got, want] : {std::pair{&t.bad, &one.bad}, std::pair{&t.cut, &one.cut},
                                                std::pair{&t.past, &one.past}}) {
                    EXPECT_EQ(got->count, want->count);
                    EXPECT_EQ(got->first, want->first);
                }
            }
        }
    }
    // The one pass itself, on the first cases of the first file: rows, flags and tallies as the
    // lines say.
    const FileLines lines(Lines(7, 0, 0));
    std::vector<float> matrix;
    matrix.reserve(21);
    std::vector<uint8_t> flags(7);
    const CaseValuesTally t = ReadCaseValues(PassOver(lines, true, 4), 7, matrix, flags.data());
    // Case 4 meets the code 999 and is dropped; case 6 has a bad third field, which is not
    // selected; case 7's short line cuts its selected second field and ends before its third.
    constexpr float m = -2e36f;
    EXPECT_EQ(matrix, (std::vector<float>{100, m, 123, 101, m, 123, 102, m, 123, 104, m, 123, 105, m, 123}));
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 0}));
    EXPECT_EQ(t.missing, (std::vector<int64_t>{0, 0, 2, 2}));
    EXPECT_EQ(t.badFields, 3);
    EXPECT_EQ(t.bad.count, 1);
    EXPECT_EQ(t.bad.first, 6u);
    EXPECT_EQ(t.cut.count, 1);
    EXPECT_EQ(t.cut.first, 7u);
    EXPECT_EQ(t.past.count, 1);
    EXPECT_EQ(t.past.first, 7u);
}

TEST(ReadCaseValues, TheRangesTakenWhileReadingScaleAsTheRowsOwnRanges) {
    const GeneratedFile files[] = {
        {"MissingValuesAndBadFields", 97, 0, 0},
        {"NoneMissing", 40, 1000, 1000},
        {"OneCase", 1, 1000, 1000},
        {"OneCaseMissing", 4, 0, 0},  // case 4 meets the code 999
        {"FewerCasesThanThreads", 3, 0, 0},
    };
    for (const auto& f : files) {
        const FileLines lines(Lines(f.cases, f.codesFrom, f.faultsFrom));
        for (const bool unnumbered : {false, true})
            for (const bool casewise : {true, false})
                for (const int threads : {1, 4}) {
                    SCOPED_TRACE(std::string(f.label) + (unnumbered ? " numbered 0" : "") +
                                 (casewise ? " casewise" : " pairwise") + " threads " + std::to_string(threads));
                    CaseValuesPass pass = PassOver(lines, casewise, threads, unnumbered);
                    pass.casesPerThread = 1;
                    std::vector<float> matrix;
                    matrix.reserve(f.cases * 3);
                    std::vector<uint8_t> flags(f.cases);
                    const CaseValuesTally t = ReadCaseValues(pass, f.cases, matrix, flags.data());
                    const int n = static_cast<int>(t.kept);
                    // Each column's ranges over the rows kept, found anew.
                    ASSERT_EQ(t.ranges.Width(), 3u);
                    for (size_t j = 0; j < 3; ++j) {
                        float lo = 1e36f, hi = -1e36f;
                        int64_t count = 0;
                        for (size_t c = 0; c < t.kept; ++c)
                            if (const float x = matrix[c * 3 + j]; std::fabs(x) < 1e36f)
                                lo = std::min(lo, x), hi = std::max(hi, x), ++count;
                        EXPECT_EQ(t.ranges.Lowest(j), lo) << j;
                        EXPECT_EQ(t.ranges.Highest(j), hi) << j;
                        EXPECT_EQ(t.ranges.Count(j), count) << j;
                    }
                    if (n == 0) continue;
                    for (const int treatment : {0, 3}) {
                        std::vector<std::vector<int16_t>> found(3, std::vector<int16_t>(t.kept)), taken = found;
                        std::vector<int16_t*> foundColumns, takenColumns;
                        for (size_t j = 0; j < 3; ++j) {
                            foundColumns.push_back(found[j].data());
                            takenColumns.push_back(taken[j].data());
                        }
                        std::vector<double> foundLow, foundHigh, takenLow, takenHigh;
                        ASSERT_EQ(ScaleColumnsToPositions(3, 10000, n, nullptr, matrix.data(), foundColumns.data(),
                                                          foundLow, foundHigh, treatment),
                                  1);
                        ASSERT_EQ(ScaleColumnsToPositions(3, 10000, n, nullptr, matrix.data(), takenColumns.data(),
                                                          takenLow, takenHigh, treatment, &t.ranges),
                                  1);
                        EXPECT_EQ(taken, found) << treatment;
                        EXPECT_EQ(takenLow, foundLow) << treatment;
                        EXPECT_EQ(takenHigh, foundHigh) << treatment;
                    }
                }
    }
}

// The read reports its progress on the calling thread alone, from 0 of the cases every
// kCasesBetweenReports cases of the first range; false stops every range, and the pass says so
// and keeps no row. Reports that go on read what a pass without them reads.
TEST(ReadCaseValues, TheFirstRangeReportsOnTheCallingThreadAndFalseStopsEveryRange) {
    const size_t cases = 4 * kCasesBetweenReports + 100;
    const FileLines lines(Lines(cases, 0, 0));
    std::vector<float> plain;
    std::vector<uint8_t> plainFlags(cases);
    const CaseValuesTally whole = ReadCaseValues(PassOver(lines, true, 1), cases, plain, plainFlags.data());
    for (const int threads : {1, 4}) {
        for (const int answersTrue : {0, 1, 1000}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + " true " + std::to_string(answersTrue));
            CaseValuesPass pass = PassOver(lines, true, threads);
            pass.casesPerThread = kCasesBetweenReports;
            std::vector<std::pair<long long, long long>> reports;
            bool otherThread = false;
            const std::thread::id caller = std::this_thread::get_id();
            pass.keepGoing = [&](long long done, long long total) {
                otherThread = otherThread || std::this_thread::get_id() != caller;
                reports.emplace_back(done, total);
                return static_cast<int>(reports.size()) <= answersTrue;
            };
            std::vector<float> matrix;
            std::vector<uint8_t> flags(cases);
            const CaseValuesTally t = ReadCaseValues(pass, cases, matrix, flags.data());
            EXPECT_FALSE(otherThread);
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.front(), (std::pair<long long, long long>{0, static_cast<long long>(cases)}));
            const bool stops = answersTrue < static_cast<int>(reports.size());
            EXPECT_EQ(t.stopped, stops);
            if (stops) {
                EXPECT_EQ(static_cast<int>(reports.size()), answersTrue + 1);
                EXPECT_TRUE(matrix.empty());
                EXPECT_EQ(t.kept, 0u);
            } else {
                EXPECT_EQ(matrix, plain);
                EXPECT_EQ(flags, plainFlags);
                EXPECT_EQ(t.kept, whole.kept);
                // One range: a report at every kCasesBetweenReports cases; four: of the first's.
                EXPECT_EQ(reports.size(), threads == 1 ? 5u : 2u);
                EXPECT_EQ(reports.back().first, static_cast<long long>(threads == 1 ? 4 * kCasesBetweenReports
                                                                                      : threads * kCasesBetweenReports));
            }
        }
    }
}

TEST(ReadCaseValues, AMissingCountStopsWhereAFloatCounterStops) {
    EXPECT_EQ(MissingCountAsSummed(0), 0.0f);
    EXPECT_EQ(MissingCountAsSummed(16777215), 16777215.0f);
    EXPECT_EQ(MissingCountAsSummed(16777216), 16777216.0f);
    EXPECT_EQ(MissingCountAsSummed(16777217), 16777216.0f);
    EXPECT_EQ(MissingCountAsSummed(int64_t{1} << 31), 16777216.0f);
    // The counter itself, added to one at a time past that point.
    float counter = 16777215.0f;
    for (int i = 0; i < 3; ++i) counter += 1.0f;
    EXPECT_EQ(counter, MissingCountAsSummed(16777218));
}

}  // namespace
}  // namespace korva::gui
