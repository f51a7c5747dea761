// SRCSPL: the lines that describe one split: the group, predictor and gain, then the codes of
// each new group (the predictor's code values, not their indexes).
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/vizodu/vizodu_tree.h"

namespace korva::vizodu {

void SRCSPL(const Run& s, const SplitRecord& r, int32_t group) {
    const Predictor& p = s.predictors[size_t(r.predictor - 1)];
    const std::string text = variable_text(s, p.position);
    if (group >= 1)
        skip_print(format_message(msg::kVizSplitOfGroup, {group, std::string_view(text), r.gain}));
    else
        skip_print(format_message(msg::kVizSplitOn, {std::string_view(text), r.gain}));
    std::vector<int32_t> first, second;
    for (int32_t i = 0; i < r.n; ++i)
        (i < r.m ? first : second).push_back(s.codes[size_t(r.codes[size_t(i)])]);
    print_with_codes(format_message(msg::kVizFirstGroupCodes, {r.first}), first);
    print_with_codes(format_message(msg::kVizSecondGroupCodes, {r.second}), second);
}

}  // namespace korva::vizodu
