// SRCSUM: the final summary of a grown tree: the final groups and the share of the variation
// they explain, the analysis of the variation, the splits with the statistics of each split
// group, the final groups, the percentages explained per predictor and group and, for CHI, the
// distribution of each group. It builds the code labels the group tables print.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/vizodu/vizodu_tree.h"

namespace korva::vizodu {

namespace {

constexpr size_t kLabelWidth = 16;       // a CLABEL entry
constexpr size_t kCodeLabelWidth = 8;    // a code label of the dictionary
constexpr size_t kTitleWidth = 72;       // MTITLE
constexpr int32_t kSummaryPageCheck = 14;
constexpr int32_t kSummaryGroup = -99;   // SRCSPL without the group number
constexpr std::string_view kPercentOptions = "00000000110010000000000";
constexpr std::string_view kCategoryOptions = "00000000010010000000000";
constexpr std::string_view kDependentOptions = "00000000010010000000001";
constexpr int32_t kPlaces = 6;
constexpr int32_t kDecimals = 2;

// The label of code on requested variable k; the code written with format message when the
// dictionary has no label for it.
std::string code_label(const Run& s, Workspace& W, int32_t k, int32_t code, int32_t format) {
    std::string label(CODLAB(s.dataset, W, k, int16_t(code)).str());
    if (TextView(label).trimmed_size() == 0) label = format_message(format, {code});
    // Pads a short label and cuts a long one to 8 characters; the 8 blanks added below make each
    // entry exactly 16 wide, as the replacement in build_code_labels requires. Any other length
    // would shift the entries after it.
    label.resize(kCodeLabelWidth, ' ');
    return label + std::string(kLabelWidth - kCodeLabelWidth, ' ');
}

void build_code_labels(Run& s, Workspace& W) {
    // One string holds all labels in fixed slots, numbered from 1 like s.codes: code index 3
    // starts at offset 32.
    s.code_labels.assign(size_t(s.ncode) * kLabelWidth, ' ');
    auto put = [&](int32_t i, const std::string& label) {
        s.code_labels.replace(size_t(i - 1) * kLabelWidth, kLabelWidth, label);
    };
    // The category codes are the first ncat entries of s.codes. With two or more dependents their
    // slots stay blank, and print_distributions prints the code numbers instead.
    if (s.ncat > 0 && s.ndep < 2)
        for (int32_t k = 1; k <= s.ncat; ++k)
            put(k, code_label(s, W, 1, s.codes[size_t(k)], msg::kVizCategoryLabel));
    // A predictor owns the code indexes offset+1 to offset+count; offset 3 and count 4 mean slots
    // 4 to 7.
    for (const Predictor& p : s.predictors)
        for (int32_t j = p.offset + 1; j <= p.offset + p.count; ++j)
            put(j, code_label(s, W, p.position, s.codes[size_t(j)], msg::kVizCodeLabel));
}

// A line that starts a new page when n more lines would not fit.
std::string checked(std::string line, int32_t n) {
    // Column 1 is the carriage control character, where '1' means a new page. Overwriting only
    // that character leaves the text columns where they are.
    if (PAGFIT(n) && !line.empty()) line[0] = '1';
    return line;
}

void blank(std::string& line, size_t from, size_t to) {
    // Both bounds count from 1 and are inclusive, so 30 to 53 clears indexes 29 to 52. A shorter
    // line must grow first, or the fill would run past its end.
    if (line.size() < to) line.resize(to, ' ');
    std::fill(line.begin() + std::ptrdiff_t(from - 1), line.begin() + std::ptrdiff_t(to), ' ');
}

void print_text_line(int32_t number, int32_t page_check) {
    skip_print(checked(message_text(number), page_check));
}

// The group's lines: the split table (split) or the table of final groups.
void print_group(const Run& s, int32_t g, bool split) {
    const GroupRecord& r = s.groups[size_t(g)];
    const auto& w = r.word;
    const bool unweighted = s.iweig == 0;
    const float variation = w[size_t(s.variation_word())];
    if (s.analysis == kChi) {
        const int32_t number = split ? msg::kVizGroupChi : msg::kVizFinalChi;
        // The split table asks for more room than the final one because SRCSUM prints the
        // description of the split right after the group.
        std::string line = checked(message_line(number, {g, r.count, w[2], variation}), split ? 7 : 2);
        // Without a weight variable the weight sum is blanked rather than left out of the message,
        // so the variation after it keeps its columns.
        if (unweighted) blank(line, split ? 32 : 30, split ? 55 : 53);
        skip_print(line);
        return;
    }
    const bool mean = s.analysis == kMean;
    const int32_t check = mean ? (split ? 9 : 3) : (split ? 12 : 4);
    std::string line =
        checked(message_line(mean ? msg::kVizGroupMean : msg::kVizGroupRegr, {g, r.count, w[2]}), check);
    if (unweighted) blank(line, 32, 160);
    skip_print(line);
    if (mean) {
        skip_print(message_line(msg::kVizGroupMeanValues, {w[3], w[4], w[5]}));
        return;
    }
    skip_print(message_line(msg::kVizGroupRegrY, {w[3], w[4]}));
    skip_print(message_line(msg::kVizGroupRegrX, {w[5], w[6]}));
    skip_print(message_line(msg::kVizGroupRegrLine, {w[7], w[8]}));
    skip_print(message_line(split ? msg::kVizGroupRegrFit : msg::kVizFinalRegrFit, {w[9], w[10]}));
}

// The groups (a final one marked *), then the predictors' identifiers.
std::string group_labels(const Run& s) {
    std::string labels;
    for (int32_t g = 1; g <= s.ngroup; ++g) {
        std::string l = std::to_string(g);
        // A positive status is the number of the split that divided the group; 0 (still open) and
        // -1 (could not be split) both mean a final group.
        if (s.groups[size_t(g)].status <= 0) l += '*';
        l.resize(kMatprtNameWidth, ' ');
        labels += l;
    }
    return labels;
}

std::string predictor_labels(const Run& s) {
    std::string labels;
    for (const Predictor& p : s.predictors) {
        std::string l = identifier(s.vars[size_t(p.position - 1)]);
        l.resize(kMatprtNameWidth, ' ');
        labels += l;
    }
    return labels;
}

void print_percentages(const Run& s, const std::string& groups) {
    print_text_line(msg::kVizPercentTable, 6);
    const std::string predictors = predictor_labels(s);
    MatrixPrintRequest r;
    // SRCTRE sizes the array for the largest possible tree, so only the leading part is in use.
    // Each group takes npred() consecutive values: 5 groups and 3 predictors use the first 15.
    r.reals = std::span<const float>(s.percents).first(size_t(s.ngroup) * size_t(s.npred()));
    r.rows = s.npred();
    r.columns = s.ngroup;
    r.leading = s.npred();
    r.places = kPlaces;
    r.decimals = kDecimals;
    r.options = kPercentOptions;
    r.title = " ";
    r.row_names = TextView(predictors);
    r.row_step = 1;
    r.column_names = TextView(groups);
    r.column_step = 1;
    MATPRT(r);
}

// The category shares of each group in per cent, NCAT by NGROUP.
void print_distributions(const Run& s, const std::string& groups) {
    std::vector<float> shares(size_t(s.ncat) * size_t(s.ngroup), 0.0f);
    for (int32_t g = 1; g <= s.ngroup; ++g) {
        const auto& w = s.groups[size_t(g)].word;
        float sum = 0;
        for (int32_t k = 1; k <= s.ncat; ++k) sum += w[size_t(k + 2)];
        for (int32_t k = 1; k <= s.ncat; ++k) {
            // The values lie group after group, with the categories running fastest; rows and
            // leading below must both stay ncat to match.
            float& v = shares[size_t(g - 1) * size_t(s.ncat) + size_t(k - 1)];
            v = w[size_t(k + 2)];
            // Counts 30 and 10 become 75 and 25 per cent. When the sum is 0 the counts stay as
            // they are, which avoids a division by 0.
            if (sum != 0) v = v / sum * 100.0f;
        }
    }
    std::string title = message_text(msg::kVizDistributionTitle);
    title.resize(kTitleWidth, ' ');
    std::vector<int16_t> dependents;
    for (int32_t k = 1; k <= s.ncat; ++k) dependents.push_back(int16_t(s.codes[size_t(k)]));
    MatrixPrintRequest r;
    r.reals = shares;
    r.rows = s.ncat;
    r.columns = s.ngroup;
    r.leading = s.ncat;
    r.places = kPlaces;
    r.decimals = kDecimals;
    r.title = title;
    r.column_names = TextView(groups);
    r.column_step = 1;
    // A single dependent can take its row names from the start of code_labels, since its
    // categories fill the first slots.
    if (s.ndep < 2) {
        r.options = kCategoryOptions;
        r.row_names = TextView(s.code_labels);
        r.row_step = 2;
    } else {
        r.options = kDependentOptions;
        r.row_codes = dependents;
        r.row_step = 0;
    }
    MATPRT(r);
}

}  // namespace

int32_t SRCSUM(Run& s, Workspace& W) {
    build_code_labels(s, W);
    // Each split adds two groups and uses up one, so S splits give 2S + 1 groups, of which S + 1
    // are final: 3 splits make 7 groups and 4 final ones.
    const int32_t final_groups = (s.ngroup + 1) / 2;
    double explained = 0;
    // Each gain is a group's variation less that of its two parts, so the sum over all splits is
    // the total variation less what remains within the final groups. Slot 0 of s.finals is not
    // used.
    for (int32_t t = 1; t <= s.nsplit; ++t) explained += double(s.finals[size_t(t)].gain);
    const float e = float(explained);
    const float total = s.variation(1);
    const float share = total > 0 ? float(100.0 * double(e) / double(total)) : 0.0f;
    // The weight sum of group 1 stands for the number of cases and loses its fraction: 120.7 gives
    // 119 degrees of freedom.
    const int32_t freedom = int32_t(s.groups[1].word[2]) - 1;

    HBEGIN(2);
    print_squeezed(checked(format_message(msg::kVizFinalGroupCount, {final_groups}), kSummaryPageCheck));
    HEND();
    print_squeezed(format_message(msg::kVizExplainedShare, {share}));
    print_message_line(msg::kVizVariationTable);
    program::show(program::Printing::Layout, msg::kVizVariationColumns);
    program::show(program::Printing::Layout, msg::kVizBetweenGroups, {e, final_groups - 1});
    // Both columns add up to the total line: with a weight sum of 100 and 4 final groups, the
    // degrees of freedom are 3 between, 96 within and 99 in total.
    program::show(program::Printing::Layout, msg::kVizWithinGroups,
                  {float(double(total) - double(e)), freedom - (final_groups - 1)});
    program::show(program::Printing::Layout, msg::kVizTotalVariation, {total, freedom});
    // Without variation or without a split there is nothing for the remaining tables to show. The
    // negated test also stops on a NaN total.
    if (!(total > 0) || s.nsplit == 0) return 1;

    print_text_line(msg::kVizSplitsTable, kSummaryPageCheck);
    for (int32_t t = 1; t <= s.nsplit; ++t) {
        const SplitRecord& r = s.finals[size_t(t)];
        // Shows the statistics of the group that was divided, followed by its split; the group
        // number is left out of the description because this line has just given it.
        print_group(s, r.group, true);
        SRCSPL(s, r, kSummaryGroup);
    }
    print_message_line(msg::kVizFinalGroupsTable);
    for (int32_t g = 1; g <= s.ngroup; ++g)
        if (s.groups[size_t(g)].status <= 0) print_group(s, g, false);

    // Both matrices share these column names, so a group carries the same number and asterisk in
    // each.
    const std::string groups = group_labels(s);
    print_percentages(s, groups);
    if (s.analysis == kChi) print_distributions(s, groups);
    return 0;
}

}  // namespace korva::vizodu
