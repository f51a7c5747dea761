// Dictionary accessors over the dataset descriptor and the code-label search in ISR09. Only
// VARNAM and GTCARD check the entry number, as their callers rely on; the others trust it.

#include "engine/data/dictionary_access.h"

#include <string>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/number_text.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/fatal_stop.h"
#include "platform/console.h"

namespace korva {

namespace {

// Serves single attributes of dataset entries by laying a short-lived Dataset view over the
// descriptor's words and indexing the column whose workspace index is held there. The code-label
// routines first take an ISR09 record number from the TKCOL or CFCOL column, where 0 means no
// record and is tested before any read, and then fetch the record with ISRRD; CODLAB is CODLB2
// with the record thrown away. The ELM readers and NAMEEL take a column's workspace index directly
// and need no dataset.
constexpr std::string_view kLabelFile = "09";

int32_t i16_of(int32_t dataset, Workspace& W, DsdescWord col, int32_t k) {
    return Dataset(W, dataset).i16(col, k);
}

// Passing through unsigned char makes a byte of 128 or more come back as 128 to 255, not as a
// negative number where char is signed.
int32_t chr_of(int32_t dataset, Workspace& W, DsdescWord col, int32_t k) {
    return static_cast<unsigned char>(Dataset(W, dataset).chr(col, k));
}

}  // namespace

void VARNAM(int32_t dataset, Workspace& W, int32_t k, TextRef name) {
    const Dataset D(W, dataset);
    const int32_t nv = D.get(NV);
    if (k < 1 || k > nv) {
        print_and_console(" " + message_text(msg::kEntryOutOfRange) + " " + std::to_string(k) +
                          "   NV=" + " " + std::to_string(nv));
        ABEND();
    }
    // With a zero column index, D.name(k) would take its text from workspace word 6*(k-1), which
    // holds no name.
    if (D.get(NAMCOL) == 0) {
        name.fill(kBlank);
        return;
    }
    name.assign(D.name(k));
}

int32_t VARDEC(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, DECCOL, k); }
int32_t VARMD1(int32_t d, Workspace& W, int32_t k) { return Dataset(W, d).i32(MD1COL, k); }
int32_t VARMD2(int32_t d, Workspace& W, int32_t k) { return Dataset(W, d).i32(MD2COL, k); }
int32_t VARTYC(int32_t d, Workspace& W, int32_t k) { return chr_of(d, W, TYPCOL, k); }
int32_t VARTYP(int32_t d, Workspace& W, int32_t k) {
    switch (Dataset(W, d).chr(TYPCOL, k)) {
        case 'A':
            return 1;
        case 'I':
            return 2;
        case 'F':
            return 3;
        // This takes in '*', the type of a variable the dictionary does not have.
        default:
            return 0;
    }
}
int32_t VARWID(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, WIDCOL, k); }
int32_t VARREF(int32_t d, Workspace& W, int32_t k) { return Dataset(W, d).i32(REFCOL, k); }
int32_t VARLOC(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, LOCCOL, k); }
int32_t WRKLOC(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, WLOCOL, k); }
int32_t WRKWID(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, WWICOL, k); }
int32_t WRKDEC(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, WDECOL, k); }
int32_t WRKTYP(int32_t d, Workspace& W, int32_t k) { return chr_of(d, W, WTYPCOL, k); }
int32_t VARNCL(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, CNCOL, k); }
int32_t VARFCL(int32_t d, Workspace& W, int32_t k) { return i16_of(d, W, CFCOL, k); }

int32_t GTCARD(int32_t dataset, Workspace& W, int32_t k, TextRef record) {
    const Dataset D(W, dataset);
    if (k < 1 || k > D.get(NV)) {
        console_line(" INVALID INDEX IN GTCARD I= " + std::to_string(k));
        return -1;
    }
    // Callers must compare the result with 1: the -1 given for a bad k is also true in a plain
    // test. On -1 and 0 the record is left as it was.
    int32_t key = D.i32(TKCOL, k);
    if (key == 0) return 0;
    ISRRD(kLabelFile, key, record);
    return 1;
}

int32_t GTCRDN(int32_t n, TextRef record) {
    if (n < 1 || n > NCARDS()) return 0;
    ISRRD(kLabelFile, n, record);
    return 1;
}

FixedText<8> CODLB2(int32_t dataset, Workspace& W, int32_t k, int16_t code, TextRef record) {
    int32_t r = VARFCL(dataset, W, k);
    // The labels of an entry are n records starting at r, searched one by one, so the first of two
    // labels with the same code wins.
    const int32_t n = VARNCL(dataset, W, k);
    if (r == 0 || n < 1) return FixedText<8>();
    DictRecord label;
    for (int32_t i = 0; i < n; ++i) {
        // Nothing else in the loop changes r, so reaching the next label depends on ISRRD moving
        // it on.
        ISRRD(kLabelFile, r, label);
        if (static_cast<int16_t>(TXTINT(label.view().sub(15, 5))) == code) {
            record.assign(label.view());
            return FixedText<8>(label.view().sub(22, 8));
        }
    }
    return FixedText<8>();
}

FixedText<8> CODLAB(int32_t dataset, Workspace& W, int32_t k, int16_t code) {
    DictRecord unused;
    return CODLB2(dataset, W, k, code, unused);
}

int32_t NCARDS() { return DICCOM.isr09_records; }

void NAMEEL(TextRef text, int32_t n, int32_t column, int32_t k, Workspace& W) {
    // Texts of a column stand n bytes apart from the column's first byte; the element may start
    // inside a word, so the access covers its lead bytes in that word and all n of its own.
    const int32_t byte = (k - 1) * n;
    // For n = 3 and k = 3, byte is 6 and lead 2: the access takes 5 characters from word column +
    // 1 and keeps the last 3, bytes 7 to 9 of the column. Ending at the element's own last byte
    // keeps the last element of a column from reaching past the workspace.
    const int32_t lead = byte % 4;
    text.assign(W.text(column + byte / 4, lead + n).sub(lead + 1, n));
}

int32_t ELMCH(int32_t column, int32_t k, Workspace& W) { return W.byte(column, k); }
int32_t ELMI2(int32_t column, int32_t k, Workspace& W) { return W.i16(column, k); }
int32_t ELMI4(int32_t column, int32_t k, Workspace& W) { return W.i32(column + k - 1); }

}  // namespace korva
