// MERGE's output dictionary and record layout: the descriptor and variable records of the
// output variables numbered from VSTA, their code labels, the pad record that stands in for a
// missing partner, the working-record places of the match keys with their checks, and the
// output data file; then the copy segments of the output record.
#include <algorithm>
#include <array>
#include <string>

#include "engine/cases/input_dataset.h"
#include "engine/core/guarded_files.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_listing.h"
#include "engine/data/dictionary_records.h"
#include "engine/programs/sortmerge/merge/merge_state.h"

namespace korva::merge {

namespace {

using program::Printing;

constexpr std::string_view kOpenOptions = "111011";
constexpr int32_t kCardWidth = 80;
constexpr int32_t kFixedKind = 1;
constexpr int32_t kOutput = 0;
constexpr int32_t kStopOnBadData = 1;
// Columns of a variable record: the number, MD1 and MD2 texts, the reference, the study.
constexpr int32_t kNumberColumn = 2, kNumberWidth = 4;
constexpr int32_t kMd1Column = 45, kMd2Column = 52, kMdWidth = 7;
constexpr int32_t kReferenceColumn = 59, kReferenceWidth = 4;
constexpr int32_t kStudyColumn = 73, kStudyWidth = 3;
// Columns of a code-label record that take the new number and the reference.
constexpr int32_t kLabelReferenceColumn = 6;

using Card = FixedText<kCardWidth>;

DdName definition(std::string_view kind, const FixedText<4>& suffix) {
    DdName name;
    name.ref().assign(std::string_view(std::string(kind) + std::string(suffix.str())));
    return name;
}

int32_t type_code(int32_t letter) {
    switch (letter) {
        case 'A':
            return 1;
        case 'I':
            return 2;
        case 'F':
            return 3;
        default:
            return 0;
    }
}

bool open_side(MergeState& m, int32_t s, int32_t failure, Workspace& W) {
    Side& side = m.side[size_t(s)];
    int32_t dataset = dataset_suffix(side.suffix);
    int32_t length = 0;
    auto count = int32_t(side.variables.size());
    int32_t bad_data = kStopOnBadData;
    int32_t recode = 0;
    OPNDIC(dataset, kOpenOptions, 0, length, count, side.variables, 'O', bad_data, 0, side.filter,
           recode, W);
    if (dataset < 1) {
        program::fail(Printing::Paged, failure);
        return false;
    }
    side.dataset = dataset;
    // Numbers are copied into the output as they stand: each is checked on the way.
    check_copied_numbers(dataset, W);
    SETDIC(dataset, side.record_length, W);
    side.record.assign(size_t(side.record_length), ' ');
    return true;
}

// Copies the code labels of entry k of side s, renumbered; false after message 1302.
bool copy_labels(MergeState& m, const Side& side, int32_t k, const Card& variable,
                 const Card& input, Workspace& W) {
    const int32_t first = VARFCL(side.dataset, W, k);
    for (int32_t n = 0; n < VARNCL(side.dataset, W, k); ++n) {
        Card label;
        if (GTCRDN(first + n, label) == 0) {
            program::fail(Printing::Paged, msg::kMrgLabelMissing);
            return false;
        }
        label.ref().sub(kNumberColumn, kNumberWidth).assign(
            variable.view().sub(kNumberColumn, kNumberWidth));
        label.ref().sub(kLabelReferenceColumn, kReferenceWidth).assign(
            input.view().sub(kReferenceColumn, kReferenceWidth));
        if (m.dictionary_listing == 1) DICLST(label);
        DDWRITE(m.output, label, kCardWidth);
    }
    return true;
}

// The variable record, pad field and code labels of one output variable; false on an error.
bool write_variable(MergeState& m, int32_t s, int32_t k, int32_t number, int32_t& location,
                    bool& binary_pads, Workspace& W) {
    Side& side = m.side[size_t(s)];
    const int32_t ds = side.dataset;
    side.output_column[size_t(k - 1)] = location;
    side.output_number[size_t(k - 1)] = number;
    FixedText<24> name;
    VARNAM(ds, W, k, name);
    Card input;
    GTCARD(ds, W, k, input);
    const int32_t width = WRKWID(ds, W, k);
    const int32_t type = type_code(WRKTYP(ds, W, k));
    Card record;
    int32_t next = location;
    TRCBLD(record, int16_t(number), name, type, next, width, WRKDEC(ds, W, k), VARMD1(ds, W, k),
           VARMD2(ds, W, k), type == 3 ? 1 : 0, input.view().sub(kReferenceColumn, kReferenceWidth),
           input.view().sub(kStudyColumn, kStudyWidth));
    if (type == 0) {
        const int32_t code_column = m.pad[size_t(s)] == 1 ? kMd1Column : kMd2Column;
        if (MOVFLD(record, code_column, kMdWidth, TextRef(m.pad_record.data(), kMaxRecord),
                   location, width, ' ', -1) == 1) {
            program::fail(Printing::Paged, msg::kMrgPadCut, {number});
        }
    } else if (type > 1) {
        // A binary field has no text form of its code: it stays blank.
        binary_pads = true;
    }
    DDWRITE(m.output, record, kCardWidth);
    if (m.dictionary_listing >= 0) {
        Card image = record;
        int32_t status = 0;
        TRCPRS(image, '1', '3', status);
        DICLST(image);
    }
    location += width;
    return copy_labels(m, side, k, record, input, W);
}

void set_work_locations(Side& side, Workspace& W) {
    const auto n = int32_t(side.variables.size());
    side.work_location.assign(size_t(n) + 1, 1);
    for (int32_t k = 1; k <= n; ++k) side.work_location[size_t(k - 1)] = WRKLOC(side.dataset, W, k);
    if (n > 0) side.work_location[size_t(n)] = WRKLOC(side.dataset, W, n) + WRKWID(side.dataset, W, n);
}

bool check_pairs(MergeState& m, Workspace& W) {
    Side& a = m.side[kSideA];
    Side& b = m.side[kSideB];
    for (Pair& p : m.pairs) {
        const auto ia = size_t(p.a_index);
        const auto ib = size_t(p.b_index);
        const int32_t wa = a.work_location[ia + 1] - a.work_location[ia];
        const int32_t wb = b.work_location[ib + 1] - b.work_location[ib];
        if (VARTYC(a.dataset, W, p.a_index + 1) != VARTYC(b.dataset, W, p.b_index + 1)) {
            program::fail(Printing::Paged, msg::kMrgTypesDiffer, {int32_t(p.a), int32_t(p.b)});
            return false;
        }
        if (wa != wb) {
            program::fail(Printing::Paged, msg::kMrgWidthsDiffer, {int32_t(p.a), int32_t(p.b)});
            return false;
        }
        p.a_location = a.work_location[ia];
        p.b_location = b.work_location[ib];
        p.width = wa;
        p.a_column = a.output_column[ia];
        p.b_column = b.output_column[ib];
    }
    return true;
}

bool build(MergeState& m, Workspace& W) {
    const auto outputs = int32_t(m.output_order.size());
    const int32_t last = m.first_number + outputs - 1;
    SPACE(2);
    program::show(Printing::Paged, msg::kMrgFirstOutput, {m.first_number});
    program::show(Printing::Paged, msg::kMrgLastOutput, {last});
    if (m.dictionary_listing >= 0) {
        int32_t tag = 0;
        int32_t parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(msg::kMrgDictionarySection), 0, 0);
        LSTTTL(0, message_text(msg::kMrgDictionaryTitle));
    }
    // Both inputs are opened after the output dictionary: what they name is protected first.
    for (const Side& side : m.side) guard_step_input(definition("DICT", side.suffix));
    int32_t maximum = kCardWidth;
    int32_t reclen = 0;
    DDOPEN(definition("DICT", m.output_suffix), m.output, maximum, reclen, kFixedKind, kOutput);
    m.output_open = true;
    Card descriptor;
    if (DRCSET(descriptor, 0, m.first_number, last, 1) != 0) {
        program::fail(Printing::Paged, msg::kMrgDescriptorBad);
        return false;
    }
    DDWRITE(m.output, descriptor, kCardWidth);
    if (!open_side(m, kSideA, msg::kMrgANotOpened, W)) return false;
    if (!open_side(m, kSideB, msg::kMrgBNotOpened, W)) return false;
    for (Side& side : m.side) {
        side.output_column.assign(side.variables.size(), 0);
        side.output_number.assign(side.variables.size(), 0);
    }
    m.pad_record.assign(size_t(kMaxRecord), ' ');
    std::array<int32_t, 2> ordinal{0, 0};
    int32_t location = 1;
    bool binary_pads = false;
    for (int32_t i = 0; i < outputs; ++i) {
        const int32_t s = m.output_order[size_t(i)];
        const int32_t k = ++ordinal[size_t(s)];
        if (location + WRKWID(m.side[size_t(s)].dataset, W, k) - 1 > kMaxRecord) {
            program::fail(Printing::Paged, msg::kMrgRecordTooLong);
            return false;
        }
        if (!write_variable(m, s, k, m.first_number + i, location, binary_pads, W)) return false;
    }
    for (Side& side : m.side) set_work_locations(side, W);
    if (!check_pairs(m, W)) return false;
    m.record_length = location - 1;
    if (binary_pads) {
        EBEGIN(1);
        program::show(Printing::Paged, msg::kMrgBinaryPads);
        EEND();
    }
    // MAXB is kept as the largest multiple of the record length it holds; no file depends on
    // it.
    m.max_line = std::max(m.max_line, m.record_length);
    m.max_line -= m.max_line % std::max(m.record_length, 1);
    program::show(Printing::Paged, msg::kMrgRecordLength, {m.record_length});
    DDCLOSE(m.output);
    maximum = m.record_length;
    DDOPEN(definition("DATA", m.output_suffix), m.output, maximum, reclen, kFixedKind, kOutput);
    return true;
}

}  // namespace

void MRGDIC(MergeState& m, Workspace& W) {
    if (build(m, W)) return;
    m.error = true;
    if (m.output_open) DDCLOSE(m.output);
    m.output_open = false;
}

void MRGSEG(MergeState& m) {
    m.segments.clear();
    std::array<int32_t, 2> next{0, 0};  // the next entry of each side in output order
    for (size_t i = 0; i < m.output_order.size();) {
        const int32_t s = m.output_order[i];
        size_t j = i;
        while (j < m.output_order.size() && m.output_order[j] == s) ++j;
        const Side& side = m.side[size_t(s)];
        const auto first = size_t(next[size_t(s)]);
        const size_t after = first + (j - i);
        m.segments.push_back({s, side.work_location[first],
                              side.work_location[after] - side.work_location[first],
                              side.output_column[first]});
        next[size_t(s)] = int32_t(after);
        i = j;
    }
}

}  // namespace korva::merge
