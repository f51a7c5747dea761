// SORMER's keys: from KEYL's column pairs, or from KEYV's variables through the input
// dictionary, which is also copied when OUTF asks for it.
#include <array>
#include <string>

#include "engine/cases/input_dataset.h"
#include "engine/core/dd_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/statement_reader.h"
#include "engine/data/dataset_descriptor.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/sortmerge/sormer_request.h"

namespace korva::sormer {

namespace {

using program::Printing;

// Keep names and list the dictionary under its own title.
constexpr std::string_view kOpenOptions = "111011";
constexpr int32_t kDictionaryRecord = 80;
constexpr int32_t kVariableKind = 3;
constexpr int32_t kInput = 1;
constexpr int32_t kOutput = 0;
constexpr int32_t kStopOnBadData = 1;
constexpr int32_t kFreeAll = 1;

// The step's remaining statements, read and dropped after a refused KEYL.
void drop_statements() {
    int32_t length = 0;
    int32_t status = 0;
    while (RDSTMT(1, length, status)) {
    }
}

DdName dictionary_name(const FixedText<4>& suffix) {
    DdName name;
    name.ref().assign(std::string_view("DICT" + std::string(suffix.view().str())));
    return name;
}

// Copies the input dictionary record by record, each with its own length.
void copy_dictionary(const SormerRequest& r) {
    DdfcbRecord in;
    DdfcbRecord out;
    int32_t maximum = kDictionaryRecord;
    int32_t reclen = 0;
    DDOPEN(dictionary_name(r.input_suffix), in, maximum, reclen, kVariableKind, kInput);
    int32_t out_maximum = kDictionaryRecord;
    int32_t out_reclen = 0;
    DDOPEN(dictionary_name(r.output_suffix), out, out_maximum, out_reclen, kVariableKind,
           kOutput);
    std::array<char, kRecordLineBuffer> record{};
    for (;;) {
        int32_t length = 0;
        int32_t end = 0;
        DDREAD(in, TextRef(record.data(), kDictionaryRecord), length, end);
        if (end != 0) break;
        DDWRITE(out, TextView(record.data(), length), length);
    }
    DDCLOSE(in);
    DDCLOSE(out);
}

}  // namespace

bool key_fits(int32_t position, int32_t length) {
    // Compared without adding: both may be any integer the parameter reader passes.
    return position >= 1 && length >= 1 && position <= kMaxSortLine && length <= kMaxSortLine - position + 1;
}

void keys_from_columns(SormerRequest& r) {
    r.nkeys = 0;
    for (int32_t k = 0; k < kMaxSortKeys && r.key_columns[size_t(2 * k)] != 0; ++k) {
        const int32_t first = r.key_columns[size_t(2 * k)];
        const int32_t last = r.key_columns[size_t(2 * k + 1)];
        // A last column below the first would make a key that every record matches. The
        // order is checked before the length is taken: the columns may be any integers.
        if (first < 1 || last < first || !key_fits(first, last - first + 1)) {
            program::fail(Printing::Paged, msg::kSrmBadKeyColumns);
            drop_statements();
            end_step();
        }
        r.positions[size_t(r.nkeys)] = first;
        r.lengths[size_t(r.nkeys++)] = last - first + 1;
    }
}

void keys_from_variables(SormerRequest& r, Workspace& W) {
    if (r.listing != 0) {
        int32_t tag = 0;
        int32_t parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(msg::kSrmDictionarySection), 0, 0);
    }
    std::array<int16_t, kMaxSortKeys> variables{};
    for (int32_t k = 0; k < r.key_variable_count; ++k)
        variables[size_t(k)] = int16_t(r.key_variables[size_t(k)]);
    int32_t dataset = dataset_suffix(r.input_suffix);
    int32_t length = 0;
    int32_t count = r.key_variable_count;
    int32_t bad_data = kStopOnBadData;
    int32_t recode = 0;
    OPNDIC(dataset, kOpenOptions, r.listing, length, count, variables, 'O', bad_data, 0, 0,
           recode, W);
    if (dataset < 1) end_step();
    int32_t reclen = 0;
    SETDIC(dataset, reclen, W);
    // The sort orders single lines: keys of a case of several records would be torn apart.
    const int32_t records = Dataset(W, dataset).get(NRECS);
    if (records > 1) {
        CLSDS(dataset, kFreeAll, W);
        program::fail_step(Printing::Paged, msg::kSrmSeveralRecords, {records});
    }
    if (r.copy_dictionary) copy_dictionary(r);
    r.nkeys = r.key_variable_count;
    for (int32_t k = 0; k < r.nkeys; ++k) {
        r.positions[size_t(k)] = VARLOC(dataset, W, k + 1);
        r.lengths[size_t(k)] = VARWID(dataset, W, k + 1);
    }
    CLSDS(dataset, kFreeAll, W);
    for (int32_t k = 0; k < r.nkeys; ++k) {
        if (!key_fits(r.positions[size_t(k)], r.lengths[size_t(k)]))
            program::fail_step(Printing::Paged, msg::kSrmBadKeyColumns);
    }
}

}  // namespace korva::sormer
