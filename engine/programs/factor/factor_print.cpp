// FACTOR's listing of the data pass and the analysed matrix.
#include "engine/programs/factor/factor_print.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_stats.h"

namespace korva::factor {

namespace {

// Must agree with the 15F7.1 in the case line of print_data_listing.
constexpr int32_t kDataSlice = 15;
// Must agree with the 25A5 and 25I5 in print_matrix.
constexpr int32_t kMatrixSlice = 25;

// The 4-character word of a code in a word list ("PRIN", "SUPP" and the like).
std::string word_of(std::string_view list, int32_t code) {
    // Word n starts at character 4 * n, so code 2 in " -- PRINSUPPP&S " reads "SUPP". A negative
    // code reads the first word and a code past the end gives four blanks, so no code reads
    // outside the list.
    const size_t at = size_t(std::max(code, 0)) * 4;
    return at + 4 <= list.size() ? std::string(list.substr(at, 4)) : std::string("    ");
}

// Prints the variables in blocks of up to 15 columns and runs through all cases again for each
// block. With 40 variables the blocks hold 15, 15 and 10.
void print_data_listing(const FactorRun& s) {
    open_section(3, msg::kFacDataSection);
    for (int32_t first = 0; first < s.nv; first += kDataSlice) {
        const int32_t last = std::min(s.nv, first + kDataSlice);
        // The two overall totals come before the variable sums, just as two values of the case's
        // own come before its data in each line below.
        std::vector<FormatValue> labels, totals{s.tw, s.gt};
        for (int32_t p = first; p < last; ++p) {
            labels.emplace_back(std::string_view(s.lab[size_t(p)]));
            totals.emplace_back(s.sum[size_t(p)]);
        }
        print_layout(message_format(msg::kFacDataLabels), labels);
        print_layout(message_format(msg::kFacDataTotals), totals);
        print_layout("(' ',63('--'))");
        for (int32_t i = 1; i <= s.cases.count(); ++i) {
            const auto record = s.cases.record(i);
            const std::string label = case_label(s, record[0]);
            // In a case record the identifier is at 0, the two leading values are at ntran + 1 and
            // ntran + 2, and the analysed variables start at ntran + 3.
            std::vector<FormatValue> line{std::string_view(label), record[size_t(s.ntran) + 1],
                                          record[size_t(s.ntran) + 2]};
            for (int32_t p = first; p < last; ++p)
                line.emplace_back(record[size_t(s.ntran + 3 + p)]);
            print_layout("(1X,A4,' |',F5.2,F7.0,'|',15F7.1)", line);
        }
    }
}

}  // namespace

// An alphabetic identifier is stored as four characters in the bytes of the float, so it is copied
// bytewise; a numeric one is written through I4. If formatting yields no record, four blanks keep
// the column in place.
std::string case_label(const FactorRun& s, float id) {
    if (s.id_alphabetic) {
        char chars[4];
        std::memcpy(chars, &id, 4);
        return std::string(chars, 4);
    }
    std::vector<std::string> records;
    const FormatValue v[] = {identifier_number(id)};
    format_write("(I4)", v, records);
    return records.empty() ? std::string("    ") : records[0];
}

void print_plot_requests(const FactorRun& s) {
    // In each of these lists a word's position is its code, and each word is padded to four
    // characters. Inserting or shortening a word shifts the meaning of all codes after it.
    constexpr std::string_view kPoints = " -- PRINSUPPP&S ";
    constexpr std::string_view kRepr = "COORBASVNORM";
    constexpr std::string_view kOvlp = "    FIRSLISTDEN ";
    constexpr std::string_view kForm = "NONSSTAN";
    constexpr std::string_view kAnsp = "ALL CRSPSSPRNSSPCOVACORR";
    program::show(program::Printing::Layout, msg::kFacPlotRequests);
    print_layout("('0  X   Y  OBSP  VARP  REPR  NCHA  OVLP  PAGES  FORM  ANSP')");
    for (const PlotRequest& r : s.plots) {
        // The words are kept in named strings because the print call receives views of them.
        const std::string obsp = word_of(kPoints, r.obsp), varp = word_of(kPoints, r.varp);
        const std::string repr = word_of(kRepr, r.repr), ovlp = word_of(kOvlp, r.ovlp);
        const std::string form = word_of(kForm, r.form), ansp = word_of(kAnsp, r.ansp);
        print_layout("(' ',I3,I4,'  ',A4,'  ',A4,'  ',A4,I5,'   ',A4,I5,'    ',A4,'  ',A4)",
                     {r.x, r.y, std::string_view(obsp), std::string_view(varp),
                      std::string_view(repr), r.ncha, std::string_view(ovlp), r.page,
                      std::string_view(form), std::string_view(ansp)});
    }
}

// statdata 1 prints the statistics, 2 the data listing and 3 both. A degenerate principal variable
// found with the statistics ends the step before the listing; with statdata 2 this check is not
// made here.
int32_t print_statistics(const FactorRun& s) {
    if ((s.statdata & 1) != 0) {
        open_section(3, msg::kFacStatisticsSection);
        HBEGIN(2);
        program::show(program::Printing::Layout, msg::kFacStatisticsHeading);
        HEND();
        int32_t degenerate = 0;
        for (int32_t p = 0; p < s.nv; ++p) {
            const size_t q = size_t(p);
            const VariableStatistics v =
                variable_statistics(s.valid_counts[q], s.sumw[q], s.sum[q], s.meansq[q], s.var[q],
                                    s.sum3[q], s.sum4[q]);
            // With no weight the variable has no minimum or maximum to show, so both fields are
            // printed as undefined.
            const bool none = s.sumw[q] <= 0;
            // A statistic not computed has no value: its field shows asterisks.
            const auto shown = [](double x) {
                return x == double(kNotComputed) ? FormatValue::undefined() : FormatValue(x);
            };
            print_layout("(1X,I5,1X,A5,I4,6F11.2,F15.4,2F12.4,F12.2)",
                         {s.variable_number(p), std::string_view(s.lab[q]), s.order[q],
                          none ? FormatValue::undefined() : FormatValue(s.minimum[q]),
                          none ? FormatValue::undefined() : FormatValue(s.maximum[q]),
                          shown(v.mean), shown(v.sd), shown(v.cv), s.sum[q], shown(v.variance),
                          shown(v.skewness), shown(v.kurtosis), s.sumw[q]});
            // A supplementary variable without variance only gets missing coordinates.
            if (v.degenerate && p < s.npv && degenerate == 0) degenerate = s.variable_number(p);
        }
        if (degenerate != 0)
            return program::fail_phase(program::Printing::Layout, msg::kFacDegenerate,
                                       {degenerate});
    }
    if (s.statdata >= 2) print_data_listing(s);
    return 0;
}

// The sign of the result selects the message and its size is the number reported: -7 gives the
// negative-data message with 7, and 7 gives the degenerate message with 7.
int32_t form_matrix(FactorRun& s) {
    const int32_t result = form_analysed_matrix(s);
    if (result < 0)
        return program::fail_phase(program::Printing::Layout, msg::kFacNegativeData, {-result});
    if (result > 0)
        return program::fail_phase(program::Printing::Layout, msg::kFacDegenerate, {result});
    return 0;
}

void print_matrix(FactorRun& s) {
    open_section(3, msg::kFacAnalysisSection, s.analysis_title);
    TAGLEV(4);
    open_section(4, s.matr > 0 ? msg::kFacMatrixSection : msg::kFacTraceSection);
    HBEGIN(2);
    program::show(program::Printing::Layout, msg::kFacAnalysisHeading,
                  {std::string_view(s.analysis_title)});
    HEND();
    print_layout("(1X,A80)", {s.title.str()});
    // Gathered even when the matrix is not printed, because the trace is shown in either case. The
    // scaling below rests on the largest diagonal element alone.
    double trace = 0, largest = 0;
    for (int32_t j = 1; j <= s.npv; ++j) {
        trace += s.at(j, j);
        largest = std::max(largest, std::fabs(s.at(j, j)));
    }
    if (s.matr > 0) {
        int32_t e = 0;
        if (largest > 0) {
            // Picks a power of ten that suits five-character fields. A largest value of 0.05 gives
            // e = 4 and prints as 500. For 5000000 the cut gives -3, raised to -2, and it prints
            // as 50000.
            e = int32_t(3 - std::log10(largest));
            if (e < 0) ++e;
        }
        // These two kinds use a fixed scale that replaces the computed one, so 0.25 prints as
        // 2500.
        if (s.kind == kNssp || s.kind == kCorr) e = 4;
        const double factor = std::pow(10.0, e);
        // The heading shows a whole power of ten and says whether values were multiplied or
        // divided by it: e = -2 is reported as divided by 100.
        const int32_t shown = int32_t(std::lround(std::pow(10.0, std::abs(e))));
        for (int32_t first = 1; first <= s.npv; first += kMatrixSlice) {
            const int32_t last = std::min(s.npv, first + kMatrixSlice - 1);
            HBEGIN(2);
            program::show(program::Printing::Layout,
                          factor >= 1 ? msg::kFacMatrixTimes : msg::kFacMatrixDivided, {shown});
            HEND();
            std::vector<FormatValue> labels;
            for (int32_t j = first; j <= last; ++j)
                labels.emplace_back(std::string_view(s.lab[size_t(j - 1)]));
            print_layout("(6X,25A5)", labels);
            // Only the lower triangle is printed, so rows above the block's first column have
            // nothing in it. With 30 variables the second block holds rows and columns 26 to 30.
            for (int32_t j = first; j <= s.npv; ++j) {
                std::vector<FormatValue> line{std::string_view(s.lab[size_t(j - 1)])};
                for (int32_t i = first; i <= std::min(j, last); ++i)
                    line.emplace_back(int32_t(s.at(j, i) * factor + 0.5));
                print_layout("(1X,A4,25I5)", line);
            }
        }
    }
    open_section(4, msg::kFacEigenSection);
    // This is the unscaled sum of the diagonal; the power of ten used for the matrix does not
    // affect it.
    program::show(program::Printing::Layout, msg::kFacTrace, {trace});
}

}  // namespace korva::factor
