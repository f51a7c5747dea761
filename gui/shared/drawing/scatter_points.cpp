// Points of a scatter cell: passes over the brushing states, grouped by colour and symbol kind,
// each group's symbol drawn once into two small images that are then copied onto every free
// pixel of the occupancy grid (AND over the background image, OR of the image on black), the
// places of a group handed to the context at once.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>

#include "gui/shared/case_ranges.h"
#include "gui/shared/drawing/scatter_cells.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/large_pages.h"

namespace korva::gui::scatter {
namespace {

constexpr int kImageSize = 12;
// Marks taken in any order pay a read of the whole grid: for at least one case per this many
// of its bytes.
constexpr std::size_t kCasesPerGridByte = 4;
constexpr int kCentre = 6;

// The cases of one pass and how each is drawn.
struct Pass {
    enum class Style { Own, Group };
    Style style = Style::Own;
    bool erase = false;      // in the cell background colour
    bool fillFirst = false;  // clear the cell interior before drawing
};

struct GroupKey {
    int code, kind;
    bool operator==(const GroupKey&) const = default;
};
struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const { return std::hash<long long>()((static_cast<long long>(k.code) << 32) ^ k.kind); }
};

bool Filled(const ScatterRequest& r, int kind) {
    return kind >= 0 && static_cast<std::size_t>(kind) < r.filledKinds.size() && r.filledKinds[static_cast<std::size_t>(kind)];
}

// Draws one group's symbol into both images.
void DrawGroupImages(const ScatterRequest& r, Dc& onBackground, Dc& onBlack, int kind, ColorRef colour) {
    const korva::ui::Pen pen{korva::ui::PenStyle::Solid, 1, colour};
    const korva::ui::Brush brush = Filled(r, kind) ? korva::ui::Brush{false, colour} : korva::ui::Brush{true, 0};
    for (auto [image, ground] : {std::pair<Dc*, ColorRef>{&onBackground, r.colours.cellBackground}, {&onBlack, 0}}) {
        image->select_pen({korva::ui::PenStyle::Null, 1, 0});
        image->select_brush({false, ground});
        image->rectangle(0, 0, kImageSize + 1, kImageSize + 1);
        image->select_pen(pen);
        image->select_brush(brush);
        DrawSymbol(*image, kCentre, kCentre, kind);
    }
}

// The marks of another grid added to the grid's, many bytes at a time (the grids and their size
// told apart for the compiler).
void JoinMarks(std::uint8_t* __restrict taken, const std::uint8_t* __restrict marks, std::size_t bytes) {
    for (std::size_t p = 0; p < bytes; ++p) taken[p] |= marks[p];
}

// Marks the grid's pixels (rows of width bytes) of the listed cases [begin, end) at x <= right,
// y <= top. Plain values and arrays told apart for the compiler: the byte stores cannot change
// them, so that nothing is read again case after case.
void MarkRange(const int* __restrict listed, const int* __restrict xs, const int* __restrict ys,
               std::uint8_t* __restrict marks, std::size_t begin, std::size_t end, std::size_t width, unsigned right,
               unsigned top) {
    for (std::size_t i = begin; i < end; ++i) {
        const int x = xs[listed[i]], y = ys[listed[i]];
        if (static_cast<unsigned>(x) > right || static_cast<unsigned>(y) > top) continue;
        marks[width * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)] = 1;
    }
}

