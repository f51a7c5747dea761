// What DADIVU prints and writes after the iterations of a number of dimensions: the final
// configuration and its matrix file on unit 2, the points sorted on each dimension, the table
// of data values, distances and fitted values, and the input matrices.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/dadivu/dadivu_state.h"

namespace korva::dadivu {

namespace {

// Used both for the format card and for the value cards, so the file describes its own numbers
// correctly; changing one use alone would make it unreadable by that card.
constexpr std::string_view kConfigurationFormat = "(10F7.3)";
constexpr int32_t kFormatColumn = 4;

// The normal length must not exceed the repeat count in the caller's layout, 15 or 16, or a slice
// would run over onto a second record.
int32_t per_line(const Settings& s, int32_t normal) { return s.short_tables ? 8 : normal; }

// Integers and reals as format items.
template <class T>
std::vector<FormatValue> items(std::string_view label, const std::vector<T>& values) {
    std::vector<FormatValue> out;
    // An empty label adds no item, so layouts without an A field start directly with the numbers.
    if (!label.empty()) out.emplace_back(label);
    for (const T& v : values) out.emplace_back(v);
    return out;
}

// The pointer leads into run.labels and holds only while that vector is unchanged; null means that
// no label has this number.
const MatrixLabel* label_of(const ScalingRun& run, int16_t number) {
    for (const MatrixLabel& l : run.labels)
        if (l.number == number) return &l;
    return nullptr;
}

// The unit is opened by the first card, so a run without WRIT does not touch it. It then stays
// open, and the configurations of later numbers of dimensions follow in the same file until DADIVU
// closes it.
matrix::MatrixCardWriter configuration_writer() {
    return matrix::MatrixCardWriter([](const std::string& card) {
        bool open = false;
        UISOPN(kConfigurationOutputUnit, open);
        if (!open) UOPEN(kConfigurationOutputUnit, 'W', 'F');
        write_unit_record(kConfigurationOutputUnit, card);
    });
}

std::vector<float> coordinates(const ScalingRun& run, int32_t p, int32_t ndim) {
    std::vector<float> row;
    for (int32_t k = 0; k < ndim; ++k) row.push_back(run.conf.at(p, k));
    return row;
}

}  // namespace

// scale returns this result as its own, so a failure here also ends the descent through the
// remaining numbers of dimensions.
int32_t print_results(ScalingRun& run, int32_t ndim) {
    const int32_t points = int32_t(run.points.size());
    open_section(4, msg::kDadResultSection);
    program::show(program::Printing::Layout, msg::kDadFinal, {points, ndim, run.stress});
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kDadCoordinates);
    HEND();
    std::vector<int32_t> axes;
    for (int32_t k = 1; k <= ndim; ++k) axes.push_back(k);
    print_layout("(5X,10I7)", items(std::string_view(), axes));

    matrix::MatrixCardWriter cards = configuration_writer();
    if (run.s.write_configuration) {
        // All labels are looked up before the first card is written, so a missing one fails the
        // run without leaving a half-written matrix.
        std::vector<const MatrixLabel*> labels;
        for (const int16_t number : run.points) {
            labels.push_back(label_of(run, number));
            if (labels.back() == nullptr)
                return program::fail_phase(program::Printing::Layout, msg::kDadInternalError);
        }
        // The cards go out as descriptor, format, labels in point order, then one row of values
        // per point from the loop below, in that same order.
        cards.rectangular_descriptor(points, ndim);
        cards.format_card(kConfigurationFormat, kFormatColumn);
        for (const MatrixLabel* l : labels) cards.label_card("#T", l->number, l->name, kNameWidth);
    }
    for (int32_t p = 0; p < points; ++p) {
        const std::vector<float> row = coordinates(run, p, ndim);
        // The braces make the point number the first item of the line; the coordinates are
        // appended after it.
        std::vector<FormatValue> line{int32_t(run.points[size_t(p)])};
        line.insert(line.end(), row.begin(), row.end());
        print_layout("(1X,I4,10F7.3)", line);
        if (run.s.write_configuration) cards.value_cards(kConfigurationFormat, row);
    }
    if (run.s.print_sorted) {
        open_section(4, msg::kDadSortedSection);
        MDPSRT(run, ndim);
    }
    open_section(4, msg::kDadFitSection);
    MDPFIT(run);
    return 0;
}

// Sorts copies of the coordinates axis by axis, so the configuration and the order of the points
// stay as they are for the next number of dimensions.
void MDPSRT(const ScalingRun& run, int32_t ndim) {
    const int32_t points = int32_t(run.points.size());
    const int32_t slice = per_line(run.s, 15);
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kDadSortedHeading);
    HEND();
    for (int32_t k = 0; k < ndim; ++k) {
        std::vector<float> x;
        std::vector<int32_t> numbers;
        for (int32_t p = 0; p < points; ++p) {
            x.push_back(run.conf.at(p, k));
            numbers.push_back(run.points[size_t(p)]);
        }
        // Ascending, with the point numbers carried along so that each stays above its coordinate.
        MDSORT(std::span(x), 1.0f, std::span(numbers));
        program::show(program::Printing::Layout, msg::kDadSortedDimension, {k + 1});
        // 20 points print as 15 and 5, or as 8, 8 and 4 with short tables.
        for (int32_t first = 0; first < points; first += slice) {
            const int32_t last = std::min(points, first + slice);
            const std::vector<int32_t> n(numbers.begin() + first, numbers.begin() + last);
            const std::vector<float> v(x.begin() + first, x.begin() + last);
            print_layout("('0',15I8)", items(std::string_view(), n));
            print_layout("(' ',15F8.3)", items(std::string_view(), v));
        }
    }
}

