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

// Index of the first scale of 0, -1 when none: such a variable has no correlations.
int32_t zero_scale(const std::vector<double>& scale) {
    for (size_t i = 0; i < scale.size(); ++i)
        if (scale[i] == 0.0) return int32_t(i);
    return -1;
}

// m scaled to a unit diagonal by scales, none of them 0.
void normalise(const Packed& m, const std::vector<double>& scale, Packed& out) {
    const int32_t n = int32_t(scale.size());
    out.assign(m.size(), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < i; ++j) {
            const size_t at = size_t(program::packed_index(i, j));
            out[at] = m[at] / (scale[size_t(i)] * scale[size_t(j)]);
        }
        out[size_t(program::packed_index(i, i))] = 1.0;
    }
}

// REG926 for the variable of master index i: its identifier, for a dummy with its code, and
// its name.
[[noreturn]] void fail_zero_scale(const RegressnRun& s, int32_t i) {
    std::string who = program::variable_identifier(s.master[size_t(i)]);
    who.erase(0, who.find_first_not_of(' '));
    if (const CategoryEntry* c = s.category_of(i)) who += " code " + std::to_string(c->code);
    std::string name(s.names[size_t(i)].str());
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) who += " (" + name + ")";
    program::fail_step(program::Printing::Direct, msg::kRegZeroScale, {std::string_view(who)});
}

// Scales m to a unit diagonal into out; REG926 when a scale is 0.
void scaled(const RegressnRun& s, const Packed& m, const std::vector<double>& scale,
               Packed& out) {
    if (const int32_t i = zero_scale(scale); i >= 0) fail_zero_scale(s, i);
    normalise(m, scale, out);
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

void REGCOR(RegressnRun& s) {
    const int32_t m = s.master_count();
    s.rss.assign(size_t(m), 0.0);
    s.sq.assign(size_t(m), 0.0);
    if (s.matrix_input != 0) {
        const double n = double(s.case_count);
        for (int32_t i = 0; i < m; ++i) {
            const double sd = s.sds[size_t(i)], mean = s.means[size_t(i)];
            // A deviation of 0 would divide the coefficients by a scale of 0.
            if (sd == 0.0) fail_zero_scale(s, i);
            s.rss[size_t(i)] = std::sqrt((n - 1) * sd * sd);
            s.sq[size_t(i)] = std::sqrt(n * mean * mean + (n - 1) * sd * sd);
        }
    } else {
        if (s.print_cross_products)
            print_matrix(s, s.cross_products, msg::kRegCrossProductSection,
                         msg::kRegCrossProductHeading);
        for (int32_t i = 0; i < m; ++i)
            s.sq[size_t(i)] = std::sqrt(s.cross_products[size_t(program::packed_index(i, i))]);
        scaled(s, s.cross_products, s.sq, s.raw_normalised);
        // s.correlations holds the sums of products of deviations until here.
        const Packed about_means = s.correlations;
        if (s.print_moments)
            print_matrix(s, about_means, msg::kRegMomentSection, msg::kRegMomentHeading);
        for (int32_t i = 0; i < m; ++i)
            s.rss[size_t(i)] = std::sqrt(std::max(0.0, about_means[size_t(program::packed_index(i, i))]));
        scaled(s, about_means, s.rss, s.correlations);
    }
    s.print_mode = 1;
    if (s.print_correlations)
        print_matrix(s, s.correlations, msg::kRegCorrelationSection, msg::kRegCorrelationHeading);
    if (s.matrix_input == 0 && s.write_matrix) write_matrix_file(s);
}

}  // namespace korva::regressn
