// The case reader's exact hand-over of copied values: the requested entry's field in the case
// buffer of the case delivered last, as characters or as an 8-byte real, and whether a short
// line cut it.
#include <optional>

#include "engine/cases/case_reader.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/entry_columns.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/recode/compiled_program.h"

namespace korva {

namespace {

// The case buffer and the entry's field in it; none without a case or a field.
struct CopiedField {
    TextView buffer;
    int32_t location = 0;
    int32_t width = 0;
    int32_t decimals = 0;
    char type = ' ';
};

// True when the step's recode program stored its result in the entry's working field for the
// case delivered last: the value delivered is then the program's, not the field's. A variable
// the program only reads keeps its field.
bool stored_by_recode(const Dataset& D, int32_t entry) {
    if (D.get(RECFLG) == 0) return false;
    Workspace& W = D.workspace();
    for (int32_t k = 1; k <= RCLCOM.NVAR; ++k) {
        if (W.i16(RCLCOM.slots_b, k) == entry &&
            (size_t(k) > RCLCOM.stored.size() || RCLCOM.stored[size_t(k - 1)]))
            return true;
    }
    return false;
}

std::optional<CopiedField> copied_field(int32_t dataset, int32_t entry, Workspace& W) {
    const Dataset D(W, dataset);
    const int32_t length = D.get(STATE);
    // Before the open or after a close the buffer is gone; after a complete pass nothing was
    // delivered from it.
    if (length < 1 || D.case_buffer() == 0 || D.get(NDELIV) < 1) return std::nullopt;
    if (entry < 1 || entry > D.get(NENTRY)) return std::nullopt;
    const EntryColumns c(D, D.get(NENTRY));
    if (EntryColumns::at16(c.var, entry) <= 0 || stored_by_recode(D, entry)) return std::nullopt;
    CopiedField f;
    f.buffer = W.text(D.case_buffer(), length);
    f.location = EntryColumns::at16(c.loc, entry);
    f.width = EntryColumns::at16(c.wid, entry);
    f.decimals = EntryColumns::at16(c.dec, entry);
    f.type = static_cast<char>(c.typ[entry - 1]);
    if (f.location < 1 || f.width < 1 || f.location + f.width - 1 > length) return std::nullopt;
    return f;
}

// Whether a short line cut the number in the field f of the dataset's case buffer.
bool number_cut(const CopiedField& f, int32_t dataset, Workspace& W) {
    return f.type != 'A' && case_lines_read(dataset, W).takes_padding(f.location, f.width);
}

}  // namespace

bool copied_text(int32_t dataset, int32_t entry, Workspace& W, TextRef text) {
    const std::optional<CopiedField> f = copied_field(dataset, entry, W);
    if (!f) return false;
    text.fill(kBlank);
    const int32_t n = f->width < text.size() ? f->width : text.size();
    text.sub(1, n).assign(f->buffer.sub(f->location, n));
    return true;
}

bool field_cut(int32_t dataset, int32_t entry, Workspace& W) {
    const std::optional<CopiedField> f = copied_field(dataset, entry, W);
    return f && number_cut(*f, dataset, W);
}

std::optional<double> copied_value(int32_t dataset, int32_t entry, Workspace& W) {
    const std::optional<CopiedField> f = copied_field(dataset, entry, W);
    // A cut number is bad data: what the reader delivered for it stands.
    if (!f || f->type == 'A' || number_cut(*f, dataset, W)) return std::nullopt;
    char value[8];
    int32_t status = 0;
    CNVFLD(f->buffer, f->location, f->width, f->decimals, f->type, TextRef(value, 8), 1, 8, 0, 'F',
           TextView(), status);
    if (status != 0) return std::nullopt;
    return load_f64(value);
}

}  // namespace korva
