// REGRESSN's two starting matrices: the raw cross-products normalised to a unit diagonal (for
// regressions through the origin) and the correlations, with their scales, the optional
// listings of the three matrices, and the correlation matrix file with means and deviations.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/sweep_operator.h"
#include "engine/programs/regression/regressn/regressn_state.h"

namespace korva::regressn {

namespace {

void print_matrix(const RegressnRun& s, const Packed& m, int32_t section, int32_t heading) {
    program::open_section(section);
    HBEGIN(2);
    program::show(program::Printing::Direct, heading);
    HEND();
    REGMPR(s, m, s.master, s.master_count());
}

// m scaled to a unit diagonal by scales; false when a product of two scales is 0.
bool normalise(const Packed& m, const std::vector<double>& scale, Packed& out) {
    const int32_t n = int32_t(scale.size());
    out.assign(m.size(), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            const double product = scale[size_t(i)] * scale[size_t(j)];
            if (product == 0.0) return false;
            const size_t at = size_t(program::packed_index(i, j));
            out[at] = m[at] / product;
        }
        if (scale[size_t(i)] == 0.0) return false;
        out[size_t(program::packed_index(i, i))] = 1.0;
    }
    return true;
}

void write_matrix_file(const RegressnRun& s) {
    matrix::MatrixCardWriter cards(
        [](const std::string& card) { write_unit_record(kMatrixOutUnit, TextView(card)); },
        matrix::CardPadding::ToCardWidth);
    const int32_t m = s.master_count();
    matrix::CardTail count{"N =", int32_t(s.n), false};
    cards.square_descriptor(m, &count);
    cards.format_card("(6F11.7)", 6);
    cards.format_card("(4E15.7)", 7);
    for (int32_t i = 0; i < m; ++i)
        cards.label_card("#T", s.master[size_t(i)], s.names[size_t(i)].str(), kNameWidth);
    matrix::CardTail tail{"REG", 1, true};
    std::vector<float> row;
    for (int32_t r = 0; r + 1 < m; ++r) {
        row.clear();
        for (int32_t c = r + 1; c < m; ++c)
            row.push_back(float(s.correlations[size_t(program::packed_index(r, c))]));
        cards.value_cards("(6F11.7)", row, &tail);
    }
    const auto vector_cards = [&](const char* kind, const std::vector<double>& values) {
        tail.text = kind;
        const std::vector<float> single(values.begin(), values.end());
        cards.value_cards("(4E15.7)", single, &tail);
    };
    vector_cards("MEAN", s.means);
    vector_cards("SDEV", s.sds);
}

}  // namespace

int32_t REGCOR(RegressnRun& s) {
    const int32_t m = s.master_count();
    s.rss.assign(size_t(m), 0.0);
    s.sq.assign(size_t(m), 0.0);
    if (s.matrix_input != 0) {
        const double n = double(s.case_count);
        for (int32_t i = 0; i < m; ++i) {
            const double sd = s.sds[size_t(i)], mean = s.means[size_t(i)];
            // A deviation of 0 would divide the coefficients by a scale of 0.
            if (sd == 0.0) return program::fail(program::Printing::Direct, msg::kRegZeroScale);
            s.rss[size_t(i)] = std::sqrt((n - 1) * sd * sd);
            s.sq[size_t(i)] = std::sqrt(n * mean * mean + (n - 1) * sd * sd);
        }
    } else {
        if (s.print_cross_products)
            print_matrix(s, s.cross_products, msg::kRegCrossProductSection,
                         msg::kRegCrossProductHeading);
        for (int32_t i = 0; i < m; ++i)
            s.sq[size_t(i)] = std::sqrt(s.cross_products[size_t(program::packed_index(i, i))]);
        if (!normalise(s.cross_products, s.sq, s.raw_normalised))
            return program::fail(program::Printing::Direct, msg::kRegZeroScale);
        // s.correlations holds the sums of products of deviations until here.
        const Packed about_means = s.correlations;
        if (s.print_moments)
            print_matrix(s, about_means, msg::kRegMomentSection, msg::kRegMomentHeading);
        for (int32_t i = 0; i < m; ++i)
            s.rss[size_t(i)] = std::sqrt(std::max(0.0, about_means[size_t(program::packed_index(i, i))]));
        if (!normalise(about_means, s.rss, s.correlations))
            return program::fail(program::Printing::Direct, msg::kRegZeroScale);
    }
    s.print_mode = 1;
    if (s.print_correlations)
        print_matrix(s, s.correlations, msg::kRegCorrelationSection, msg::kRegCorrelationHeading);
    if (s.matrix_input == 0 && s.write_matrix) write_matrix_file(s);
    return 0;
}

}  // namespace korva::regressn