// Marks the grid's pixel of every case inside the cell, then takes the marked pixels row by row:
// the places of a group whose stamps give one picture in whatever order they come. The marks
// are plain stores, none waiting for the one before, where taking each case's place as it comes
// would read every mark first.
std::size_t MarkedPlacesInAnyOrder(const Cell& cell, Occupancy& grid, const std::vector<int>& cases) {
    const int left = cell.rect.left - kCentre, bottom = cell.rect.bottom - kCentre;
    const int* xs = cell.x.data();
    const int* ys = cell.y.data();
    std::uint8_t* taken = grid.cells.data();
    const int stride = grid.stride;
    // A point outside its cell (a zoomed scale) is neither marked nor drawn.
    const unsigned right = static_cast<unsigned>(std::min(cell.rect.width(), stride - 1));
    const unsigned top = static_cast<unsigned>(std::min(cell.rect.height(), grid.rows - 1));
    // Ranges of the cases marked on threads, each range in a grid of its own (the first in the
    // cell's), the grids then joined: the same marks in any order.
    const std::vector<std::size_t> begins = SplitCases(cases.size(), CaseThreads(), kCasesPerLightThread);
    const std::size_t ranges = begins.size() - 1;
    if (grid.shares.size() + 1 < ranges) grid.shares.resize(ranges - 1);
    const int* listed = cases.data();
    RunRanges(begins, [&grid, taken, listed, xs, ys, stride, right, top](std::size_t r, std::size_t begin, std::size_t end) {
        std::uint8_t* marks = taken;
        if (r > 0) {
            std::vector<std::uint8_t>& share = grid.shares[r - 1];
            share.assign(grid.cells.size(), 0);
            marks = share.data();
        }
        MarkRange(listed, xs, ys, marks, begin, end, static_cast<std::size_t>(stride), right, top);
    });
    for (std::size_t r = 1; r < ranges; ++r) JoinMarks(taken, grid.shares[r - 1].data(), grid.cells.size());
    korva::ui::Point* places = grid.places.data();
    std::size_t count = 0;
    for (unsigned y = 0; y <= top; ++y) {
        const std::uint8_t* row = taken + static_cast<std::size_t>(stride) * y;
        unsigned x = 0;
        // Eight unmarked pixels at a time are passed over at once.
        for (; x + 8 <= right + 1; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, row + x, sizeof eight);
            if (eight == 0) continue;
            // Written for every pixel, kept where marked: the marks of a full cell are no
            // pattern a jump could follow.
            for (unsigned k = x; k < x + 8; ++k) {
                places[count] = {left + static_cast<int>(k), bottom - static_cast<int>(y)};
                count += row[k] != 0;
            }
        }
        for (; x <= right; ++x)
            if (row[x]) places[count++] = {left + static_cast<int>(x), bottom - static_cast<int>(y)};
    }
    return count;
}

// Copies the group's images onto the free pixels of its cases, all in one call (the places are
// the grid's, so that their room is made once a draw). anyOrder: the stamps give one picture in
// whatever order they come (one colour and symbol over a white background).
void BlitGroupPoints(Dc& dc, const ScatterRequest& r, const Cell& cell, Occupancy& grid, bool marked, bool anyOrder,
                     const std::vector<int>& cases, const Dc& onBackground, const Dc& onBlack) {
    // Locals, as the grid's byte writes could otherwise change any of them for the compiler.
    const int width = cell.rect.width(), height = cell.rect.height();
    const int left = cell.rect.left - kCentre, bottom = cell.rect.bottom - kCentre;
    const int* xs = cell.x.data();
    const int* ys = cell.y.data();
    korva::ui::Point* places = grid.places.data();
    std::size_t count = 0;
    // The grid's rows are read whole: worth it for many cases, not for the few a brush step changes.
    if (marked && anyOrder && cases.size() * kCasesPerGridByte >= grid.cells.size()) {
        // The places of a list in a cell are those of the pass before when it took them too
        // (a brush step erases the changed cases' marks, then draws them anew).
        const Occupancy::KeptPlaces wanted{&cases, cell.rect, 0};
        if (grid.kept && grid.kept->cases == wanted.cases && grid.kept->rect == wanted.rect) {
            count = grid.kept->count;
        } else {
            count = MarkedPlacesInAnyOrder(cell, grid, cases);
            grid.kept = Occupancy::KeptPlaces{&cases, cell.rect, count};
        }
    } else if (marked) {
        grid.kept.reset();
        std::uint8_t* taken = grid.cells.data();
        const int stride = grid.stride, rows = grid.rows;
        for (int c : cases) {
            const int x = xs[c], y = ys[c];
            // A point outside its cell (a zoomed scale) is neither marked nor drawn.
            if (x < 0 || y < 0 || x > width || y > height || x >= stride || y >= rows) continue;
            // Written whether the pixel is free or not, kept only when it was: no jump to mispredict.
            std::uint8_t& mark = taken[static_cast<std::size_t>(stride) * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)];
            places[count] = {left + x, bottom - y};
            count += mark == 0;
            mark = 1;
        }
    } else {
        grid.kept.reset();
        for (int c : cases) {
            const int x = xs[c], y = ys[c];
            if (x < 0 || y < 0 || x > width || y > height) continue;
            places[count++] = {left + x, bottom - y};
        }
    }
    dc.stamp_images({places, count}, kImageSize, kImageSize, r.colours.cellBackground != 0 ? &onBackground : nullptr,
                    onBlack);
}

