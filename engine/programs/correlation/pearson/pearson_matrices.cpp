// The square shape's matrices: the correlation, cross-product and covariance triangles printed
// in panels of columns, and the correlation and covariance matrices written to the matrix file
// (descriptor, value and vector format cards, variable cards, the strict upper triangle and
// the vectors of means and standard deviations).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/matrix_card_writer.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/pearson/pearson_square.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

constexpr int32_t kRowsPerPage = 27;
constexpr int32_t kTitleWidth = 48;

// How a matrix kind is printed and written.
struct MatrixForm {
    std::string value_format;  // of a printed row's values
    std::string heading_format;
    std::string file_format;
    std::string kind;  // columns 73-76 of its value cards
    int32_t per_line = 8;
};

const MatrixForm kCorrelationForm{"11F9.4", "I7,10I9", "8F9.6", "CORR", 11};
const MatrixForm kCrossProductForm{"1P8E12.4", "I8,7I12", "8F9.6", "XPRO", 8};
const MatrixForm kCovarianceForm{"1P8E12.4", "I8,7I12", "1P6E12.4", "COVA", 8};

// Value format, heading format and values per line by the magnitude of the values.
struct Magnitude {
    const char* value_format;
    const char* heading_format;
    int32_t per_line;
};
constexpr std::array<Magnitude, 10> kMagnitudes = {{
    {"11F09.4", "I07,10I09", 11},
    {"11F09.4", "I07,10I09", 11},
    {"11F09.4", "I07,10I09", 11},
    {"10F10.4", "I08,09I10", 10},
    {"10F10.3", "I08,09I10", 10},
    {"10F10.2", "I08,09I10", 10},
    {"09F11.2", "I09,09I11", 9},
    {"08F12.2", "I10,09I12", 8},
    {"07F13.2", "I11,09I13", 7},
    {"07F14.2", "I12,09I14", 7},
}};

// The printed form that suits values between low and high; the default form past 1e10.
MatrixForm sized(MatrixForm form, float low, float high) {
    const double t = std::max(std::fabs(10.0 * low), std::fabs(double(high)));
    for (size_t i = 0; i < kMagnitudes.size(); ++i) {
        if (std::pow(10.0, double(i + 1)) > t) {
            form.value_format = kMagnitudes[i].value_format;
            form.heading_format = kMagnitudes[i].heading_format;
            form.per_line = kMagnitudes[i].per_line;
            break;
        }
    }
    return form;
}

// The messages of one printed or written matrix.
struct MatrixMessages {
    int32_t title;
    int32_t page;
    int32_t mean_cards;
    int32_t sd_cards;
};
constexpr MatrixMessages kCorrelationMessages{msg::kPeaCorrelationTitle, msg::kPeaCorrelationPage,
                                              msg::kPeaCorrelationMeanCards,
                                              msg::kPeaCorrelationSdCards};
constexpr MatrixMessages kCrossProductMessages{msg::kPeaCrossProductTitle,
                                               msg::kPeaCorrelationPage, 0, 0};
constexpr MatrixMessages kCovarianceMessages{msg::kPeaCovarianceTitle, msg::kPeaCovariancePage,
                                             msg::kPeaCovarianceMeanCards,
                                             msg::kPeaCovarianceSdCards};

// One matrix of pair values; the diagonal, when given, is printed as the last value of a row.
// A pair that is not correlated (when the flags are given) or a diagonal value of a variable
// without a case is printed as asterisks; the matrix file keeps the value as it is.
struct PairMatrix {
    const std::vector<float>& pairs;
    const std::vector<float>* diagonal = nullptr;
    int32_t n = 0;
    const std::vector<char>* correlated = nullptr;
    const std::vector<VariableResult>* variables = nullptr;  // with the diagonal
    size_t index(int32_t a, int32_t b) const {  // a < b, from 0
        return size_t(a) * size_t(n) - size_t(a) * size_t(a + 1) / 2 + size_t(b - a - 1);
    }
    float at(int32_t a, int32_t b) const { return pairs[index(a, b)]; }
    FormatValue printed(int32_t a, int32_t b) const {
        return shown(at(a, b), correlated == nullptr || (*correlated)[index(a, b)]);
    }
    FormatValue printed_diagonal(int32_t a) const {
        return shown((*diagonal)[size_t(a)], (*variables)[size_t(a)].n > 0);
    }
};

void print_page_heading(const PearsonRun& s, const MatrixForm& form, const MatrixMessages& m,
                        int32_t page, int32_t first, int32_t last) {
    program::show(program::Printing::Direct, m.page, {s.title.str(), page});
    std::string title = message_text(m.title);
    title.resize(size_t(kTitleWidth), ' ');
    HBEGIN(2);
    put("('0',A48)", {std::string_view(title)});
    HEND();
    std::vector<FormatValue> numbers;
    for (int32_t c = first; c <= last; ++c) numbers.emplace_back(int32_t(s.rows[size_t(c)]));
    put("(/('0',26X,'VAR'," + form.heading_format + "))", numbers);
}

