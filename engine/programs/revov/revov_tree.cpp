// TYTREE: the tree of REVOV's merges drawn with characters, one column of 4 characters per
// group, one level per merge from the last at the top, the height of a level in proportion to
// its criterion (at most kMaxLevelLines lines); with several final groups one tree per final
// group, side by side.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_results.h"

namespace korva::revov {

namespace {

enum Cell : int32_t { kNoLine = 0, kBar = 1, kLine = 2, kLeftEnd = 3, kRightEnd = 4 };

// The columns: every final group in ascending number, each followed by the groups it absorbed
// in the order of their merges, each of those followed at once by its own.
std::vector<int32_t> column_order(const TreeInput& t) {
    const int32_t groups = int32_t(t.numbers.size());
    std::vector<std::vector<int32_t>> absorbed(size_t(groups) + 1);
    std::vector<bool> merged_away(size_t(groups) + 1, false), merged(size_t(groups) + 1, false);
    for (const MergeRecord& m : t.merges) {
        absorbed[size_t(m.a)].push_back(m.b);
        merged_away[size_t(m.b)] = true;
        merged[size_t(m.a)] = merged[size_t(m.b)] = true;
    }
    std::vector<int32_t> roots;
    for (int32_t g = 1; g <= groups; ++g)
        if (!merged_away[size_t(g)] && t.numbers[size_t(g - 1)] != 0 && (merged[size_t(g)] || t.weights[size_t(g - 1)] > 0))
            roots.push_back(g);
    std::stable_sort(roots.begin(), roots.end(), [&](int32_t x, int32_t y) {
        return t.numbers[size_t(x - 1)] < t.numbers[size_t(y - 1)];
    });
    std::vector<int32_t> order;
    const std::function<void(int32_t)> visit = [&](int32_t g) {
        order.push_back(g);
        for (int32_t child : absorbed[size_t(g)]) visit(child);
    };
    for (int32_t root : roots) visit(root);
    return order;
}

std::string merge_cell(int32_t code) {
    switch (code) {
        case kBar:
        case kLeftEnd: return "....";
        case kLine: return ":   ";
        case kRightEnd: return ".   ";
        default: return "    ";
    }
}

}  // namespace

TreeSpacing tree_spacing(const TreeInput& t) {
    // In proportion to the smallest positive criterion, at least one line.
    int64_t smallest = 0, largest = 0;
    for (const MergeRecord& m : t.merges) {
        if (m.criterion > 0 && (smallest == 0 || m.criterion < smallest)) smallest = m.criterion;
        largest = std::max(largest, m.criterion);
    }
    const float cmin = smallest > 0 ? float(smallest) : 1.0f;
    TreeSpacing s;
    s.scaled = float(largest) / cmin + 0.5f >= float(kMaxLevelLines + 1);
    // Criteria of very different sizes would draw millions of lines: the largest gets the most
    // lines a level may have, the others their share of it.
    const float unit = s.scaled ? float(largest) / float(kMaxLevelLines) : cmin;
    for (const MergeRecord& m : t.merges)
        s.lines.push_back(std::max(1, int32_t(float(m.criterion) / unit + 0.5f)));
    return s;
}

std::vector<std::string> tree_lines(const TreeInput& t) {
    const std::vector<int32_t> u = column_order(t);
    const int32_t nc = int32_t(u.size()), nl = int32_t(t.merges.size());
    // g[i][m]: the cell of column i at level m (from 0).
    std::vector<std::vector<int32_t>> g(size_t(nc), std::vector<int32_t>(size_t(nl), kNoLine));
    for (int32_t i = 0; i < nc; ++i) {
        int32_t last = -1;
        for (int32_t m = 0; m < nl; ++m)
            if (u[size_t(i)] == t.merges[size_t(m)].a || u[size_t(i)] == t.merges[size_t(m)].b) {
                g[size_t(i)][size_t(m)] = kBar;
                last = m;
            }
        for (int32_t m = 0; m <= last; ++m)
            if (g[size_t(i)][size_t(m)] == kNoLine) g[size_t(i)][size_t(m)] = kLine;
    }
    for (int32_t m = 0; m < nl; ++m) {
        int32_t f = -1, s = -1;
        for (int32_t i = 0; i < nc && s < 0; ++i)
            if (g[size_t(i)][size_t(m)] == kBar) {
                if (f < 0)
                    f = i;
                else
                    s = i;
            }
        if (f < 0 || s < 0) continue;
        g[size_t(f)][size_t(m)] = kLeftEnd;
        g[size_t(s)][size_t(m)] = kRightEnd;
        for (int32_t i = f + 1; i < s; ++i) g[size_t(i)][size_t(m)] = kBar;
    }
    const std::vector<int32_t> spacing_lines = tree_spacing(t).lines;
    std::vector<std::string> lines;
    for (int32_t m = nl - 1; m >= 0; --m) {
        std::string merge = " ", spacing = " ";
        for (int32_t i = 0; i < nc; ++i) {
            merge += merge_cell(g[size_t(i)][size_t(m)]);
            const bool line = m == 0 ? g[size_t(i)][0] != kNoLine
                                     : g[size_t(i)][size_t(m)] >= kLine && g[size_t(i)][size_t(m - 1)] >= kLine;
            spacing += line ? ":   " : "    ";
        }
        merge += ' ';
        spacing += ' ';
        lines.push_back(merge);
        for (int32_t k = 0; k < spacing_lines[size_t(m)]; ++k) lines.push_back(spacing);
    }
    std::string numbers = " ", weights = "0";
    for (int32_t i = 0; i < nc; ++i) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "T%2d ", t.numbers[size_t(u[size_t(i)] - 1)] % 100);
        numbers += cell;
        std::snprintf(cell, sizeof cell, "%4d", t.weights[size_t(u[size_t(i)] - 1)] % 10000);
        weights += cell;
    }
    lines.push_back(numbers);
    lines.push_back(weights);
    return lines;
}

void TYTREE(const TreeInput& t) {
    if (t.merges.empty()) return;
    TAGLEV(3);
    open_named_section(msg::kRevTreeSection);
    heading(msg::kRevTreeHeading);
    if (tree_spacing(t).scaled)
        program::show_in_block(1, program::Printing::Layout, msg::kRevTreeSpacingScaled,
                               {kMaxLevelLines, kMaxLevelLines});
    for (const std::string& line : tree_lines(t)) PRTLIN(std::string_view(line));
}

}  // namespace korva::revov
