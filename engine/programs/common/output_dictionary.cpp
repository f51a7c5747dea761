// Writing an output dictionary from a working layout.
#include "engine/programs/common/output_dictionary.h"

#include <bit>
#include <cmath>

#include "engine/core/dd_files.h"
#include "engine/core/message_lines.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"

namespace korva::program {

namespace {

// Writes the descriptor, then for each output variable its record followed by its code labels,
// taking the attributes from the working layout by position k. One record buffer serves the
// descriptor and the variables in turn, and each label copies its number and reference from the
// variable record still standing there. A label that cannot be fetched ends both loops, but the
// file is closed all the same.
constexpr int32_t kTextRecords = 1;  // DDOPEN kind of a text file of fixed-length records
constexpr int32_t kOutput = 0;
constexpr int32_t kDescriptorText = 0;  // DRCSET: the descriptor as text

// Type code of a working type; anything else keeps the previous variable's.
int32_t type_code(char working_type, int32_t previous) {
    switch (working_type) {
        case 'C':
        case 'D': return 0;
        case 'A': return 1;
        case 'I': return 2;
        case 'F': return 3;
        default: return previous;
    }
}

// A recode variable's code in units of its working decimals as the real it stands for.
int32_t code_as_real(int32_t code, int32_t decimals, int32_t absent, float absent_real) {
    // Code 125 with 1 decimal becomes 12.5. The absent code is compared before scaling and
    // replaced outright, since dividing it would turn it into an ordinary value.
    const float real = code == absent ? absent_real
                                      : float(double(code) / std::pow(10.0, double(decimals)));
    // Hands back the bits of the float, not a rounded number, so both kinds of variable pass their
    // codes to TRCBLD through the same integer arguments.
    return std::bit_cast<int32_t>(real);
}

// Works on a copy because TRCPRS gets a writable record, and the caller still needs the original
// for the label records.
void list_variable(TextView record) {
    DictRecord image;
    image.ref().assign(record);
    int32_t status = 0;
    TRCPRS(image.ref(), '1', '3', status);
    DICLST(image);
}

}  // namespace

bool write_output_dictionary(const OutputDictionary& d, Workspace& W) {
    if (d.listing > 0) {
        open_section(d.section);
        LSTTTL(1, message_text(d.title));
    }
    DdfcbRecord file;
    int32_t maximum = kDictRecordWidth, length = 0;
    DDOPEN(d.ddname, file, maximum, length, kTextRecords, kOutput);
    const int32_t count = int32_t(d.variables.size());
    DictRecord record;
    // The list must hold at least one variable, as its first and last entries are read here. With
    // first number 101 and five variables the range is 101 to 105.
    DRCSET(record.ref(), kDescriptorText, output_number(d, 1), output_number(d, count), 1);
    DDWRITE(file, record, kDictRecordWidth);
    // Lives outside the loop so that type_code can fall back on the previous variable's type; for
    // the first variable the fallback is 0.
    int32_t type = 0;
    bool complete = true;
    for (int32_t k = 1; k <= count && complete; ++k) {
        DictRecord fetched;
        GTCARD(d.dataset, W, k, fetched.ref());
        FixedText<kNameWidth> name;
        VARNAM(d.dataset, W, k, name.ref());
        type = type_code(char(WRKTYP(d.dataset, W, k)), type);
        const int32_t decimals = WRKDEC(d.dataset, W, k);
        int32_t md1 = VARMD1(d.dataset, W, k), md2 = VARMD2(d.dataset, W, k);
        const bool recode = d.variables[size_t(k - 1)] < 0;
        // Stays blank for a recode variable; other variables store their reference number in these
        // four bytes.
        char reference[4] = {' ', ' ', ' ', ' '};
        if (recode) {
            md1 = code_as_real(md1, decimals, kMd1Absent, kMd1AbsentReal);
            md2 = code_as_real(md2, decimals, kMd2Absent, kMd2AbsentReal);
        } else {
            store_i32(reference, VARREF(d.dataset, W, k));
        }
        int32_t location = WRKLOC(d.dataset, W, k);
        const int32_t number = output_number(d, k);
        TRCBLD(record.ref(), int16_t(number), name.view(),
               type, location, WRKWID(d.dataset, W, k), decimals, md1, md2, recode ? 1 : 0,
               TextView(reference, 4), fetched.view().sub(73, 3));
        DDWRITE(file, record, kDictRecordWidth);
        if (d.listing > 0) list_variable(record);
        const int32_t labels = VARNCL(d.dataset, W, k), first = VARFCL(d.dataset, W, k);
        for (int32_t n = 0; n < labels; ++n) {
            DictRecord label;
            if (GTCRDN(first + n, label.ref()) != 1) {
                // Stops the outer loop through its condition, while the break leaves only the
                // inner one.
                complete = false;
                break;
            }
            // Must come after TRCBLD has filled the record for this variable: the number goes to
            // the same columns, the reference moves from column 59 to column 6.
            label.ref().sub(2, 4).assign(record.view().sub(2, 4));
            label.ref().sub(6, 4).assign(record.view().sub(59, 4));
            if (d.listing > 1) DICLST(label);
            DDWRITE(file, label, kDictRecordWidth);
        }
    }
    DDCLOSE(file);
    return complete;
}

}  // namespace korva::program
