// The cases of an opened dataset taken in order by one loop: runs of cases whose fields the
// lines ahead converted on other threads taken at once (take_cases_made), every other case by
// RDCASE into the program's record, so a program's data pass reads as one loop whatever
// thread made its cases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/cases/case_reader.h"

namespace korva {

// How the pass ended: the sink stopped it or most cases were taken; the end of the data;
// stopped by an error (RDCASE's status 2, the dataset closed).
enum class CasesEnd { Taken, EndOfData, Failed };

// What the sink reads of each case: only the pass's fields of its working record (wherever it
// lies); the whole record (a filter, which reads it as RDCASE leaves it); or the fields and the
// case buffer too (copied_value, copied_text), which holds the last case of a run: runs of one.
enum class CaseRecord { Fields, Whole, CaseBuffer };

// take(const char* working) for each case in order, working being the case's working record
// (record itself, or a case converted ahead, valid until take returns); take returns false to
// stop the pass (the cases of a run after it are then counted as not read, and the pass is to
// read no more). most: at most so many cases (negative: no bound). After open_worked_cases a
// case converted ahead comes as the pass's own result, so working is record itself exactly for
// a case RDCASE read.
// Inlined into the pass, so the sink's work on each case is compiled as the pass's own loop.
template <class Take>
[[gnu::always_inline]] inline CasesEnd take_cases(int32_t dataset, TextRef record, int32_t most,
                                                  CaseRecord needs, Workspace& W, Take&& take) {
    // Cases ahead of the one taken whose converted fields are fetched: another processor
    // wrote them.
    constexpr std::size_t kFetchedAhead = 16;
    bool made_ahead = true;  // cases may come converted ahead
    MadeCases run;           // the run being taken
    int32_t next = 0;        // its next case
    int32_t taken = 0;
    while (most < 0 || taken < most) {
        const char* working = record.data();
        if (next < run.count) {
            const auto stride = static_cast<std::size_t>(run.stride);
            working = run.records + static_cast<std::size_t>(next++) * stride;
            __builtin_prefetch(working + kFetchedAhead * stride);
            if (needs == CaseRecord::Whole) {
                std::memcpy(record.data(), working, stride);
                working = record.data();
            }
        } else {
            if (made_ahead) {
                const int32_t left = needs == CaseRecord::CaseBuffer ? 1
                                     : most < 0 ? std::numeric_limits<int32_t>::max()
                                                : most - taken;
                run = take_cases_made(dataset, left, record.size(), W);
                next = 0;
                made_ahead = run.count != kNoCasesMade;
                if (run.count > 0) continue;
            }
            int32_t status = 0;
            RDCASE(dataset, record, status, W);
            if (status > 1) return CasesEnd::Failed;
            if (status == 1) return CasesEnd::EndOfData;
        }
        ++taken;
        if (!take(working)) {
            if (next < run.count) leave_cases_made(dataset, run.count - next, W);
            return CasesEnd::Taken;
        }
    }
    return CasesEnd::Taken;
}

}  // namespace korva
