// How Window > Tile shares a length (a row's width, the area's height) among windows side by
// side: equal shares, except that a window needing more than its share gets what it needs and
// the others share the rest, so that no window covers its neighbour while the needs fit.
#pragma once

#include <vector>

namespace korva::ui {

// The lengths, one per need, in order; they add up to total while the needs fit in it, and are
// the needs themselves when they do not.
std::vector<int> tile_lengths(int total, const std::vector<int>& needs);

}  // namespace korva::ui
