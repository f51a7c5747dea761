// CLMATR: the square matrix of the matrix file on unit 9, read with MXREAD, and the selection
// of the VARS variables from it in the order of the file (the variable list is reordered to
// match). Refusals carry the program's prefixes; unit 9 is closed and kept on every path.
#include <algorithm>
#include <string>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/common/matrix_unit_reader.h"
#include "engine/programs/common/reading_unit.h"
#include "engine/programs/dazivivu/dazivivu_state.h"
#include "platform/platform.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kMatrixUnit = 9;
constexpr int32_t kRefused = 4;
constexpr std::string_view kKindPrefix = "0***E* CLS123 --- ";
constexpr std::string_view kRepeatPrefix = "0***E* CLS125 --- ";
constexpr std::string_view kLackPrefix = "0***E* CLS126 --- ";
constexpr std::string_view kEndPrefix = "0***E* CLS127 --- ";

// Opens unit 9 for reading unless it is open; false when it has no file to read.
bool open_matrix_unit() { return open_existing_for_reading(kMatrixUnit); }

void close_matrix_unit() {
    bool open = false;
    UISOPN(kMatrixUnit, open);
    if (open) UCLOSE(kMatrixUnit, 'K');
}

int32_t refuse(std::string_view prefix, int32_t number) {
    prefixed_error(prefix, number);
    close_matrix_unit();
    return kRefused;
}

int32_t refuse_size() {
    fail(msg::kDazMatrixTooLarge, {kMaxMatrixOrder});
    close_matrix_unit();
    return kRefused;
}

// The kind and order the descriptor gives, read ahead of the reader so that a matrix the
// program cannot take is refused before its values are read.
struct Descriptor {
    bool present = false;
    int32_t kind = 0;
    int32_t order = 0;
};

Descriptor descriptor_ahead() {
    Descriptor d;
    std::string card;
    d.present = PLATFORM.units.read_record(kMatrixUnit, card) == IoResult::Ok;
    PLATFORM.units.rewind(kMatrixUnit);
    const std::string image = matrix::card_image(card);
    d.kind = matrix::card_integer(image, 1, 4).value_or(0);
    d.order = matrix::card_integer(image, 5, 4).value_or(0);
    return d;
}

// Entry (r, c), r < c, of the upper triangle the file holds row by row.
float upper(const matrix::Matrix& m, int32_t r, int32_t c) {
    const int64_t order = m.rows;
    const int64_t at = (r - 1) * order - int64_t(r - 1) * r / 2 + (c - r) - 1;
    return m.values[size_t(at)];
}

}  // namespace

int32_t CLMATR(ClusterRun& run) {
    ClusterObjects& o = run.o;
    const int32_t nv = run.s.nv;
    if (nv > kMaxMatrixOrder) return fail(msg::kDazMatrixTooLarge, {kMaxMatrixOrder});
    if (!open_matrix_unit()) {
        prefixed_error(kEndPrefix, msg::kDazMatrixEnded);
        return kRefused;
    }
    const Descriptor ahead = descriptor_ahead();
    if (!ahead.present) return refuse(kEndPrefix, msg::kDazMatrixEnded);
    if (ahead.kind != matrix::kSquare) return refuse(kKindPrefix, msg::kDazMatrixKindWrong);
    if (ahead.order > kMaxMatrixOrder) return refuse_size();

    const matrix::MatrixLimits limits{kMaxMatrixOrder, kMaxMatrixOrder * (kMaxMatrixOrder - 1) / 2};
    matrix::Matrix m;
    FixedText<kMatrixMessageWidth> message;
    int32_t status = 0;
    MXREAD(kMatrixUnit, limits, m, 0, 0, status, message);
    switch (status) {
        case matrix::kRead:
            break;
        case matrix::kBadKind:
            return refuse(kKindPrefix, msg::kDazMatrixKindWrong);
        case matrix::kBadSize:
            fail(msg::kDazMatrixTooSmall);
            close_matrix_unit();
            return kRefused;
        case matrix::kTooManyValues:
            return refuse_size();
        default:
            return refuse(kEndPrefix, msg::kDazMatrixEnded);
    }
    if (m.kind != matrix::kSquare) return refuse(kKindPrefix, msg::kDazMatrixKindWrong);

    // Each record of the file that the list names takes the next list position, so the
    // selection ends in the file's order.
    std::vector<int32_t> row_of(size_t(nv), 0);
    std::vector<int16_t>& list = o.variables;
    std::string labels(size_t(nv) * kLabelWidth, ' ');
    int32_t count = 0;
    for (int32_t r = 1; r <= m.rows; ++r) {
        const int16_t code = m.codes[size_t(r - 1)];
        const auto from = list.begin() + count;
        const auto at = std::find(from, list.end(), code);
        if (at == list.end()) {
            if (std::find(list.begin(), from, code) != from)
                return refuse(kRepeatPrefix, msg::kDazMatrixRepeated);
            continue;
        }
        std::iter_swap(from, at);
        row_of[size_t(count)] = r;
        std::string name = m.names[size_t(r - 1)].substr(0, kLabelWidth);
        name.resize(kLabelWidth, ' ');
        labels.replace(size_t(count) * kLabelWidth, kLabelWidth, name);
        ++count;
    }
    if (count != nv) return refuse(kLackPrefix, msg::kDazMatrixLacksVariable);

    o.labels = labels;
    o.dys.assign(size_t(TRIIDX(nv, nv)), 0.0f);
    for (int32_t k = 1; k <= nv; ++k) {
        o.dys[size_t(TRIIDX(k, k) - 1)] = 1.0f;
        for (int32_t c = k + 1; c <= nv; ++c)
            o.dys[size_t(TRIIDX(k, c) - 1)] = upper(m, row_of[size_t(k - 1)], row_of[size_t(c - 1)]);
    }
    close_matrix_unit();
    return 0;
}

}  // namespace korva::dazivivu
