// Ascending order of many float values in a few linear passes (a radix sort on the values'
// order-preserving bit patterns), for the column summaries of files of a million cases where a
// comparison sort takes most of the open; whole numbers of a small span, as integer variables
// hold, are counted instead. The order is that of the values (-0 before +0); NaNs go to the ends.
#pragma once

#include <vector>

namespace korva::gui {

void SortFloats(std::vector<float>& values);

}  // namespace korva::gui
