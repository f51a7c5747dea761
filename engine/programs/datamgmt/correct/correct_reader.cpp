// CORRECT's own case reader: the raw text of each case, its records one after the other in a
// buffer as long as the case, with only the filter variables converted. It opens the data file
// of the dataset on its first call.
#include <array>
#include <cstring>

#include "engine/cases/input_dataset.h"
#include "engine/core/print_service.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/compiled_filter.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/entry_columns.h"
#include "engine/data/filter_evaluation.h"
#include "engine/data/filter_terms.h"
#include "engine/data/raw_case_field.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/correct/correct_state.h"

namespace korva::correct {

namespace {

constexpr int32_t kRecordMax = 4096;    // longest data record
constexpr int32_t kStatusCase = 0, kStatusEnd = 1, kStatusIncomplete = 2;

// Opens the data file and the case buffer of records per case times the record length.
void open_data(CorrectState& s, const Dataset& D, Workspace& W) {
    if (D.get(STATE) == -1) {
        PRTLIN(std::string_view("-***** SETDIC NOT CALLED "));
        DSFAIL();
    }
    DdfcbRecord fcb;
    int32_t maximum = kRecordMax, reclen = 0;
    DDOPEN(program::dataset_ddname("DATA", W.text(D.id() + SUFFIX, 4)), fcb, maximum, reclen,
           1, 1);
    // The records of a case are laid out end to end: a length left open is the longest line's.
    reclen = fix_longest_line_length(fcb, D.get(NRECS));
    D.start_fcb(fcb);
    s.record_length = reclen;
    int32_t length = D.get(NRECS) * reclen + kCaseGuardBytes;
    D.set_case_buffer(WSGET(length, 1));
    D.set(STATE, length);
    for (DsdescWord f : {NDELIV, NBADC, NFBAD}) D.set(f, 0);
}

// The records of the next case that the filter keeps.
int32_t read_records(CorrectState& s, const Dataset& D, Workspace& W) {
    const int32_t records = D.get(NRECS);
    const int32_t reclen = s.record_length;
    const int32_t length = records * reclen;
    char* buffer = reinterpret_cast<char*>(W.bytes(D.case_buffer(), length + kCaseGuardBytes));
    s.line_lengths.resize(size_t(records));
    for (;;) {
        for (int32_t r = 0; r < records; ++r) {
            int32_t read = 0, end = 0;
            DDREAD(D.fcb(), TextRef(buffer + r * reclen, reclen), read, end);
            s.line_lengths[size_t(r)] = D.fcb().text_length;
            if (end == 0) continue;
            if (r == 0) {
                CLSDS(D.id(), 0, W);
                return kStatusEnd;
            }
            PRTLIN(std::string_view("0***** Incomplete data file. "));
            return kStatusIncomplete;
        }
        if (FLTCOM.term_count() > 0) {
            std::array<float, kFilterTerms> values{};
            // With the guard bytes, where a field past short records is known for one.
            const TextView text(buffer, length + kCaseGuardBytes);
            if (!filter_term_values(D, EntryColumns(D, D.get(NENTRY)), text, values)) {
                D.add(NFBAD, 1);
                continue;
            }
            if (!FLTEVL(values)) continue;
        }
        s.current = CaseText{buffer, length};
        return kStatusCase;
    }
}

}  // namespace

int32_t CRRCAS(CorrectState& s, Workspace& W) {
    const Dataset D(W, s.dataset);
    if (D.get(STATE) <= 0) open_data(s, D, W);
    const int32_t filter = D.get(FILTIX);
    if (filter != 0) {
        std::memcpy(FLTCOM.bytes.data(), W.bytes(filter, kFilterBytes), kFilterBytes);
    } else {
        FLTCOM.set_term_count(0);
    }
    return read_records(s, D, W);
}

void CRRKEY(const CorrectState& s, Identifier& id) {
    int at = 1;
    for (int32_t i = 0; i < s.options.id_count; ++i) {
        const IdVariable& v = s.options.ids[size_t(i)];
        id.ref().sub(at, v.width).assign(s.current.ref().sub(v.location, v.width));
        at += v.width;
    }
}

}  // namespace korva::correct
