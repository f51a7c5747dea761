// The case reader. Fields are converted straight from the case buffer, which is exactly the
// case's records and two "*" guard bytes long: the field conversion refuses a field that does
// not lie inside it, so a field reaching past the case is bad data and never read beyond.

#include "engine/data/case_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "engine/core/compiled_filter.h"
#include "engine/core/filter_evaluation.h"
#include "engine/core/little_endian.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/program_dispatcher.h"
#include "engine/core/workspace_allocator.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dd_files.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/field_conversion.h"
#include "engine/data/input_dataset.h"

namespace korva {

namespace {

constexpr int32_t kDataReadMax = 4096;  // longest data record
constexpr int32_t kGuardBytes = 2;      // "*" bytes after the case
// Values of BADMODE: end the run of cases on bad data, pass the case over, or put the first or
// second missing-data code in place of the bad field.
constexpr int32_t kStop = 1, kSkip = 2, kMd1 = 3, kMd2 = 4;
// Variable numbers come from a 16-bit column, so none can equal this value; stored in LASTBAD, it
// means that no variable of the case has been reported yet.
constexpr int32_t kNoVariable = 99999;
constexpr std::string_view kStars = "****************";  // fill of a failed code
constexpr std::string_view kBlanks = "                ";

// The columns of a dataset as raw arrays, read once per call rather than per field.
struct Columns {
    // loc to typ describe the field in the case buffer, and wloc to wtyp its place in the working
    // record. The pointers borrow the workspace's storage and own nothing.
    const unsigned char* loc;
    const unsigned char* wid;
    const unsigned char* dec;
    const unsigned char* typ;
    const unsigned char* var;
    const unsigned char* md1;
    const unsigned char* md2;
    const unsigned char* wloc;
    const unsigned char* wwid;
    const unsigned char* wdec;
    const unsigned char* wtyp;

