// DADIVU's input: the data and weight matrices read by the standard-form reader or the
// lower-triangle and square reader (read_matrix) into their stored layout, the starting
// configuration, and MDSELV's selection of the data values that the scaling works on.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"
#include "platform/platform.h"

namespace korva::dadivu {

namespace {

// Fills the run with its matrices and starting configuration, then reduces them to the list of
// values to be scaled. read_matrices comes first: it reads the data matrix, then the optional
// weights, whose order is checked against the data, then the optional start. Both matrix readers
// leave their values row by row in one flat layout, described by first_stored_row and
// stored_row_length. MDSELV walks data and weights together in that same layout, so a change to
// the layout must reach the readers and the selection alike. Functions returning int32_t status
// give 0 for success.
constexpr int32_t kDataKind = 1;
constexpr int32_t kWeightKind = 2;
// The readers take the format from columns 3-74, the configuration reader from columns 3-80.
constexpr int32_t kMatrixFormatWidth = 72;
// Columns 3 to 80 are 80 - 2 = 78 characters, taken from index 2 of the card.
constexpr int32_t kStartFormatWidth = 78;

// The message numbers in which the two matrix readers differ, so that read_matrix can serve both.
// The tables below are filled by position and must keep this field order.
struct ReaderMessages {
    int32_t kind, order, order_bad, section, data_labels, weight_labels, label_heading;
};
constexpr ReaderMessages kStandardMessages{
    msg::kDadStandardKind,       msg::kDadStandardOrder,       msg::kDadStandardOrderBad,
    msg::kDadStandardSection,    msg::kDadStandardDataLabels,  msg::kDadStandardWeightLabels,
    msg::kDadStandardLabelHeading};
constexpr ReaderMessages kLowerMessages{
    msg::kDadLowerKind,       msg::kDadLowerOrder,       msg::kDadLowerOrderBad,
    msg::kDadLowerSection,    msg::kDadLowerDataLabels,  msg::kDadLowerWeightLabels,
    msg::kDadLowerLabelHeading};

// The unit is captured by value, so the source stays usable after this call returns. Any result
// other than Ok, end of file included, counts as no card.
matrix::CardSource cards_of(int32_t unit) {
    return [unit](std::string& record) {
        return PLATFORM.units.read_record(unit, record) == IoResult::Ok;
    };
}

// On failure card keeps its former contents, so callers must test the result before using it.
bool next_card(const matrix::CardSource& next, std::string& card) {
    std::string record;
    if (!next(record)) return false;
    card = matrix::card_image(record);
    return true;
}

// Values in a stored row of the layout.
int32_t stored_row_length(const Settings& s, int32_t order, int32_t row) {
    // A square matrix stores full rows, and the diagonal setting has no effect on it. In a
    // triangle of order 4, row 3 has 3 values with the diagonal and 2 without.
    if (s.input_form == kSquareForm) return order;
    return s.diagonal ? row : row - 1;
}
int32_t first_stored_row(const Settings& s) {
    // Without the diagonal, row 1 of a triangle is empty, so the rows start at 2 and no read is
    // attempted for it.
    return s.input_form == kSquareForm || s.diagonal ? 1 : 2;
}
int32_t stored_values(const Settings& s, int32_t order) {
    // For order 4 this gives 16 for a square, 1 + 2 + 3 + 4 = 10 for a triangle with the diagonal
    // and 1 + 2 + 3 = 6 without.
    int32_t count = 0;
    for (int32_t r = first_stored_row(s); r <= order; ++r) count += stored_row_length(s, order, r);
    return count;
}

std::string name_of(const matrix::LabelCard& label) {
    // Longer names are cut and shorter ones padded with blanks, so every name has exactly
    // kNameWidth characters.
    std::string name = label.name.substr(0, size_t(kNameWidth));
    name.resize(size_t(kNameWidth), ' ');
    return name;
}

// The upper triangle by rows, with or without the diagonal, turned into the lower-triangle
// layout: layout row i, column j holds element (j, i) of the file.
bool read_standard_rows(const matrix::CardSource& next, const Settings& s, int32_t order,
                        std::string_view format, std::vector<float>& out) {
    const int32_t per_card = matrix::MXNPR(format, kMatrixFormatWidth);
    // The file runs along rows of the upper triangle while the layout needs its columns, so all
    // values are held here before any is passed on.
    std::vector<float> full(size_t(order) * size_t(order), 0.0f);
    const auto at = [&](int32_t r, int32_t c) -> float& {
        return full[size_t(r - 1) * size_t(order) + size_t(c - 1)];
    };
    // Without the diagonal the last row has no values, and so no cards.
    const int32_t last_row = s.diagonal ? order : order - 1;
    for (int32_t r = 1; r <= last_row; ++r) {
        const int32_t first = s.diagonal ? r : r + 1;
        std::vector<float> row(size_t(order - first + 1));
        if (!matrix::read_row(next, format, per_card, row)) return false;
        for (int32_t c = first; c <= order; ++c) at(r, c) = row[size_t(c - first)];
    }
    // For order 3 without the diagonal the file gives (1,2), (1,3), then (2,3). Layout row 2 takes
    // (1,2) and row 3 takes (1,3) and (2,3).
    for (int32_t i = first_stored_row(s); i <= order; ++i)
        for (int32_t j = 1; j <= stored_row_length(s, order, i); ++j) out.push_back(at(j, i));
    return true;
}

// The file's rows already have the stored shape, full or triangular, so each is appended as it is
// read. A failed read can leave earlier rows in out.
bool read_stored_rows(const matrix::CardSource& next, const Settings& s, int32_t order,
                      std::string_view format, std::vector<float>& out) {
    const int32_t per_card = matrix::MXNPR(format, kMatrixFormatWidth);
    for (int32_t i = first_stored_row(s); i <= order; ++i) {
        std::vector<float> row(size_t(stored_row_length(s, order, i)));
        if (!matrix::read_row(next, format, per_card, row)) return false;
        out.insert(out.end(), row.begin(), row.end());
    }
    return true;
}

// Standard, or lower triangle or square: one matrix of kind (data or
// weights) from unit.
int32_t read_matrix(ScalingRun& run, int32_t kind, int32_t unit, bool standard) {
    const Settings& s = run.s;
    const ReaderMessages& m = standard ? kStandardMessages : kLowerMessages;
    if (!open_for_reading(unit)) return program::fail_phase(program::Printing::Layout, m.kind);
    const matrix::CardSource next = cards_of(unit);
    std::string card;
    if (!next_card(next, card)) return program::fail_phase(program::Printing::Layout, m.kind);
    const auto matrix_kind = matrix::card_integer(card, 1, 4);
    if (!matrix_kind || *matrix_kind != matrix::kSquare)
        return program::fail_phase(program::Printing::Layout, m.kind);
    const auto order_field = matrix::card_integer(card, 5, 4);
    if (!order_field)
        return program::fail_phase(program::Printing::Layout, msg::kDadUnreadableCard);
    const int32_t order = *order_field;
    // Shown ahead of the range check, so that a refused order still appears in the listing.
    if (kind == kDataKind) program::show(program::Printing::Layout, m.order, {order});
    if (order < 2 || order > kMaxPoints)
        return program::fail_phase(program::Printing::Layout, m.order_bad);
    // Weights are matched to data by their place in the layout, so the orders must agree. The data
    // matrix must therefore have been read first, as it sets matrix_order.
    if (kind == kWeightKind && order != run.matrix_order)
        return program::fail_phase(program::Printing::Layout, msg::kDadWeightOrder,
                                   {order, run.matrix_order});
    // Checked from the order alone, before any value is read or stored.
    if (stored_values(s, order) > kMaxValues)
        return program::fail_phase(program::Printing::Layout, msg::kDadTooManyValues);
    if (s.print_matrices) {
        if (kind == kDataKind) open_section(3, m.section);
        HBEGIN(2);
        program::show(program::Printing::Layout,
                      kind == kDataKind ? m.data_labels : m.weight_labels);
        HEND();
        program::show(program::Printing::Layout, m.label_heading);
    }

    // Two format cards precede the labels: the first describes the matrix values, the second the
    // means and standard deviations that follow them.
    std::string formats[2];
    for (std::string& format : formats) {
        if (!next_card(next, card))
            return program::fail_phase(program::Printing::Layout, msg::kDadUnreadableCard);
        format = card.substr(2, size_t(kMatrixFormatWidth));
    }
    run.matrix_variables.assign(size_t(order), 0);
    // Labels come from the data matrix only; those of a weight matrix are printed but not kept.
    if (kind == kDataKind) run.labels.clear();
    for (int32_t v = 0; v < order; ++v) {
        if (!next_card(next, card))
            return program::fail_phase(program::Printing::Layout, msg::kDadUnreadableCard);
        const auto label = matrix::parse_label(card);
        if (!label) return program::fail_phase(program::Printing::Layout, msg::kDadUnreadableCard);
        const std::string name = name_of(*label);
        run.matrix_variables[size_t(v)] = label->code;
        if (kind == kDataKind) run.labels.push_back({label->code, name});
        if (s.print_matrices) print_layout("(' ',7X,I4,7X,A24)", {label->code, std::string_view(name)});
    }
    // Until MDSELV narrows them to a selection, the points are all variables of the matrix.
    run.points = run.matrix_variables;
    run.matrix_order = order;

    std::vector<float>& out = kind == kDataKind ? run.data : run.weights;
    // Clearing also drops the weights of 1 that read_matrices puts in before a weight matrix is
    // read.
    out.clear();
    const bool read = standard ? read_standard_rows(next, s, order, formats[0], out)
                               : read_stored_rows(next, s, order, formats[0], out);
    if (!read) return program::fail_phase(program::Printing::Layout, msg::kDadUnreadableCard);
    // The means and standard deviations are passed over; they may be absent. A format without
    // a count would read to the end of the file, so then nothing is read.
    const int32_t per_card = matrix::MXNPR(formats[1], kMatrixFormatWidth);
    std::vector<float> vector(static_cast<size_t>(order));
    if (per_card > 0 && matrix::read_row(next, formats[1], per_card, vector))
        matrix::read_row(next, formats[1], per_card, vector);
    // kMatrixUnit is left where reading stopped, while any other unit goes back to its first card.
    if (unit != kMatrixUnit) PLATFORM.units.rewind(unit);
    return 0;
}

int32_t points_expected(const ScalingRun& run) {
    if (run.s.variables.empty()) return run.matrix_order;
    // The list may name a variable twice, and std::unique drops only neighbouring repeats, hence
    // the sorted copy: 3, 5, 3 counts as 2 points.
    std::vector<int16_t> distinct = run.s.variables;
    std::sort(distinct.begin(), distinct.end());
    return int32_t(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
}

// The starting configuration: one row per point, its first DMAX columns kept.
int32_t read_start(ScalingRun& run) {
    const Settings& s = run.s;
    run.configuration_given = 1.0f;
    const int32_t unit = s.start_unit;
    bool was_open = false;
    // This has to come before open_for_reading, after which it would no longer show whether the
    // unit was open beforehand.
    UISOPN(unit, was_open);
    if (!open_for_reading(unit))
        return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
    if (unit == kStartFileUnit && !was_open) run.start_unit_opened = true;
    const matrix::CardSource next = cards_of(unit);
    std::string card;
    if (!next_card(next, card))
        return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
    const auto kind = matrix::card_integer(card, 1, 4);
    const auto rows = matrix::card_integer(card, 5, 4);
    const auto columns = matrix::card_integer(card, 9, 4);
    if (!kind || !rows || !columns || *kind != matrix::kRectangular)
        return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
    if (!next_card(next, card))
        return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
    const std::string format = card.substr(2, size_t(kStartFormatWidth));
    program::show(program::Printing::Layout, msg::kDadStartSize, {*rows, *columns});
    // The start needs one row for each point that will be scaled, not for each matrix row. MDSELV
    // has not yet reduced run.points, so the number is worked out from the selection.
    if (*rows <= 0 || *columns == 0 || *rows > kMaxPoints || *rows != points_expected(run))
        return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
    if (*columns < s.dmax)
        return program::fail_phase(program::Printing::Layout, msg::kDadStartTooNarrow);
    program::show(program::Printing::Layout, msg::kDadStartPoints);
    for (int32_t p = 0; p < *rows; ++p) {
        if (!next_card(next, card))
            return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
        const auto label = matrix::parse_label(card);
        if (!label) return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
        // The labels are only listed, not compared with the matrix variables. Rows go to points by
        // position, so they must be in the order of the points, which is matrix order.
        print_layout("(1X,I5,2X,A24)", {label->code, std::string_view(name_of(*label))});
    }
    const int32_t per_card = matrix::MXNPR(format, kStartFormatWidth);
    std::vector<float> row(static_cast<size_t>(*columns));
    for (int32_t p = 0; p < *rows; ++p) {
        if (!matrix::read_row(next, format, per_card, row))
            return program::fail_phase(program::Printing::Layout, msg::kDadStartRefused);
        // As many columns as conf has room for are stored, even beyond DMAX; the listing below
        // shows the whole row.
        for (int32_t k = 0; k < std::min(*columns, kMaxDimensions); ++k) run.conf.at(p, k) = row[size_t(k)];
        std::vector<FormatValue> items(row.begin(), row.end());
        print_layout("(5X,10F10.3)", items);
    }
    return 0;
}

}  // namespace

int32_t read_matrices(ScalingRun& run) {
    Settings& s = run.s;
    // Must be settled before the next line, which gives both triangular forms the same value;
    // after that they can no longer be told apart.
    const bool standard = s.input_form == kLowerForm;
    if (s.input_form == kLowerBeforeReading) s.input_form = kLowerForm;
    if (read_matrix(run, kDataKind, s.data_unit, standard) != 0) return 1;
    // Without a weight matrix each value counts with weight 1, and MDSELV can index the weights in
    // either case.
    run.weights.assign(run.data.size(), 1.0f);
    if (s.weights && read_matrix(run, kWeightKind, s.weight_unit, standard) != 0) return 1;
    if (s.start && read_start(run) != 0) return 1;
    if (s.print_matrices) {
        MDPMAT(run, kDataKind);
        if (s.weights) MDPMAT(run, kWeightKind);
    }
    return 0;
}

// Builds the list of pairs to be scaled from the stored matrices. position maps a matrix row to
// its point number, 0 when not selected. With variables 10, 20, 30, 40 and a selection of 40, 20,
// the points are 20, 40, so position[2] is 1, position[4] is 2, and cell (4,2) becomes pair (2,1).
// Returns nonzero for an unknown variable, a conflict between data and weights, or no values left.
int32_t MDSELV(ScalingRun& run) {
    const Settings& s = run.s;
    const int32_t order = run.matrix_order;
    std::vector<int32_t> position(size_t(order) + 1, 0);
    if (!s.variables.empty()) {
        const auto& rows = run.matrix_variables;
        for (const int16_t v : s.variables)
            if (std::find(rows.begin(), rows.end(), v) == rows.end())
                return program::fail_phase(program::Printing::Layout, msg::kDadUnknownVariable,
                                           {v});
        // The points in matrix order, so that their labels follow the pairs.
        run.points.clear();
        for (int32_t r = 1; r <= order; ++r) {
            const int16_t v = rows[size_t(r - 1)];
            if (std::find(s.variables.begin(), s.variables.end(), v) == s.variables.end()) continue;
            run.points.push_back(v);
            position[size_t(r)] = int32_t(run.points.size());
        }
    } else {
        for (int32_t r = 1; r <= order; ++r) position[size_t(r)] = r;
    }

    SelectedData& d = run.selected;
    d = SelectedData{};
    int32_t errors = 0;
    size_t k = 0;
    for (int32_t r = first_stored_row(s); r <= order; ++r) {
        // k advances in the loop header, so it stays in step with the stored cells even when a
        // cell is skipped.
        for (int32_t c = 1; c <= stored_row_length(s, order, r); ++c, ++k) {
            if (position[size_t(r)] == 0 || position[size_t(c)] == 0) continue;
            const float v = run.data[k];
            const float w = run.weights[k];
            // A value equal to the cutoff is also missing. The s.weights test matters because the
            // default weights are 1 and would otherwise turn each missing value into an error.
            if (v <= s.cutoff) {
                if (s.weights && w > 0) {
                    // Messages give the matrix row and column, not the point numbers after
                    // selection.
                    program::fail(program::Printing::Layout, msg::kDadMissingWeighted, {r, c});
                    ++errors;
                }
                continue;
            }
            // A value that is present needs a positive weight: with cutoff 0, value 3 and weight 0
            // is an error, while value 0 and weight 0 is passed over silently.
            if (w <= 0) {
                program::fail(program::Printing::Layout, msg::kDadWeightNotPositive, {r, c});
                ++errors;
                continue;
            }
            d.values.push_back(v);
            d.weights.push_back(w);
            d.pairs.push_back({int16_t(position[size_t(r)]), int16_t(position[size_t(c)]), 0});
            d.weight_sum += w;
        }
    }
    // Errors are counted instead of ending the loop, so one run lists every conflicting cell.
    if (errors > 0) return 1;
    if (d.values.empty()) return program::fail_phase(program::Printing::Layout, msg::kDadNoValues);
    return 0;
}

}  // namespace korva::dadivu
