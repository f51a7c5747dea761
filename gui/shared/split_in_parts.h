// A large text split by the file format's line rule in parts on the passes' threads: each part
// a run of whole lines, split alone, the parts' lines and first facts then joined in order, so
// that the split is the one a single pass gives.
#pragma once

#include <cstddef>
#include <string_view>

#include "gui/shared/case_ranges.h"
#include "platform/fileformat/text_lines.h"

namespace korva::gui {

// A text of fewer bytes than this is split in one pass.
inline constexpr size_t kSplitPartBytes = size_t{4} << 20;

// text split in at most `parts` parts of at least partBytes bytes.
fileformat::SplitText SplitInParts(std::string_view text, int parts = CaseThreads(), size_t partBytes = kSplitPartBytes);

}  // namespace korva::gui