GroupKey KeyOf(const ScatterRequest& r, Pass::Style style, int c) {
    const auto i = static_cast<std::size_t>(c);
    return style == Pass::Style::Own ? GroupKey{r.colourCodes[i], r.symbolKinds[i]}
                                     : GroupKey{r.groupCodes[i], r.options.groupSymbol};
}

// Both ways of drawing compared with the first case's, over ranges of the cases on threads.
Alike AlikeOf(const ScatterRequest& r, const std::vector<int>& cases) {
    if (cases.empty()) return {true, true};
    const GroupKey own = KeyOf(r, Pass::Style::Own, cases.front()), group = KeyOf(r, Pass::Style::Group, cases.front());
    const std::vector<std::size_t> begins = SplitCases(cases.size(), CaseThreads(), kCasesPerLightThread);
    std::vector<Alike> shares(begins.size() - 1);
    RunRanges(begins, [&](std::size_t k, std::size_t begin, std::size_t end) {
        Alike alike{true, true};
        for (std::size_t i = begin; i < end && (alike.own || alike.group); ++i) {
            alike.own = alike.own && KeyOf(r, Pass::Style::Own, cases[i]) == own;
            alike.group = alike.group && KeyOf(r, Pass::Style::Group, cases[i]) == group;
        }
        shares[k] = alike;
    });
    Alike alike{true, true};
    for (const Alike& share : shares) alike = {alike.own && share.own, alike.group && share.group};
    return alike;
}

// Draws the chosen cases group after group (groups in the order of their first case); alike:
// every case has the first one's key.
bool DrawSymbolGroups(Dc& dc, const ScatterRequest& r, const Cell& cell, Occupancy& grid, const Pass& pass,
                      const std::vector<int>& cases, bool alike) {
    if (pass.fillFirst) {
        korva::ui::Brush previous = dc.select_brush({false, r.colours.cellBackground});
        dc.pat_blt(cell.rect.left + 1, cell.rect.top + 1, cell.rect.width() - 1, cell.rect.height() - 1, korva::ui::kPatCopy);
        dc.select_brush(previous);
    }
    if (cases.empty()) return true;
    korva::ui::ClippedTo clip(dc, {cell.rect.left + 1, cell.rect.top + 1, cell.rect.right - 1, cell.rect.bottom - 1});
    auto onBackground = dc.create_memory_dc(kImageSize, kImageSize);
    auto onBlack = dc.create_memory_dc(kImageSize, kImageSize);
    if (!onBackground || !onBlack) return false;
    auto keyOf = [&](int c) { return KeyOf(r, pass.style, c); };
    // One place more than the cases: a place is written before it is known to be kept.
    if (grid.places.size() <= cases.size()) {
        reserve_on_large_pages(grid.places, cases.size() + 1);
        grid.places.resize(cases.size() + 1);
        grid.kept.reset();
    }
    auto draw = [&](const GroupKey& key, const std::vector<int>& members, bool marked, bool anyOrder) {
        const ColorRef colour = pass.erase ? r.colours.cellBackground : GetStdColor(key.code);
        DrawGroupImages(r, *onBackground, *onBlack, key.kind, colour);
        BlitGroupPoints(dc, r, cell, grid, marked, anyOrder, members, *onBackground, *onBlack);
    };
    // Most often all cases are drawn alike: one group, the cases as they come. On a white
    // background each of its places then takes the one colour where the symbol falls, however
    // often it is drawn.
    // The grid is cleared only for a pass that marks it: a large cell's grid is many bytes.
    auto marking = [&](bool marked) {
        if (marked) std::fill(grid.cells.begin(), grid.cells.end(), 0);
        return marked;
    };
    const GroupKey first = keyOf(cases.front());
    if (alike && first.kind >= 0 && first.kind < kSymbolKindCount) {
        const bool white = r.colours.cellBackground == 0xFFFFFF;
        draw(first, cases, marking(grid.Enabled() && (grid.everywhere || white)), white);
        return true;
    }
    const bool marked = marking(grid.Enabled() && grid.everywhere);
    // Groups in the order of their first case; a case most often joins the group of the one before.
    std::unordered_map<GroupKey, std::size_t, GroupKeyHash> index;
    std::vector<std::pair<GroupKey, std::vector<int>>> groups;
    GroupKey lastKey{-1, -1};
    std::size_t lastGroup = 0;
    for (int c : cases) {
        const GroupKey key = keyOf(c);
        if (key.kind < 0 || key.kind >= kSymbolKindCount) continue;  // no symbol of that kind
        if (!(key == lastKey) || groups.empty()) {
            const std::size_t at = index.emplace(key, groups.size()).first->second;
            if (at == groups.size()) groups.push_back({key, {}});
            lastKey = key;
            lastGroup = at;
        }
        groups[lastGroup].second.push_back(c);
    }
    for (const auto& [key, members] : groups) draw(key, members, marked, false);
    return true;
}

}  // namespace

