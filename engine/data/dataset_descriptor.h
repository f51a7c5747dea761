// Dataset, the descriptor of an open input dataset in the run's workspace: its word layout and
// typed access to its fields and per-entry columns. The identifier of a dataset is the word
// index of the descriptor; the word before it holds the case buffer's index. The case reader's
// state lives here too, per dataset, so that two datasets read alternately never disturb
// each other. Written by input_dataset (open, layout, close) and case_reader.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/dd_files.h"
#include "engine/core/workspace.h"

namespace korva {

// Word offsets from the identifier. The working columns stand at 20-23 in the order width,
// decimals, location, type, where SETATR (print_fields.h) stores into them.
enum DsdescWord : int32_t {
    NV = 0,   // requested variables (the count found when all were requested)
    CONV,     // conversion letter of the working record (low byte)
    MDSUB,    // 1: missing values become the marker; not 0: all F or all I working fields
    BADMODE,  // 1 STOP, 2 SKIP, 3 MD1, 4 MD2
    FILTIX,   // workspace index of the compiled filter, 0 none
    RECFLG,   // not 0: a recode program is active
    NRECS,    // records per case
    NAMCOL,   // names, 24 characters (0 when not kept)
    LOCCOL,   // location, 16-bit
    WIDCOL,   // width, 16-bit
    DECCOL,   // decimals, 16-bit
    MD1COL,   // 32-bit words
    MD2COL,
    TYPCOL,   // type character; '*' not found in the dictionary
    NBADC,    // cases delivered with bad data replaced, and a case ended by STOP
    NDELIV,   // cases delivered
    VARCOL,   // variable number, 16-bit (negative: recode variable)
    STATE,    // -1 after OPNDIC, 0 after SETDIC or a close, else the case-buffer length
    REFCOL,   // reference, 4 characters
    CFCOL,    // ISR09 record of the first code label, 16-bit (0 none)
    WWICOL,   // working width, 16-bit
    WDECOL,   // working decimals, 16-bit
    WLOCOL,   // working location, 16-bit
    WTYPCOL,  // working type character
    SUFFIX,   // definition-name suffix, 4 characters
    CNCOL,    // code-label count, 16-bit
    NFBAD,    // cases passed over for a bad filter variable
    TKCOL,    // ISR09 record of the variable record, 32-bit (0 none)
    RECLEN,   // working-record length set by SETDIC
    NFTERM,   // filter terms joined at the open
    NRCVAR,   // recode variables joined at the open
    RCSLOT,   // first entry of the recode range
    NENTRY,   // entries in the columns
    BINREC,   // 1: a variable of the dictionary is binary ("I" or "F"), so a byte 10 in the
              // data records is data and only CR ends them; 0: text records
    CPYCHK,   // 1: a number the reader copies as it stands (a "C" field into a "C" working
              // field of its width and decimals) is checked: one that is no number, or that a
              // short line cuts, is bad data; 0: such numbers are copied unchecked
    // Case-reader state of this dataset.
    REPEAT,              // deliver the same input case again (recode result 3)
    EOFFLG,              // the end-of-file run is being made
    EOFRUN,              // the end-of-file run has been made
    BADFLG,              // the current case has bad data
    NBADF,               // bad fields in the current case
    LASTBAD,             // variable of the last reported bad field (99999 at each case)
    PLANIX,              // workspace index of the case plan of the pass, 0 none
    NRELS,               // releases (recode result 3) of the current input case in a row
    NREAD,               // cases read from the data file, the current one included
    NSKIP,               // cases of this pass that BADD=SKIP passed over
    SKIPSAID,            // the count of NSKIP last said at the end of a pass (0 none)
    NOVALSAID,           // the count of recode results without a value last said (0 none)
    FVALS,               // 15 words: the filter values of the current case
    DSFCB = FVALS + 15,  // the file control block of the dictionary or the data file
};
inline constexpr int32_t kFcbWords = 72;
inline constexpr int32_t kFcbBytes = kFcbWords * Workspace::kWordBytes;
inline constexpr int32_t kDescriptorWords = DSFCB + kFcbWords;
static_assert(std::is_trivially_copyable_v<DdfcbRecord>);
static_assert(sizeof(DdfcbRecord) <= kFcbBytes);
static_assert(alignof(DdfcbRecord) <= Workspace::kWordBytes);

// Typed view of one descriptor: fields by name and element k (from 1) of its columns.
class Dataset {
public:
    Dataset(Workspace& w, int32_t id) : w_(w), d_(id) {}
    int32_t id() const { return d_; }
    Workspace& workspace() const { return w_; }
    int32_t get(DsdescWord f) const { return w_.i32(d_ + f); }
    void set(DsdescWord f, int32_t v) const { w_.set_i32(d_ + f, v); }
    void add(DsdescWord f, int32_t n) const { set(f, get(f) + n); }
    int16_t i16(DsdescWord col, int32_t k) const { return w_.i16(get(col), k); }
    void set_i16(DsdescWord col, int32_t k, int32_t v) const {
        w_.set_i16(get(col), k, static_cast<int16_t>(v));
    }
    int32_t i32(DsdescWord col, int32_t k) const { return w_.i32(get(col) + k - 1); }
    void set_i32(DsdescWord col, int32_t k, int32_t v) const { w_.set_i32(get(col) + k - 1, v); }
    char chr(DsdescWord col, int32_t k) const { return static_cast<char>(w_.byte(get(col), k)); }
    void set_chr(DsdescWord col, int32_t k, char c) const {
        w_.set_byte(get(col), k, static_cast<unsigned char>(c));
    }
    TextRef name(int32_t k) const { return w_.text(get(NAMCOL) + 6 * (k - 1), 24); }
    TextRef word_text(DsdescWord col, int32_t k) const { return w_.text(get(col) + k - 1, 4); }
    int32_t case_buffer() const { return w_.i32(d_ - 1); }
    void set_case_buffer(int32_t index) const { w_.set_i32(d_ - 1, index); }
    // The file control block held in the descriptor's DSFCB words (started by start_fcb).
    DdfcbRecord& fcb() const {
        return *std::launder(reinterpret_cast<DdfcbRecord*>(w_.bytes(d_ + DSFCB, kFcbBytes)));
    }
    void start_fcb(const DdfcbRecord& r) const {
        new (w_.bytes(d_ + DSFCB, kFcbBytes)) DdfcbRecord(r);
    }

private:
    Workspace& w_;
    int32_t d_;
};

}  // namespace korva
