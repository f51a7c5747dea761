// CONCHECK's case pass: every test evaluated on every case (a test fails when its variable is
// not 0), each failure reported, and the summary of the counts and of the failures per test.
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/concheck/concheck_state.h"

namespace korva::concheck {

namespace {

using program::Printing;

// Failures add up over all tests, so one case can raise that count several times; the number of
// failing cases is kept apart, in ReportState, by CCKRPT.
struct PassTotals {
    int32_t read = 0;
    int32_t failures = 0;
};

void print_summary(const ConcheckState& s, Workspace& W, const PassTotals& n,
                   const ReportState& r) {
    // Asked for before the next statement closes the dataset.
    if (const int32_t passed_over = DSNBAD(s.dataset, W); passed_over != 0)
        program::show(Printing::Paged, msg::kCckFilterBad, {passed_over});
    if (const int32_t bad = CLSDS(s.dataset, 1, W); bad != 0)
        program::show(Printing::Paged, msg::kCckBadDataCases, {bad});
    if (LINLFT() < 10) PAGEJ();
    program::show(Printing::Paged, msg::kCckCasesRead, {n.read});
    program::show(Printing::Paged, msg::kCckFailures, {n.failures});
    program::show(Printing::Paged, msg::kCckFailingCases, {r.failing_cases});
    if (LINLFT() < 7) PAGEJ();
    // Starts true so that the heading precedes the first test; print_test_line then updates the
    // flag, and a full page brings the heading again before the next test.
    bool full = true;
    for (int32_t t = 1; t <= s.test_count; ++t) {
        if (full) {
            SPACE(1);
            program::show(Printing::Paged, msg::kCckTestTableHeading);
            SPACE(1);
        }
        print_test_line(s, W, t, full);
    }
}

void print_separator() {
    // The '0' is the carriage control for double spacing, so the 78 dashes end in column 79.
    std::string line = "0";
    line.append(78, '-');
    bool full = false;
    SKIPCC(line, int32_t(line.size()), full);
}

}  // namespace

void CCKCAS(ConcheckState& s, Workspace& W) {
    const TestTables& t = s.tables;
    for (int32_t i = 1; i <= s.test_count; ++i) W.set_i32(t.failures + i - 1, 0);
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(msg::kCckReportSection), 0, 0);

    // Four bytes for each needed variable: the value at position k starts at byte 4 * (k - 1).
    std::string values(size_t(4 * s.needed_count), '\0');
    PassTotals n;
    ReportState r;
    bool stopped = false;  // MAXE exceeded
    while (!stopped) {
        // Tested before the read, so a limit of 2 reads two cases and stops at the third turn. A
        // negative limit never equals the count and lets the pass run to the end of the data.
        if (n.read == s.case_limit) {
            program::show(Printing::Paged, msg::kCckCaseLimit, {n.read});
            break;
        }
        int32_t status = 0;
        RDCASE(s.dataset, values, status, W);
        if (status > 1) {
            // The reader stopped on bad data: no summary.
            CLSDS(s.dataset, 1, W);
            end_step();
        }
        if (status == 1) {
            program::show(Printing::Paged, msg::kCckEndOfData, {n.read});
            break;
        }
        r.case_number = ++n.read;
        bool failed = false;
        for (int32_t i = 1; i <= s.test_count && !stopped; ++i) {
            // CCKRES has already replaced the variable number by its position in the needed list;
            // position 3, for example, reads bytes 8 to 11.
            const int32_t k = W.i16(t.variable, i);
            if (load_f32(values.data() + 4 * (k - 1)) == 0.0f) continue;
            // Tested before reporting: with a limit of 2, two failures are printed and counted,
            // and the third only sets stopped, which ends both loops.
            if (n.failures == s.max_errors) {
                program::fail(Printing::Paged, msg::kCckTooManyFailures);
                stopped = true;
                break;
            }
            // CCKRPT raises failing_cases, so this heading comes once, before the first failure,
            // and not at all in a run without failures.
            if (r.failing_cases == 0) {
                HBEGIN(2);
                program::show(Printing::Paged, msg::kCckReportHeading);
                HEND();
            }
            CCKRPT(s, W, values, i, r);
            W.set_i32(t.failures + i - 1, W.i32(t.failures + i - 1) + 1);
            ++n.failures;
            failed = true;
        }
        if (failed) print_separator();
    }
    // Must come before print_summary, which closes the dataset.
    const int32_t file_cases = DSNRD(s.dataset, W);
    print_summary(s, W, n, r);
    if (!stopped && n.read == 0) end_step(program::no_case(Printing::Paged, file_cases));
    // Stopping on too many failures still prints the summary first.
    if (stopped) end_step();
}

}  // namespace korva::concheck