// Prints the arrays as the last MDMONO left them: in order of the data values and, under primary
// ties, by distance among equal values.
void MDPFIT(const ScalingRun& run) {
    const SelectedData& d = run.selected;
    const int32_t m = d.size();
    std::string labels[5];
    for (int32_t k = 0; k < 5; ++k) {
        labels[k] = message_text(msg::kDadFitRowLabel + k);
        // Padding first and cutting afterwards leaves exactly six characters, the width of the A6
        // field, whatever the length of the message.
        labels[k].resize(8, ' ');
        labels[k].resize(6);
    }
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kDadFitHeading);
    HEND();
    const int32_t slice = per_line(run.s, 16);
    // A remainder adds one slice: 20 values at 16 a line give 2. At least one is printed, so with
    // no values the row labels still appear.
    const int32_t slices = std::max(1, m / slice + (m % slice != 0 ? 1 : 0));
    for (int32_t s = 0; s < slices; ++s) {
        const int32_t first = s * slice;
        const int32_t last = std::min(m, first + slice);
        std::vector<int32_t> rows, columns;
        std::vector<float> values, dist, dhat;
        for (int32_t q = first; q < last; ++q) {
            // A pair holds places among the selected points, counted from 1; the listing shows the
            // variable numbers found there.
            rows.push_back(run.points[size_t(d.pairs[size_t(q)].i - 1)]);
            columns.push_back(run.points[size_t(d.pairs[size_t(q)].j - 1)]);
            values.push_back(d.values[size_t(q)]);
            dist.push_back(d.dist[size_t(q)]);
            dhat.push_back(d.dhat[size_t(q)]);
        }
        print_layout("(/,'0')", std::span<const FormatValue>());
        print_layout("(' ',A6,16I7)", items(labels[0], rows));
        print_layout("(' ',A6,16I7)", items(labels[1], columns));
        print_layout("(' ',A6,16F7.3)", items(labels[2], values));
        print_layout("(' ',A6,16F7.3)", items(labels[3], dist));
        print_layout("(' ',A6,16F7.3)", items(labels[4], dhat));
    }
}

// Kind 1 prints the data matrix, any other kind the weights. Both share the layout that the input
// form and the diagonal flag describe.
void MDPMAT(ScalingRun& run, int32_t kind) {
    const Settings& s = run.s;
    if (!s.print_matrices) return;
    const int32_t n = run.matrix_order;
    HBEGIN(2);
    program::show(program::Printing::Layout,
                  kind == 1 ? msg::kDadDataMatrix : msg::kDadWeightMatrix);
    HEND();
    const std::vector<float>& stored = kind == 1 ? run.data : run.weights;
    std::vector<float> full(size_t(n) * size_t(n), 0.0f);
    const auto at = [&](int32_t r, int32_t c) -> float& {
        return full[size_t(r - 1) * size_t(n) + size_t(c - 1)];
    };
    const bool square = s.input_form == kSquareForm;
    size_t k = 0;
    // Unpacks the stored values in row order, so k must advance exactly as they were stored. Order
    // 4 without diagonal starts at row 2 and takes 1, 2 and 3 values, 6 in all.
    for (int32_t r = square || s.diagonal ? 1 : 2; r <= n; ++r) {
        const int32_t length = square ? n : s.diagonal ? r : r - 1;
        for (int32_t c = 1; c <= length; ++c) at(r, c) = stored[k++];
    }
    const int32_t slice = per_line(s, 15);
    for (int32_t c1 = 1; c1 <= n; c1 += slice) {
        const int32_t c2 = std::min(c1 + slice - 1, n);
        std::vector<int32_t> heading;
        for (int32_t c = c1; c <= c2; ++c) heading.push_back(run.matrix_variables[size_t(c - 1)]);
        // In Fortran carriage control '0' skips a line and '1' starts a new page, so each further
        // slice of columns begins on its own page.
        print_layout(c1 == 1 ? "(/,'0',6X,15I8)" : "('1',6X,15I8)", items(std::string_view(), heading));
        // Without a diagonal the first variable of a slice has no value in it, so its row shows
        // only the number.
        if (!s.diagonal) print_layout("(' ',I4,2X,15F8.3)", {int32_t(run.matrix_variables[size_t(c1 - 1)])});
        for (int32_t r = s.diagonal ? c1 : c1 + 1; r <= n; ++r) {
            // In a lower triangle a row ends at its diagonal or just before it: row 3 prints 3
            // values with the diagonal and 2 without.
            const int32_t last = square ? c2 : s.diagonal ? std::min(c2, r) : std::min(c2, r - 1);
            std::vector<FormatValue> line{int32_t(run.matrix_variables[size_t(r - 1)])};
            for (int32_t c = c1; c <= last; ++c) line.emplace_back(at(r, c));
            print_layout("(' ',I4,2X,15F8.3)", line);
        }
    }
}

}  // namespace korva::dadivu
