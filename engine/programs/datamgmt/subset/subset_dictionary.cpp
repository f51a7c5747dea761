// SUBSET's output dictionary: the descriptor, then per output variable its variable record
// rebuilt at its new number and location and its code-label records carrying the new number
// and reference; optionally listed, and paired old with new in the renumbering table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/subset/subset_renumbering.h"
#include "engine/programs/datamgmt/subset/subset_state.h"

namespace korva::subset {

namespace {

using program::Printing;

constexpr int32_t kDictionaryMaximum = kDictRecordWidth;
constexpr int32_t kTextRecords = 1;  // DDOPEN kind of a text file of fixed-length records
constexpr int32_t kOutput = 0;
constexpr int32_t kRecordFormatOne = 0;  // DRCSET: the descriptor as text
constexpr int32_t kTypeAlphabetic = 1;

struct DictionaryWriter {
    SubsetState& s;
    Workspace& W;
    DdfcbRecord file;
    RenumberingTable table;
    DictRecord record;

    void write(TextView text) {
        DDWRITE(file, text, kDictRecordWidth);
        ++s.dictionary_records;
    }

    void list(TextView text) {
        DictRecord image;
        image.ref().assign(text);
        int32_t status = 0;
        TRCPRS(image.ref(), '1', '3', status);
        DICLST(image);
    }

    // The variable record of output variable k as its working field holds it: character
    // form for every variable (a binary field is converted to digits), at its new place.
    void rebuild(int32_t k, TextView fetched) {
        const int32_t type = VARTYP(s.dataset, W, k) == kTypeAlphabetic ? kTypeAlphabetic : 0;
        int32_t location = WRKLOC(s.dataset, W, k);
        char reference[4];
        store_i32(reference, VARREF(s.dataset, W, k));
        TRCBLD(record.ref(), int16_t(output_number(s, k)), fetched.sub(7, kNameWidth), type,
               location, WRKWID(s.dataset, W, k), WRKDEC(s.dataset, W, k), VARMD1(s.dataset, W, k),
               VARMD2(s.dataset, W, k), 0, TextView(reference, 4), fetched.sub(73, 3));
        if (s.new_references) record.ref().sub(59, 4).assign(TextView(record).sub(2, 4));
    }

    // The variable's code-label records with the new number and reference; false when one
    // cannot be fetched.
    bool copy_labels(int32_t k) {
        const int32_t count = VARNCL(s.dataset, W, k);
        const int32_t first = VARFCL(s.dataset, W, k);
        DictRecord label;
        for (int32_t n = 0; n < count; ++n) {
            if (GTCRDN(first + n, label.ref()) != 1) return false;
            label.ref().sub(2, 4).assign(TextView(record).sub(2, 4));
            label.ref().sub(6, 4).assign(TextView(record).sub(59, 4));
            if (s.dictionary_print == kPrintLabels) DICLST(label);
            write(label);
        }
        return true;
    }

    bool write_variables() {
        DictRecord fetched;
        for (int32_t k = 1; k <= s.output_count; ++k) {
            if (GTCARD(s.dataset, W, k, fetched.ref()) != 1) return false;
            if (s.renumbering_table) VNTADD(table, fetched);
            rebuild(k, fetched);
            write(record);
            if (s.renumbering_table) VNTADD(table, record);
            if (s.dictionary_print != kPrintNone) list(record);
            if (!copy_labels(k)) return false;
        }
        return true;
    }
};

}  // namespace

// A recode variable keeps its number as a dictionary variable: the output dataset describes
// its field with a T record, which a later step reads.
int32_t output_number(const SubsetState& s, int32_t k) {
    return s.first_number == 0 ? std::abs(s.variables[size_t(k - 1)]) : s.first_number + k - 1;
}

// The recode variables, sorted ahead of the others by their negative numbers, may hold the
// first or the last number.
std::pair<int32_t, int32_t> output_number_range(const SubsetState& s) {
    int32_t first = output_number(s, 1);
    int32_t last = first;
    for (int32_t k = 2; k <= s.output_count; ++k) {
        first = std::min(first, output_number(s, k));
        last = std::max(last, output_number(s, k));
    }
    return {first, last};
}

int32_t SUBDIC(SubsetState& s, Workspace& W) {
    DictionaryWriter d{s, W, {}, {}, {}};
    s.dictionary_records = 0;
    if (s.renumbering_table) VNTINI(d.table);
    if (s.dictionary_print != kPrintNone) {
        program::open_section(msg::kSubDictionarySection);
        LSTTTL(1, message_text(msg::kSubDictionaryTitle));
    }
    int32_t maximum = kDictionaryMaximum;
    int32_t length = 0;
    DDOPEN(program::dataset_ddname("DICT", s.output_suffix), d.file, maximum, length, kTextRecords, kOutput);
    const auto [first, last] = output_number_range(s);
    DRCSET(d.record.ref(), kRecordFormatOne, first, last, 1);
    DDWRITE(d.file, d.record, kDictRecordWidth);
    const bool written = d.write_variables();
    DDCLOSE(d.file);
    if (!written) {
        VNTDEL(d.table);
        program::fail(Printing::Paged, msg::kSubRecordNotFetched);
        return 1;
    }
    if (s.renumbering_table) VNTPRT(d.table);
    return 0;
}

}  // namespace korva::subset