    Columns(const Dataset& D, int32_t n) {
        const Workspace& W = D.workspace();
        // The descriptor is fetched once and each column checked over its n entries.
        const unsigned char* d = W.bytes(D.id(), kDescriptorWords * Workspace::kWordBytes);
        // The descriptor word f holds the workspace index where the column starts. The byte width
        // given here must agree with how the column is read later: at16 for 2, at32 for 4, plain
        // indexing for 1.
        auto col = [&](DsdescWord f, int bytes) {
            return W.bytes(load_i32(d + Workspace::kWordBytes * f), n * bytes);
        };
        loc = col(LOCCOL, 2);
        wid = col(WIDCOL, 2);
        dec = col(DECCOL, 2);
        typ = col(TYPCOL, 1);
        var = col(VARCOL, 2);
        md1 = col(MD1COL, 4);
        md2 = col(MD2COL, 4);
        wloc = col(WLOCOL, 2);
        wwid = col(WWICOL, 2);
        wdec = col(WDECOL, 2);
        wtyp = col(WTYPCOL, 1);
    }
    // Entries count from 1, so entry 3 of a 16-bit column is at byte offset 4.
    static int16_t at16(const unsigned char* c, int32_t k) { return load_i16(c + 2 * (k - 1)); }
    static int32_t at32(const unsigned char* c, int32_t k) { return load_i32(c + 4 * (k - 1)); }
};

// Runs before the first case is read. STATE is -1 before the dictionary is set and afterwards
// holds the byte length of the case buffer, so a positive STATE tells RDCASE that the data is
// already open.
void open_data(const Dataset& D) {
    if (D.get(STATE) == -1) {
        PRTLIN(std::string_view("-***** SETDIC NOT CALLED"));
        DSFAIL();
    }
    DdName name;
    name.ref().sub(1, 4).assign(std::string_view("DATA"));
    name.ref().sub(5, 4).assign(D.workspace().text(D.id() + SUFFIX, 4));
    DdfcbRecord fcb;
    int32_t maximum = kDataReadMax, reclen = 0;
    DDOPEN(name, fcb, maximum, reclen, 1, 1);
    D.start_fcb(fcb);
    // DDOPEN supplies the record length, so the buffer can be sized only after it. Two records of
    // 80 bytes give 2 * 80 + 2 = 162.
    const int32_t length = D.get(NRECS) * reclen + kGuardBytes;
    D.set(STATE, length);
    int32_t nbytes = length;
    // Mode 1 reports and stops when nothing fits, so no zero index has to be handled here.
    D.set_case_buffer(WSGET(nbytes, 1));
    for (DsdescWord f : {NDELIV, NBADC, NFBAD, REPEAT, EOFFLG, EOFRUN, BADFLG, NBADF}) D.set(f, 0);
}

// Reads the records of one case; false at the end of the data (message 133 when it ends
// inside a case).
bool read_case(const Dataset& D, TextRef buffer) {
    DdfcbRecord& fcb = D.fcb();
    const int32_t nrecs = D.get(NRECS);
    const int32_t reclen = fcb.record_length;
    int32_t length = 0, end = 0;
    for (int32_t r = 0; r < nrecs; ++r) {
        // Records are laid end to end, so a field location counts through the whole case: with
        // 80-byte records, the third starts at byte 161.
        DDREAD(fcb, buffer.sub(r * reclen + 1, reclen), length, end);
        if (end != 0) {
            // Running out before the first record is the normal end of data; after it, the case is
            // only partly there.
            if (r > 0) {
                print_message_line(msg::kLastCaseIncomplete);
                DSFAIL();
            }
            return false;
        }
    }
    buffer.sub(nrecs * reclen + 1, kGuardBytes).fill('*');
    return true;
}

// Converts the filter variables into the term values; false when one cannot be converted.
bool filter_values(const Dataset& D, const Columns& c, TextView buffer,
                   std::array<float, kFilterTerms>& values) {
    // The second bound keeps t within the values array and the FVALS words, whatever count the
    // filter image carries.
    for (int t = 1; t <= FLTCOM.term_count() && t <= kFilterTerms; ++t) {
        const int32_t k = FLTCOM.var_index(t);
        const char type = static_cast<char>(c.typ[k - 1]);
        char out[4];
        int32_t status = 0;
        // A text variable yields 4 characters and any other a real, so each term fits in one word.
        CNVFLD(buffer, Columns::at16(c.loc, k), Columns::at16(c.wid, k), Columns::at16(c.dec, k),
               type, TextRef(out, 4), 1, 4, 0, type == 'A' ? 'A' : 'F', TextView(), status);
        if (status != 0) return false;
        // The bytes are copied unconverted: for a text term the float holds characters, not a
        // number. The same bits go to the term's FVALS word in the descriptor.
        std::memcpy(&values[static_cast<size_t>(t - 1)], out, 4);
        D.set(static_cast<DsdescWord>(FVALS + t - 1), load_i32(out));
    }
    return true;
}

// Converts requested entry k into the working record; false when the case is passed over.
bool convert_entry(const Dataset& D, const Columns& c, TextView buffer, TextRef record, int32_t k,
                   int32_t run_mode) {
    const char type = static_cast<char>(c.typ[k - 1]);
    const char wtype = static_cast<char>(c.wtyp[k - 1]);
    const int32_t wloc = Columns::at16(c.wloc, k), wwid = Columns::at16(c.wwid, k);
    const int32_t wdec = Columns::at16(c.wdec, k);
    const int32_t loc = Columns::at16(c.loc, k), wid = Columns::at16(c.wid, k);
    const int32_t dec = Columns::at16(c.dec, k);
    int32_t status = 0;
    // Handles a field that failed on its way into the working record. The counters are descriptor
    // words, so they pass through locals and are stored back even when the case is to be passed
    // over. Otherwise the case is flagged and conversion goes on.
    auto bad = [&] {
        int32_t count = D.get(NBADF), last = D.get(LASTBAD);
        const int32_t result =
            BADDAT(record, count, D.get(BADMODE), Columns::at16(c.var, k), Columns::at32(c.md1, k),
                   Columns::at32(c.md2, k), wdec, wloc, wwid, wtype, run_mode, last);
        D.set(NBADF, count);
        D.set(LASTBAD, last);
        if (result == 1) return false;
        D.set(BADFLG, 1);
        return true;
    };
    // Text has no numeric form to go through, so it is converted directly in run mode too.
    if (run_mode == 0 || type == 'A') {
        convert_field(buffer, loc, wid, dec, type, record, wloc, wwid, wdec, wtype, status);
        return status == 0 || bad();
    }
    // Run mode: through a real temporary, so a bad field takes its code as a number.
    char temp[4];
    CNVFLD(buffer, loc, wid, dec, type, TextRef(temp, 4), 1, 4, 0, 'F', TextView(), status);
    // BADDAT is given the temporary as a 4-byte record of type F, so a missing-data code lands
    // there as a real and then takes the same route to the working record as a good value.
    if (status != 0) {
        int32_t count = D.get(NBADF), last = D.get(LASTBAD);
        const int32_t result =
            BADDAT(TextRef(temp, 4), count, D.get(BADMODE), Columns::at16(c.var, k),
                   Columns::at32(c.md1, k), Columns::at32(c.md2, k), 0, 1, 4, 'F', run_mode, last);
        D.set(NBADF, count);
        D.set(LASTBAD, last);
        if (result == 1) return false;
        D.set(BADFLG, 1);
    }
    const float value = load_f32(temp);
    // The absent codes are markers, not measurements, so they are written without decimals.
    const bool missing = value == kMd1AbsentReal || value == kMd2AbsentReal;
    CNVFLD(TextView(temp, 4), 1, 4, 0, 'F', record, wloc, wwid, missing ? 0 : wdec, wtype,
           TextView(), status);
    // A leading asterisk in a C or D field means that the number did not fit, even if status is 0.
    // The field is then treated as bad, and this time BADDAT writes to the working record itself.
    const bool overflow = (wtype == 'C' || wtype == 'D') && record(wloc) == '*';
    return (status == 0 && !overflow) || bad();
}

}  // namespace

// Returns 1 when the case is to be passed over and 0 when conversion goes on. The count rises in
// either case.
int32_t BADDAT(TextRef record, int32_t& count, int32_t mode, int32_t number, int32_t md1,
               int32_t md2, int32_t decimals, int32_t location, int32_t width, char type,
               int32_t run_mode, int32_t& last) {
    ++count;
    if (mode == kStop) {
        // Consecutive bad entries of the same variable give one message. CNVCAS resets last for
        // each case read, so the variable is named again in the next bad case.
        if (number != last) {
            FixedText<5> id;
            VARID(number, id, 5, 2, 1);
            print_message(msg::kBadDataStop, {id.str()});
            last = number;
        }
        // The field gets no code, and 0 lets the remaining entries be converted, so that other bad
        // variables of the case are named before CNVCAS ends with status 2.
        return 0;
    }
    // Any mode other than the two code modes passes the case over, not just kSkip.
    if (mode != kMd1 && mode != kMd2) return 1;
    const int32_t code = mode == kMd1 ? md1 : md2;
    const bool absent = code == kMd1Absent || code == kMd2Absent;
    TextRef field = record.sub(location, width);
    char src[4];
    store_i32(src, code);
    int32_t status = 0;
    bool blank_fill = false;
    switch (type) {
        case 'F':
            // Here the four bytes of the code are taken as a real; the D and default branches take
            // them as an integer.
            CNVFLD(TextView(src, 4), 1, 4, 0, 'F', record, location, width, 0, 'F', kStars, status);
            break;
        case 'A':
            // A text field is blanked, and the missing-data code is not used.
            field.fill(kBlank);
            break;
        case 'D':
            if (absent) {
                field.fill(kBlank);
            } else {
                CNVFLD(TextView(src, 4), 1, 4, decimals, 'I', record, location, width, decimals,
                       'D', kStars, status);
            }
            break;
        default:
            // In run mode an absent code that cannot be written is to leave blanks, not asterisks.
            blank_fill = absent && run_mode != 0;
            CNVFLD(TextView(src, 4), 1, 4, absent ? 0 : decimals, 'I', record, location, width,
                   absent ? 0 : decimals, type, blank_fill ? kBlanks : kStars, status);
            break;
    }
    // In run mode an absent code in a character field is written as blanks.
    if (blank_fill && type == 'C' && record(location) == '*') field.fill(kBlank);
    return 0;
}

void RDCASE(int32_t dataset, TextRef record, int32_t& status, Workspace& W) {
    const Dataset D(W, dataset);
    status = 0;
    // Opening is put off until the first case is asked for. A STATE of -1 also comes this way and
    // is refused in open_data.
    if (D.get(STATE) < 1) open_data(D);
    const int32_t filter = D.get(FILTIX);
    // FLTCOM is a single record shared by all datasets, so it is loaded on every call and not just
    // at the open.
    if (filter != 0) {
        std::memcpy(FLTCOM.bytes.data(), W.bytes(filter, (kFilterBytes + 3) / 4), kFilterBytes);
    } else {
        // Without this, terms left by another dataset's filter would be applied to this one.
        FLTCOM.set_term_count(0);
    }
    CNVCAS(dataset, record, status, W);
}

// Expects the data to be open and FLTCOM loaded, as RDCASE leaves them. Loops until a case
// survives the filter and the conversion, then returns status 0; status 1 is the end of the data
// and 2 a bad case in stop mode.
void CNVCAS(int32_t dataset, TextRef record, int32_t& status, Workspace& W) {
    const Dataset D(W, dataset);
    // The columns span all NENTRY entries although only the first NV are converted, since
    // filter_values indexes them by each term's own entry number.
    const Columns c(D, D.get(NENTRY));
    TextRef buffer = W.text(D.case_buffer(), D.get(STATE));
    const int32_t nv = D.get(NV);
    const int32_t run_mode = GETMOD();
    // Both ways of ending without a case close the dataset as well.
    auto finish = [&](int32_t s) {
        status = s;
        CLSDS(dataset, 0, W);
    };
    while (true) {
        // A nonzero REPEAT converts the case still in the buffer once more, without reading,
        // resetting the per-case fields or filtering.
        if (D.get(REPEAT) == 0) {
            if (D.get(EOFRUN) != 0) return finish(1);
            D.set(BADFLG, 0);
            D.set(NBADF, 0);
            if (!read_case(D, buffer)) {
                // End of data. The recode program's end-of-file run joins here.
                D.set(EOFFLG, 1);
                return finish(1);
            }
            D.set(LASTBAD, kNoVariable);
            if (FLTCOM.term_count() > 0) {
                std::array<float, kFilterTerms> values{};
                // A case whose filter variables cannot be converted is dropped and counted in
                // NFBAD; one that the filter simply rejects is dropped uncounted.
                if (!filter_values(D, c, buffer, values)) {
                    D.add(NFBAD, 1);
                    continue;
                }
                if (!FLTEVL(values)) continue;
            }
        }
        // Cleared before the conversion: if a repeated case is passed over, the loop must read the
        // next one and not convert the same one forever.
        D.set(REPEAT, 0);
        D.set(EOFFLG, 0);
        bool pass_over = false;
        for (int32_t k = 1; k <= nv && !pass_over; ++k) {
            // Entries without a positive variable number are not converted. The loop ends at the
            // first entry that rejects the case, so the record may be left partly filled.
            if (Columns::at16(c.var, k) > 0)
                pass_over = !convert_entry(D, c, buffer, record, k, run_mode);
        }
        // A case passed over counts neither as bad nor as delivered, and its NBADF is reset by the
        // next read.
        if (pass_over) continue;
        // Recode statements run here on the case, once recoding joins the dataset.
        if (D.get(MDSUB) == 1) {
            // The record is treated here as an array of 4-byte values, entry k at byte 4 * (k -
            // 1), all real or all integer according to CONV.
            const bool real = static_cast<char>(D.get(CONV)) == 'F';
            for (int32_t k = 1; k <= nv; ++k) {
                char* v = record.data() + 4 * (k - 1);
                // Stops at the first value not wholly inside the record: with 10 bytes, entries 1
                // and 2 are handled and entry 3 is not.
                if (4 * k > record.size()) break;
                const int32_t m1 = Columns::at32(c.md1, k), m2 = Columns::at32(c.md2, k);
                bool missing;
                if (real) {
                    const float x = load_f32(v), c1 = std::bit_cast<float>(m1),
                                c2 = std::bit_cast<float>(m2);
                    // The second code is a limit pointing away from zero, the first a single
                    // value. With a second code of 9, values 9 and 10 are missing; with -1, so are
                    // -1 and -5. Either kind becomes the first absent code.
                    missing = x == c1 || (c2 >= 0 ? x >= c2 : x <= c2);
                    if (missing) store_f32(v, kMd1AbsentReal);
                } else {
                    const int32_t x = load_i32(v);
                    missing = x == m1 || (m2 >= 0 ? x >= m2 : x <= m2);
                    if (missing) store_i32(v, kMd1Absent);
                }
            }
        }
        // In stop mode the bad case is counted but not delivered. With a replacement code, it
        // counts in both NBADC and NDELIV.
        if (D.get(BADFLG) != 0) {
            D.add(NBADC, 1);
            if (D.get(BADMODE) == kStop) return finish(2);
        }
        D.add(NDELIV, 1);
        status = 0;
        return;
    }
}

}  // namespace korva
