// Points of a scatter cell: passes over the brushing states, grouped by colour and symbol kind,
// each group's symbol drawn once into two small images that are then copied onto every free
// pixel of the occupancy grid (AND over the background image, OR of the image on black), the
// places of a group handed to the context at once.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>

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
    for (const int c : cases) {
        const int x = xs[c], y = ys[c];
        if (static_cast<unsigned>(x) > right || static_cast<unsigned>(y) > top) continue;
        taken[static_cast<std::size_t>(stride) * static_cast<std::size_t>(y) + static_cast<std::size_t>(x)] = 1;
    }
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
            for (unsigned k = x; k < x + 8; ++k)
                if (row[k]) places[count++] = {left + static_cast<int>(k), bottom - static_cast<int>(y)};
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
        count = MarkedPlacesInAnyOrder(cell, grid, cases);
    } else if (marked) {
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

bool AllAlike(const ScatterRequest& r, Pass::Style style, const std::vector<int>& cases) {
    if (cases.empty()) return true;
    const GroupKey first = KeyOf(r, style, cases.front());
    return std::all_of(cases.begin(), cases.end(), [&](int c) { return KeyOf(r, style, c) == first; });
}

Alike AlikeOf(const ScatterRequest& r, const std::vector<int>& cases) {
    return {AllAlike(r, Pass::Style::Own, cases), AllAlike(r, Pass::Style::Group, cases)};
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
    if (grid.places.size() < cases.size()) {
        reserve_on_large_pages(grid.places, cases.size());
        grid.places.resize(cases.size());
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

void GatherCases(const ScatterRequest& r, CaseLists& lists) {
    const bool all = r.kind != kRepaintChanged;
    // The lists keep their room from draw to draw: one pass fills them.
    // A full draw's lists have room for every case, on large pages, before the first is added.
    for (std::vector<int>* list : {&lists.unbrushed, &lists.brushed, &lists.left, &lists.entered}) list->clear();
    if (all)
        for (std::vector<int>* list : {&lists.unbrushed, &lists.brushed}) reserve_on_large_pages(*list, r.active.size());
    for (std::size_t c = 0; c < r.active.size(); ++c) {
        if (!r.active[c]) continue;
        const int i = static_cast<int>(c);
        const std::uint8_t s = r.states[c];
        if (all) (s == kNotBrushed ? lists.unbrushed : lists.brushed).push_back(i);
        if (s == kLeftBrush) lists.left.push_back(i);
        if (s == kEnteredBrush) lists.entered.push_back(i);
    }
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