namespace {

// The counts of the shown cases [begin, end) of each list (not brushed, brushed, left and entered
// the brush; the first two only for all): blocks of cases counted in bytes, loops the compiler
// runs on whole vectors of cases.
std::array<std::size_t, 4> CountRange(const std::uint8_t* __restrict active, const std::uint8_t* __restrict states,
                                      std::size_t begin, std::size_t end, bool all) {
    constexpr std::size_t kBlock = 255;  // a byte's count
    std::array<std::size_t, 4> counts{};
    for (std::size_t b = begin; b < end; b += kBlock) {
        const std::size_t m = std::min(kBlock, end - b);
        std::uint8_t unbrushed = 0, brushed = 0, left = 0, entered = 0;
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint8_t on = active[b + k] != 0, s = states[b + k];
            unbrushed = static_cast<std::uint8_t>(unbrushed + (on & (s == kNotBrushed)));
            brushed = static_cast<std::uint8_t>(brushed + (on & (s != kNotBrushed)));
            left = static_cast<std::uint8_t>(left + (on & (s == kLeftBrush)));
            entered = static_cast<std::uint8_t>(entered + (on & (s == kEnteredBrush)));
        }
        counts[0] += all ? unbrushed : 0;
        counts[1] += all ? brushed : 0;
        counts[2] += left;
        counts[3] += entered;
    }
    return counts;
}

// Writes the shown cases [begin, end) of each list at its place (the lists of CountRange; the
// first two only with all): a block of cases at a time, each case written at the next place of
// every list's block and kept in those it belongs to, so that the changed cases, which follow
// no pattern, cost no mispredicted jumps; the blocks then copied to the lists.
template <bool kAll>
void WriteRange(const std::uint8_t* __restrict active, const std::uint8_t* __restrict states, std::size_t begin,
                std::size_t end, std::array<int*, 4> at) {
    constexpr std::size_t kBlock = 256;
    constexpr std::size_t kFirst = kAll ? 0 : 2;
    int blocks[4][kBlock];
    for (std::size_t b = begin; b < end; b += kBlock) {
        const std::size_t m = std::min(kBlock, end - b);
        std::size_t counts[4] = {};
        for (std::size_t k = 0; k < m; ++k) {
            const int c = static_cast<int>(b + k);
            const std::size_t on = active[b + k] != 0, s = states[b + k];
            if (kAll) {
                blocks[0][counts[0]] = c, counts[0] += on & (s == kNotBrushed);
                blocks[1][counts[1]] = c, counts[1] += on & (s != kNotBrushed);
            }
            blocks[2][counts[2]] = c, counts[2] += on & (s == kLeftBrush);
            blocks[3][counts[3]] = c, counts[3] += on & (s == kEnteredBrush);
        }
        for (std::size_t l = kFirst; l < 4; ++l)
            if (counts[l] > 0) {
                std::memcpy(at[l], blocks[l], counts[l] * sizeof(int));
                at[l] += counts[l];
            }
    }
}

}  // namespace

