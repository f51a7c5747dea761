// The reader's pass over the cases, in ranges on several threads; see case_values_pass.h.
#include "gui/shared/case_values_pass.h"

#include <algorithm>
#include <atomic>

#include "gui/shared/case_ranges.h"

namespace korva::gui {

namespace {

// Where a float counter that adds 1 at a time stops: 2^24 + 1 rounds back to 2^24.
constexpr int64_t kLargestSummedCount = int64_t{1} << 24;

// Cases [begin, end) read into consecutive rows from rows on, a dropped case's row given to the
// next case; the range's tally.
// The first range reports for all of them (ranges in all); every range stops once stop is set.
CaseValuesTally ReadRange(const CaseValuesPass& pass, size_t begin, size_t end, float* rows, uint8_t* flags,
                          bool reports, size_t ranges, size_t cases, std::atomic<bool>& stop) {
    CaseValuesTally tally;
    tally.missing.assign(pass.slots, 0);
    tally.ranges = ColumnRanges(pass.width);
    tally.wholes = ColumnWholeNumbers(pass.windows);
    CaseText caseText(*pass.lines, pass.recordsPerCase, pass.recordLength);
    const auto filled = static_cast<size_t>(
        std::count_if(pass.fields.begin(), pass.fields.end(), [](const ValueField& v) { return v.column >= 0; }));
    float* row = rows;
    // Where every field fills a column and is plain, a case of a full line whose fields all
    // hold integers is read without the steps a missing value or a fault takes, and its whole
    // numbers are marked from its integers.
    std::vector<PlainField> plain;
    std::vector<int64_t> zeroPlaces;
    for (const ValueField& v : pass.fields)
        if (v.column >= 0 && IsPlain(v.plan)) {
            plain.push_back(PlainFieldOf(v.plan, static_cast<size_t>(v.column)));
            zeroPlaces.push_back(tally.wholes.Width() > 0 ? tally.wholes.ZeroPlace(static_cast<size_t>(v.column)) : -1);
        }
    const bool allPlain = !plain.empty() && plain.size() == pass.fields.size() && filled == pass.width;
    std::vector<int32_t> numbers(plain.size());
    int64_t plainRows = 0;
    const bool checks = static_cast<bool>(pass.keepGoing);
    size_t nextCheck = begin;
    for (size_t c = begin; c < end; ++c) {
        if (checks && c == nextCheck) {
            nextCheck += kCasesBetweenReports;
            if (reports && !pass.keepGoing(static_cast<long long>(std::min((c - begin) * ranges, cases)),
                                           static_cast<long long>(cases)))
                stop = true;
            if (stop) {
                tally.stopped = true;
                return tally;
            }
        }
        caseText.Get(c);
        if (allPlain && caseText.PlainNumbers(plain, row, numbers.data())) {
            for (size_t i = 0; i < plain.size(); ++i)
                if (zeroPlaces[i] >= 0) tally.wholes.MarkAt(zeroPlaces[i] + numbers[i]);
            ++plainRows;
            flags[c] = 1;
            tally.ranges.Take(row);
            row += pass.width;
            ++tally.kept;
            continue;
        }
        // A selected slot that no field fills (a variable that names or marks cases) is missing.
        if (filled < pass.width) std::fill_n(row, pass.width, -2e36f);
        bool missing = false;
        for (const ValueField& v : pass.fields) {
            const FieldValue fv = caseText.Number(v.plan);
            if (fv.state != FieldState::Value) {
                if (fv.state == FieldState::Bad || fv.state == FieldState::Cut || fv.state == FieldState::Past) {
                    ++tally.badFields;
                    (fv.state == FieldState::Bad ? tally.bad : fv.state == FieldState::Cut ? tally.cut : tally.past).Add(c);
                }
                ++tally.missing[v.slot];
                if (v.column >= 0) missing = true;
            }
            if (v.column >= 0) row[v.column] = static_cast<float>(fv.value);
        }
        const bool keep = !(missing && pass.casewise);
        flags[c] = keep ? 1 : 0;
        if (!keep) continue;
        tally.ranges.Take(row);
        tally.wholes.Take(row, 1);
        row += pass.width;
        ++tally.kept;
    }
    tally.wholes.CountMarkedRows(plainRows);
    return tally;
}

}  // namespace

float MissingCountAsSummed(int64_t count) { return static_cast<float>(std::min(count, kLargestSummedCount)); }

CaseValuesTally ReadCaseValues(const CaseValuesPass& pass, size_t cases, std::vector<float>& matrix, uint8_t* flags) {
    const std::vector<size_t> begins = SplitCases(cases, pass.threads, pass.casesPerThread);
    const size_t ranges = begins.size() - 1;
    matrix.resize(cases * pass.width);
    std::vector<CaseValuesTally> tallies(ranges);
    std::atomic<bool> stop = false;
    RunRanges(begins, [&](size_t r, size_t begin, size_t end) {
        tallies[r] = ReadRange(pass, begin, end, matrix.data() + begin * pass.width, flags, r == 0, ranges, cases, stop);
    });
    if (stop) {
        CaseValuesTally stopped;
        stopped.stopped = true;
        matrix.clear();
        return stopped;
    }

    // The ranges' rows moved up behind those kept before them, their tallies joined in order.
    CaseValuesTally total = std::move(tallies.front());
    for (size_t r = 1; r < ranges; ++r) {
        const CaseValuesTally& t = tallies[r];
        const auto from = matrix.begin() + static_cast<std::ptrdiff_t>(begins[r] * pass.width);
        if (total.kept != begins[r])
            std::copy(from, from + static_cast<std::ptrdiff_t>(t.kept * pass.width),
                      matrix.begin() + static_cast<std::ptrdiff_t>(total.kept * pass.width));
        total.kept += t.kept;
        total.bad.Join(t.bad);
        total.cut.Join(t.cut);
        total.past.Join(t.past);
        total.badFields += t.badFields;
        total.ranges.Join(t.ranges);
        total.wholes.Join(t.wholes);
        for (size_t k = 0; k < total.missing.size(); ++k) total.missing[k] += t.missing[k];
    }
    matrix.resize(total.kept * pass.width);
    return total;
}

}  // namespace korva::gui
