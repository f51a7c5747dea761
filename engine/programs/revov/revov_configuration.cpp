// The configuration file of REVOV: written from the stored rows, read back for INIT=INCO.
#include "engine/programs/revov/revov_configuration.h"

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_classify.h"
#include "engine/programs/revov/revov_lines.h"

namespace korva::revov {

// The store is kept by reference, so it must outlive the writer and be filled before open() is
// called. After open(), row() is called once per stored row.
ConfigurationWriter::ConfigurationWriter(const ConfigurationStore& store, matrix::CardSink sink,
                                         std::function<void()> close)
    : store_(store), writer_(std::move(sink)), close_(std::move(close)) {}

void ConfigurationWriter::open() {
    if (!store_.stored) return;
    // Each row has nc group values followed by one scale, hence nc + 1 columns.
    writer_.rectangular_descriptor(store_.nr, store_.nc + 1);
    writer_.format_card(kConfigurationFormat, 5);
    counter_ = 0;
    open_ = true;
}

void ConfigurationWriter::row(std::string_view label) {
    if (!open_ || counter_ >= store_.nr) return;
    ++counter_;
    writer_.label_card("#T", counter_, label, kNameChars);
    // The values wait for the last label, so that all label cards come before the first value
    // card. With nr = 3 the first two calls write a label only, the third writes its label and
    // then the values of all three rows.
    if (counter_ < store_.nr) return;
    for (int32_t r = 0; r < store_.nr; ++r) {
        std::vector<float> values = store_.rows[size_t(r)];
        // Padding with 0, or cutting, to nc values keeps every row at the nc + 1 columns announced
        // by the descriptor. A row without a stored scale gets 1.
        values.resize(size_t(store_.nc), 0.0f);
        values.push_back(size_t(r) < store_.extra.size() ? store_.extra[size_t(r)] : 1.0f);
        writer_.value_cards(kConfigurationFormat, values);
    }
    // The file is complete: later rows find it closed.
    open_ = false;
    if (close_) close_();
}

int32_t read_configuration(const matrix::CardSource& cards, int32_t ng, int32_t nact, Stage& s) {
    std::string first;
    bool seen_first = false;
    // The reader gets its cards through this wrapper, which keeps a copy of the first one for the
    // kind test below.
    const matrix::CardSource next = [&](std::string& card) {
        if (!cards || !cards(card)) return false;
        if (!seen_first) {
            first = card;
            seen_first = true;
        }
        return true;
    };
    matrix::MatrixLimits limits;
    limits.max_order = kMaxColumns + kMaxGroups + 1;
    limits.max_values = kMaxColumns * (kMaxGroups + 1);
    matrix::Matrix m;
    const int32_t status = matrix::read_matrix(next, limits, m);
    const auto kind = matrix::card_integer(matrix::card_image(first), 1, 4);
    // Tested before the status, so that a matrix of another kind gets its own message even when
    // reading it failed.
    if (seen_first && kind && *kind != matrix::kRectangular)
        return program::fail_phase(program::Printing::Layout, msg::kRevConfigKind, {*kind});
    if (status != matrix::kRead)
        return program::fail_phase(program::Printing::Layout, msg::kRevConfigUnreadable);
    if (m.rows > nact)
        return program::fail_phase(program::Printing::Layout, msg::kRevConfigRows, {m.rows, nact});
    if (m.columns < ng)
        return program::fail_phase(program::Printing::Layout, msg::kRevConfigValues,
                                   {m.columns, ng});
    s.config_rows.clear();
    for (int32_t i = 0; i < m.rows; ++i) {
        const float* row = m.values.data() + size_t(i) * size_t(m.columns);
        // Only the first ng values are kept. A file written for 4 groups has 5 columns, and
        // reading it with ng = 4 drops the scale.
        s.config_rows.emplace_back(row, row + ng);
    }
    // From here on only the rows present in the file count as active columns.
    s.c.nact = m.rows;
    return 0;
}

}  // namespace korva::revov