void GatherCases(const ScatterRequest& r, CaseLists& lists, Occupancy& grid) {
    grid.kept.reset();  // the lists' cases change
    const bool all = r.kind != kRepaintChanged;
    // The lists keep their room from draw to draw: one pass fills them.
    // A full draw's lists have room for every case, on large pages, before the first is added.
    std::vector<int>* const kinds[] = {&lists.unbrushed, &lists.brushed, &lists.left, &lists.entered};
    for (std::vector<int>* list : kinds) list->clear();
    if (all)
        for (std::vector<int>* list : {&lists.unbrushed, &lists.brushed}) reserve_on_large_pages(*list, r.active.size());
    // Ranges of cases on threads: each range's cases of every list counted, then written at
    // the range's place in the lists, so that each list holds its cases in case order.
    const std::span<const std::uint8_t> active = r.active;
    const std::span<const std::uint8_t> states = r.states;
    const std::vector<std::size_t> begins = SplitCases(active.size(), CaseThreads(), kCasesPerLightThread);
    using Counts = std::array<std::size_t, 4>;
    std::vector<Counts> starts(begins.size() - 1);
    RunRanges(begins, [&](std::size_t k, std::size_t begin, std::size_t end) {
        starts[k] = CountRange(active.data(), states.data(), begin, end, all);
    });
    Counts totals{};
    for (Counts& start : starts)
        for (std::size_t l = 0; l < totals.size(); ++l) {
            const std::size_t count = start[l];
            start[l] = totals[l];  // where the range's cases of the list begin
            totals[l] += count;
        }
    for (std::size_t l = 0; l < totals.size(); ++l) kinds[l]->resize(totals[l]);
    RunRanges(begins, [&](std::size_t k, std::size_t begin, std::size_t end) {
        std::array<int*, 4> at;
        for (std::size_t l = 0; l < totals.size(); ++l) at[l] = kinds[l]->data() + starts[k][l];
        if (all) WriteRange<true>(active.data(), states.data(), begin, end, at);
        else WriteRange<false>(active.data(), states.data(), begin, end, at);
    });
    lists.unbrushedAlike = AlikeOf(r, lists.unbrushed);
    lists.brushedAlike = AlikeOf(r, lists.brushed);
    lists.leftAlike = AlikeOf(r, lists.left);
    lists.enteredAlike = AlikeOf(r, lists.entered);
}

bool DrawScatterPoints(Dc& dc, const ScatterRequest& r, const Cell& cell, Occupancy& grid) {
    try {
        const CaseLists& lists = *cell.cases;
        auto run = [&](const Pass& pass, const std::vector<int>& cases, const Alike& alike) {
            if (cases.empty() && !pass.fillFirst) return true;
            return DrawSymbolGroups(dc, r, cell, grid, pass, cases, pass.style == Pass::Style::Own ? alike.own : alike.group);
        };
        using Style = Pass::Style;
        if (r.kind == kRepaintAll)
            return run({Style::Own, false, true}, lists.unbrushed, lists.unbrushedAlike) &&
                   run({Style::Group, false, false}, lists.brushed, lists.brushedAlike);
        if (r.kind == kRepaintChanged) {
            if (r.brushMode == 1 && !(run({Style::Group, true, false}, lists.left, lists.leftAlike) &&
                                      run({Style::Own, false, false}, lists.left, lists.leftAlike)))
                return false;
            return run({Style::Own, true, false}, lists.entered, lists.enteredAlike) &&
                   run({Style::Group, false, false}, lists.entered, lists.enteredAlike);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace korva::gui::scatter
