// RANK's lines about lists of alternatives.
#include "engine/programs/rank/rank_lines.h"

#include <numeric>

namespace korva::rank {

std::vector<FormatValue> code_items(const RankRun& s, const Members& members) {
    std::vector<FormatValue> out;
    for (int32_t a : members) out.emplace_back(s.alternatives[size_t(a)].code);
    return out;
}

std::vector<FormatValue> name_items(const RankRun& s, const Members& members) {
    std::vector<FormatValue> out;
    for (int32_t a : members) out.emplace_back(std::string_view(s.alternatives[size_t(a)].name));
    return out;
}

std::vector<FormatValue> real_items(const std::vector<float>& values) {
    std::vector<FormatValue> out;
    for (float v : values) out.emplace_back(v);
    return out;
}

Members all_alternatives(const RankRun& s) {
    // The parentheses size the vector, so it starts as n zeros, which iota then overwrites with
    // 0..n-1; n = 3 gives 0, 1, 2.
    Members out(size_t(s.n));
    std::iota(out.begin(), out.end(), 0);
    return out;
}

void print_code_name_list(const RankRun& s, const Members& members) {
    std::vector<FormatValue> items;
    for (int32_t a : members) {
        // Code and name go in alternately because the format takes them in pairs, I5 then A8;
        // seven members make 14 items, printed as a line of five pairs and a line of two.
        items.emplace_back(s.alternatives[size_t(a)].code);
        items.emplace_back(std::string_view(s.alternatives[size_t(a)].name));
    }
    put("(5(5X,I5,2X,A8))", items);
}

bool has_unfilled(const RankRun& s, const Members& members) {
    // Code 0 marks an entry still free: choice_ranks puts a new code into the first such entry.
    for (int32_t a : members)
        if (s.alternatives[size_t(a)].code == 0) return true;
    return false;
}

}  // namespace korva::rank