// The lower triangle in panels of columns, a page per panel and per kRowsPerPage rows.
void print_triangle(const PearsonRun& s, const PairMatrix& matrix, const MatrixForm& form,
                    const MatrixMessages& m) {
    const bool diagonal = matrix.diagonal != nullptr;
    const int32_t n = matrix.n;
    const int32_t last_column = diagonal ? n - 1 : n - 2;
    const std::string row_format = "('0',A24,I5," + form.value_format + ")";
    int32_t page = 0;
    for (int32_t first = 0; first <= last_column; first += form.per_line) {
        const int32_t last = std::min(last_column, first + form.per_line - 1);
        int32_t rows_on_page = 0;
        for (int32_t r = diagonal ? first : first + 1; r < n; ++r) {
            if (rows_on_page % kRowsPerPage == 0)
                print_page_heading(s, form, m, ++page, first, last);
            ++rows_on_page;
            std::vector<FormatValue> line{s.names[size_t(r)].str(), int32_t(s.rows[size_t(r)])};
            for (int32_t c = first; c <= std::min(last, r - 1); ++c)
                line.push_back(matrix.printed(c, r));
            if (diagonal && r <= last) line.push_back(matrix.printed_diagonal(r));
            put(row_format, line);
        }
    }
}

void write_matrix_file(const PearsonRun& s, const PairMatrix& matrix, const MatrixForm& form,
                       const MatrixMessages& m, const std::vector<float>& sds) {
    matrix::MatrixCardWriter cards(
        [](const std::string& card) { write_unit_record(kMatrixUnit, card); },
        matrix::CardPadding::ToCardWidth);
    const int32_t n = matrix.n;
    const std::string file_format = "(" + form.file_format + ")";
    cards.square_descriptor(n);
    cards.format_card(file_format, 5);
    cards.format_card(message_format(m.mean_cards), 5);
    for (int32_t k = 0; k < n; ++k) cards.label_card("#T", s.rows[size_t(k)], s.names[size_t(k)].str(), kNameWidth);
    matrix::CardTail tail{form.kind, 1, true};
    std::vector<float> row;
    for (int32_t a = 0; a + 1 < n; ++a) {
        row.clear();
        for (int32_t b = a + 1; b < n; ++b) row.push_back(matrix.at(a, b));
        cards.value_cards(file_format, row, &tail);
    }
    std::vector<float> means;
    for (const VariableResult& v : s.results) means.push_back(v.mean);
    cards.value_cards(message_format(m.mean_cards), means, &tail);
    cards.value_cards(message_format(m.sd_cards), sds, &tail);
}

}  // namespace

int32_t PEAMAT(PearsonRun& s, const SquareMatrices& m) {
    const int32_t n = int32_t(s.rows.size());
    std::vector<float> sds, sds_divisor_n, variances;
    float largest_variance = m.covariance_max;
    for (const VariableResult& v : s.results) {
        sds.push_back(v.sd);
        sds_divisor_n.push_back(float(sd_divisor_n(v.n, v.sd)));
        variances.push_back(float(variance_divisor_n(v.n, v.sd)));
        largest_variance = std::max(largest_variance, v.sd * v.sd);
    }
    if (s.print_correlations) {
        open_section(msg::kPeaCorrelationSection);
        print_triangle(s, PairMatrix{m.correlations, nullptr, n, &m.correlated},
                       kCorrelationForm, kCorrelationMessages);
    }
    if (s.write_correlations)
        write_matrix_file(s, PairMatrix{m.correlations, nullptr, n}, kCorrelationForm,
                          kCorrelationMessages, sds);
    if (s.print_cross_products) {
        open_section(msg::kPeaCrossProductSection);
        print_triangle(s, PairMatrix{m.cross_products, nullptr, n},
                       sized(kCrossProductForm, m.cross_min, m.cross_max), kCrossProductMessages);
    }
    const MatrixForm covariance = sized(kCovarianceForm, m.covariance_min, largest_variance);
    if (s.print_covariances) {
        open_section(msg::kPeaCovarianceSection);
        print_triangle(s, PairMatrix{m.covariances, &variances, n, &m.correlated, &s.results},
                       covariance, kCovarianceMessages);
    }
    if (s.write_covariances)
        write_matrix_file(s, PairMatrix{m.covariances, nullptr, n}, covariance,
                          kCovarianceMessages, sds_divisor_n);
    return 0;
}

}  // namespace korva::pearson
