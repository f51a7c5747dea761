// The rectangular shape's listing: the counts, means, standard deviations, correlations and
// covariances of the cells as row by column matrices in panels of 8 columns and pages of 50
// rows, each page with the column variables' identifiers and names.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/pearson/pearson_layouts.h"
#include "engine/programs/correlation/pearson/pearson_rect.h"
#include "engine/programs/correlation/pearson/pearson_state.h"

namespace korva::pearson {

namespace {

// Prints each kind of cell value through the same nested loops: kind, panel of columns, page of
// rows, row. PEARPR describes the kinds in a table and picks the values through a member pointer,
// while column_headings repeats the column headings on each page. The format is chosen row by row,
// after the row's values have been looked at.
constexpr int32_t kPanelColumns = 8;
constexpr int32_t kPageRows = 50;
constexpr int32_t kHeadingWidth = 133;
// Headings start 13 apart from here: the eighth begins at 26 + 7 * 13 = 117, and its field of 13
// still fits the width of 133.
constexpr int32_t kFirstHeadingColumn = 26;
constexpr int32_t kHeadingField = 13;
constexpr int32_t kHalfName = 12;
// A row whose values leave this range is printed in the exponent form.
constexpr double kFixedLow = -1e7;
constexpr double kFixedHigh = 1e8;

struct Kind {
    const std::vector<double> RectMatrices::*values;
    int32_t heading;
    int32_t section;  // 0: none of its own
    std::string_view field;  // of a cell
};

// A panel's row: the row variable and a field for each of the panel's columns.
std::string row_format(std::string_view field) {
    // The repeat count is that of a full panel. A field of F13.3, for example, would give
    // (1X,I3,1X,A24,8(F13.3)).
    return "(1X,I3,1X,A24," + std::to_string(kPanelColumns) + "(" + std::string(field) + "))";
}

// Both first and last count from 0 and are included.
void column_headings(const PearsonRun& s, int32_t first, int32_t last) {
    std::string ids(size_t(kHeadingWidth), ' ');
    std::vector<std::string> heads, tails;
    for (int32_t c = first; c <= last; ++c) {
        VARID(s.columns[size_t(c)], TextRef(ids), kHeadingField, 2,
              kFirstHeadingColumn + (c - first) * kHeadingField);
        const std::string_view name = s.column_names[size_t(c)].str();
        heads.emplace_back(name.substr(0, kHalfName));
        // A name is split over two lines, 12 characters each. The name must hold at least 12
        // characters, because substr throws when its start lies past the end.
        tails.emplace_back(name.substr(kHalfName, kHalfName));
    }
    write_unit_record(kResultsUnit, ids);
    std::vector<FormatValue> items(heads.begin(), heads.end());
    std::vector<std::string> records;
    format_write(message_format(msg::kPeaColumnNames), items, records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
    std::string line(30, ' ');
    // The second halves are joined by an asterisk, so they repeat every 13 characters like the
    // headings. The 30 blanks cover the 29 columns of the row number and name, plus one so that 12
    // characters end flush with a field of 13.
    for (size_t k = 0; k < tails.size(); ++k) line += (k == 0 ? "" : "*") + tails[k];
    write_unit_record(kResultsUnit, line);
    write_unit_record(kResultsUnit, std::string_view(" "));
}

}  // namespace

void PEARPR(const PearsonRun& s, const RectMatrices& m) {
    open_section(msg::kPeaRectSection);
    // The order matters: the loop below tests the index, with 3 as correlations and 4 as
    // covariances for the print options, and indexes under 3 taking with_cases as their flags.
    const Kind kinds[] = {
        {&RectMatrices::counts, msg::kPeaCountsHeading, 0, layout::kRectCount},
        {&RectMatrices::means, msg::kPeaMeansHeading, 0, layout::kRectMean},
        {&RectMatrices::sds, msg::kPeaSdsHeading, 0, layout::kRectSd},
        {&RectMatrices::correlations, msg::kPeaRectCorrelationHeading,
         msg::kPeaRectCorrelationSection, layout::kRectCorrelation},
        {&RectMatrices::covariances, msg::kPeaRectCovarianceHeading,
         msg::kPeaRectCovarianceSection, layout::kRectCovariance},
    };
    const std::string wide_format = row_format(layout::kRectWide);
    for (int32_t k = 0; k < 5; ++k) {
        if (k == 3 && !s.print_correlations) continue;
        if (k == 4 && !s.print_covariances) continue;
        const Kind& kind = kinds[k];
        const std::vector<double>& values = m.*kind.values;
        const std::string fixed_format = row_format(kind.field);
        bool first_page = true;
        // All pages of rows are printed for one panel before the next begins. With 20 columns and
        // 120 rows, panels start at 0, 8 and 16 and pages at 0, 50 and 100, making 9 pages per
        // kind.
        for (int32_t first = 0; first < m.columns; first += kPanelColumns) {
            const int32_t last = std::min(m.columns - 1, first + kPanelColumns - 1);
            for (int32_t top = 0; top < m.rows; top += kPageRows) {
                // The leading '1' is the Fortran carriage control for a new page.
                put("('1',20X,A80,/,/)", {s.title.str()});
                // A kind's own section opens once, on its first page. Counts, means and standard
                // deviations have none and stay under the section opened at the top.
                if (kind.section != 0 && first_page) open_section(kind.section);
                first_page = false;
                HBEGIN(2);
                program::show(program::Printing::Direct, kind.heading);
                HEND();
                column_headings(s, first, last);
                for (int32_t r = top; r < std::min(m.rows, top + kPageRows); ++r) {
                    std::vector<FormatValue> line{int32_t(s.rows[size_t(r)]),
                                                  s.names[size_t(r)].str()};
                    bool wide = false;
                    for (int32_t c = first; c <= last; ++c) {
                        const double v = m.at(values, r, c);
                        const std::vector<char>& defined = k < 3 ? m.with_cases : m.correlated;
                        const bool has_value = m.at(defined, r, c) != 0;
                        // One value out of range switches the whole row, since a row is written
                        // with a single format: 2.5e8 among small values is enough. Cells without
                        // a value are left out of the test.
                        wide = wide || (has_value && (v < kFixedLow || v > kFixedHigh));
                        if (k == 0) {
                            // Counts are passed as integers, dropping any fraction, so the row
                            // below keeps its own format for them even when wide is set.
                            line.emplace_back(int32_t(v));
                        } else {
                            line.emplace_back(shown(v, has_value));
                        }
                    }
                    put(k != 0 && wide ? wide_format : fixed_format, line);
                }
            }
        }
    }
}

}  // namespace korva::pearson
