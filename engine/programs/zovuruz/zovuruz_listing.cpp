// The shared steps of ZOVURUZ's analyses: the statistics of the basic sample, the work-space
// check, and the listings of the analysed cases (PRIN=DATA) for two groups and for more.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/zovuruz/zovuruz_analysis.h"

namespace korva::zovuruz {

namespace {

constexpr int32_t kValuesPerBlock = 12;

// The layouts of one data listing.
struct DataLayout {
    std::string_view header;     // with the block's labels
    std::string_view separator;  // with three asterisk items per variable
    std::string_view label;      // group label line; empty: none
    std::string_view values;     // ID and the block's values
    std::string_view block_end;  // after each block; empty: none
};

constexpr DataLayout kTwoLayout{"(/,9X,'*',/,9X,'*',12(5X,A4,1X))",
                                "(9X,'*',/,1X,9('*'),12(2A4,A2))", "",
                                "(1X,3X,A4,' *',12F10.2)", ""};
constexpr DataLayout kMultiLayout{"(/,11X,'*',/,1X,10X,'*',12(5X,A4,1X))",
                                  "(1X,10X,'*',/,1X,11('*'),12(2A4,A2))",
                                  "(' Gr.:  ',A4,'*')", "(1X,5X,A4,1X,'*',12F10.2)", "(///)"};

void print_cases(const ZovuruzRun& s, const DataLayout& layout, Block b, int32_t first,
                 int32_t last) {
    for (int32_t i = b.first; i < b.first + b.count; ++i) {
        std::vector<FormatValue> line{std::string_view(s.cases.id(i))};
        const auto x = s.cases.x(i);
        for (int32_t j = first; j < last; ++j) line.emplace_back(x[size_t(j)]);
        print_values(layout.values, line);
    }
}

void print_separator(const DataLayout& layout, int32_t columns) {
    std::vector<FormatValue> stars;
    for (int32_t j = 0; j < columns; ++j)
        stars.insert(stars.end(), {FormatValue("****"), FormatValue("****"), FormatValue("**")});
    print_values(layout.separator, stars);
}

// The sample's cases in blocks of variables: grouped (one separator and, in the multi-group
// layout, a label line per group) or anonymous (one separator before all cases).
void print_sample(const ZovuruzRun& s, const DataLayout& layout, bool test, bool anonymous) {
    const int32_t n = s.ctl.nvar;
    for (int32_t first = 0; first < n; first += kValuesPerBlock) {
        const int32_t last = std::min(n, first + kValuesPerBlock);
        std::vector<FormatValue> labels;
        for (int32_t j = first; j < last; ++j) labels.emplace_back(std::string_view(s.var_labels[size_t(j)]));
        print_values(layout.header, labels);
        if (anonymous) {
            print_separator(layout, last - first);
            print_cases(s, layout, s.anonymous_block(), first, last);
        } else {
            for (int32_t g = 1; g <= s.ctl.ng; ++g) {
                print_separator(layout, last - first);
                if (!layout.label.empty())
                    print_layout(layout.label, {std::string_view(s.ctl.labels[size_t(g - 1)])});
                print_cases(s, layout, test ? s.test_block(g) : s.basic_block(g), first, last);
            }
        }
        if (!layout.block_end.empty()) print_layout(layout.block_end);
    }
}

void print_samples(const ZovuruzRun& s, const DataLayout& layout, int32_t test_message,
                   int32_t anonymous_message) {
    print_sample(s, layout, false, false);
    if (s.nt > 0) {
        show(test_message);
        print_sample(s, layout, true, false);
    }
    if (s.na > 0) {
        show(anonymous_message);
        print_sample(s, layout, false, true);
    }
}

}  // namespace

GroupStatistics basic_statistics(const ZovuruzRun& s) {
    std::vector<GroupCases> groups(static_cast<size_t>(s.ctl.ng));
    for (int32_t g = 1; g <= s.ctl.ng; ++g) {
        const Block b = s.basic_block(g);
        for (int32_t i = b.first; i < b.first + b.count; ++i) {
            groups[size_t(g - 1)].x.push_back(s.cases.x(i));
            groups[size_t(g - 1)].w.push_back(s.cases.w(i));
        }
    }
    return group_statistics(groups, s.ctl.nvar);
}

bool memory_short(ZovuruzRun& s, int64_t need, int32_t message) {
    if (s.ctl.memo >= need) return false;
    const int32_t words = int32_t(std::min<int64_t>(need, INT32_MAX));
    fail(message, {words, s.ctl.memo});
    s.ctl.memo = words;
    return true;
}

void DSLST2(const ZovuruzRun& s) {
    open_section(msg::kZovTwoDataSection);
    show(msg::kZovTwoDataBasic);
    print_samples(s, kTwoLayout, msg::kZovTwoDataTest, msg::kZovTwoDataAnonymous);
}

void DSLSTM(const ZovuruzRun& s) {
    open_section(msg::kZovMultiDataSection);
    show(msg::kZovMultiDataBasic);
    print_samples(s, kMultiLayout, msg::kZovMultiDataTest, msg::kZovMultiDataAnonymous);
}

}  // namespace korva::zovuruz
