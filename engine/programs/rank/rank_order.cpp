// RANK's preference relation and the orderings built on it: the relation with its properties
// and indices, the non-dominated layers and the position ranking. An error it reports ends
// only this part of the run.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/rank/rank_lines.h"
#include "engine/programs/rank/rank_stats.h"

namespace korva::rank {

namespace {

// Values printed per line of a block.
constexpr size_t kBlock = 10;
// Stars in the line that opens each layer, not counting the '0' written before them.
constexpr int32_t kLayerSeparatorWidth = 44;
// Values this close to a maximum share it.
constexpr float kMaximumTolerance = 0.00001f;

// Up to kBlock members starting at from, which must not lie past the end. With 23 members the
// calls from 0, 10 and 20 give 10, 10 and 3 of them.
Members slice(const Members& all, size_t from) {
    const size_t to = std::min(all.size(), from + kBlock);
    return Members(all.begin() + long(from), all.begin() + long(to));
}

// Copies row i out of the square, whose rows lie one after another in q.v. With n = 4, row 2 is
// elements 8 to 11.
std::vector<float> row(const Square& q, int32_t i) {
    return std::vector<float>(q.v.begin() + long(i) * q.n, q.v.begin() + long(i + 1) * q.n);
}

// Each row is a formatted write of its own, so a row starts on a new record even when the one
// before did not fill its last line; rows of more than ten values run on to further lines.
void relation_rows(const Square& p, std::string_view layout) {
    for (int32_t i = 0; i < p.n; ++i) put(layout, real_items(row(p, i)));
}

// Prints one line for each question about the relation. Symmetry is tested before antisymmetry, so
// a relation with both flags set is reported as symmetric.
void print_properties(const RelationProperties& r) {
    program::show(program::Printing::Direct, msg::kRnkProperties);
    program::show(program::Printing::Direct, r.fuzzy ? msg::kRnkFuzzy : msg::kRnkCrisp);
    program::show(program::Printing::Direct, r.symmetric       ? msg::kRnkSymmetric
                                             : r.antisymmetric ? msg::kRnkAntisymmetric
                                                               : msg::kRnkNeitherSymmetric);
    // Reflexive and irreflexive are separate flags, not opposites: a relation may have neither,
    // and print_relation then refuses to order it.
    if (r.reflexive) program::show(program::Printing::Direct, msg::kRnkReflexive);
    if (r.irreflexive) program::show(program::Printing::Direct, msg::kRnkIrreflexive);
    if (!r.reflexive && !r.irreflexive)
        program::show(program::Printing::Direct, msg::kRnkNeitherReflexive);
    program::show(program::Printing::Direct, r.complete ? msg::kRnkComplete : msg::kRnkIncomplete);
}

// Prints the layers in the order non_dominated_layers found them, each with the degrees of the
// whole set of alternatives and then its own members, and ends with the indices of the relation
// rearranged by that order.
void print_layers(const RankRun& s, const Square& p) {
    open_subsection(message_text(msg::kRnkLayersSection));
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRnkLayersHeading);
    HEND();
    const Layers result = non_dominated_layers(p);
    // Degrees are held by alternative index, and this list is in index order, so the same from
    // cuts matching blocks out of both.
    const Members all = all_alternatives(s);
    int32_t number = 0;
    for (const Layer& layer : result.layers) {
        write_unit_record(kResultsUnit, "0" + std::string(kLayerSeparatorWidth, '*'));
        program::show(program::Printing::Direct, msg::kRnkAvailable);
        for (size_t from = 0; from < all.size(); from += kBlock) {
            const Members block = slice(all, from);
            program::show(program::Printing::Direct, msg::kRnkLayerCodes, code_items(s, block));
            program::show(program::Printing::Direct, msg::kRnkLayerNames, name_items(s, block));
            // The block's own size sets the end, so the last, shorter block does not read past the
            // degrees; layer.degrees must hold a value for each of the n alternatives.
            const std::vector<float> degrees(layer.degrees.begin() + long(from),
                                             layer.degrees.begin() + long(from + block.size()));
            program::show(program::Printing::Direct, msg::kRnkLayerDegrees, real_items(degrees));
        }
        // The increment comes before the printing, so layers are numbered from 1, and one without
        // members still takes a number.
        program::show(program::Printing::Direct, msg::kRnkLayer, {++number, layer.m});
        // With no members there are no codes or names to list.
        if (layer.m == 0) continue;
        for (size_t from = 0; from < layer.members.size(); from += kBlock) {
            const Members block = slice(layer.members, from);
            put("(' ',10I10)", code_items(s, block));
            put("(' ',10(2X,A8))", name_items(s, block));
        }
    }
    // The indices are taken again on a rearranged relation, with true as the second argument where
    // print_relation passes false. has_pairs needs no test here, since print_relation has already
    // turned away a relation without pairs.
    const RelationIndices ordered = relation_indices(reordered(p, result.order), true);
    program::show(program::Printing::Direct, msg::kRnkLayerIndices,
                  {ordered.h, ordered.l, ordered.h * ordered.l});
}

// Shows the relation the positions are really computed from, under a line of alternative codes as
// column heads.
void print_normalised(const RankRun& s, const Square& q) {
    program::show(program::Printing::Direct, msg::kRnkNormalisedRelation);
    put("(' ',10I8)", code_items(s, all_alternatives(s)));
    relation_rows(q, "(' ',10F8.4)");
    write_unit_record(kResultsUnit, std::string_view("1"));
}

// The positions t = 1..n (1 the top) of the values of X(k, p), p = n - t + 1.
std::vector<float> by_alternative(const PositionMatrix& m, int32_t k) {
    std::vector<float> out;
    // Positions count from 1 at the top while columns count from 0 at the bottom, so position t is
    // column n - t: with n = 3, position 1 reads column 2 and position 3 reads column 0.
    for (int32_t t = 1; t <= m.x.n; ++t) out.push_back(m.x.at(k, m.x.n - t));
    return out;
}

// Prints one matrix twice: by alternative, with the positions that suit it best, and by position,
// with the alternatives that suit it best. Both halves turn the columns round so that position 1
// is the top.
void print_positions(const RankRun& s, const Square& p) {
    open_subsection(message_text(msg::kRnkPositionsSection));
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRnkPositionsHeading);
    HEND();
    // The matrix is built from q, so normalising changes the positions only; the layers and the
    // relation's own checks use p as it came.
    const Square q = s.normalise ? normalised(p) : p;
    if (s.normalise) print_normalised(s, q);
    const PositionMatrix m = position_matrix(q);
    const int32_t n = s.n;
    std::vector<FormatValue> positions;
    for (int32_t t = 1; t <= n; ++t) positions.emplace_back(t);
    program::show(program::Printing::Direct, msg::kRnkByAlternative);
    for (int32_t k = 0; k < n; ++k) {
        const Alternative& a = s.alternatives[size_t(k)];
        program::show(program::Printing::Direct, msg::kRnkAlternative,
                      {a.code, std::string_view(a.name)});
        program::show(program::Printing::Direct, msg::kRnkPositionNumbers, positions);
        const std::vector<float> values = by_alternative(m, k);
        program::show(program::Printing::Direct, msg::kRnkPositionValues, real_items(values));
        program::show(program::Printing::Direct, msg::kRnkBestPositions);
        const float top = m.row_max[size_t(k)];
        // A maximum this small counts as zero and leaves the list under the heading empty; without
        // this test the zeros themselves would tie as best.
        if (top < kMaximumTolerance) continue;
        std::vector<FormatValue> best;
        // Ties are all listed: values 0.4, 0.4, 0.2 with a maximum of 0.4 give positions 1 and 2.
        // Element t - 1 holds position t.
        for (int32_t t = 1; t <= n; ++t)
            if (std::fabs(values[size_t(t - 1)] - top) < kMaximumTolerance) best.emplace_back(t);
        put("(6(10I8,/))", best);
    }
    const Members all = all_alternatives(s);
    program::show(program::Printing::Direct, msg::kRnkByPosition);
    for (int32_t t = 1; t <= n; ++t) {
        // The same turn as in by_alternative; column_max is indexed by this column, not by t.
        const int32_t column = n - t;
        program::show(program::Printing::Direct, msg::kRnkPosition, {t});
        program::show(program::Printing::Direct, msg::kRnkPositionCodes, code_items(s, all));
        program::show(program::Printing::Direct, msg::kRnkPositionNames, name_items(s, all));
        std::vector<float> values;
        for (int32_t k = 0; k < n; ++k) values.push_back(m.x.at(k, column));
        program::show(program::Printing::Direct, msg::kRnkPositionSupport, real_items(values));
        program::show(program::Printing::Direct, msg::kRnkBestAlternatives);
        const float top = m.column_max[size_t(column)];
        if (top < kMaximumTolerance) continue;
        // Holds indexes from 0, not codes, as print_code_name_list looks each one up in the table.
        Members best;
        for (int32_t k = 0; k < n; ++k)
            if (std::fabs(values[size_t(k)] - top) < kMaximumTolerance) best.push_back(k);
        print_code_name_list(s, best);
    }
}

// The relation and its checks; false when no ordering can follow.
bool print_relation(const Square& p) {
    open_subsection(message_text(msg::kRnkRelationSection));
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRnkRelationHeading);
    HEND();
    // The matrix is printed before the checks, so a refused relation can still be seen in the
    // listing.
    relation_rows(p, "(10F8.4)");
    const RelationProperties r = relation_properties(p);
    // A sum of practically zero means that no preference was found; this and a value out of range
    // stop before the properties are printed.
    if (std::fabs(r.sum) < 0.00001f || r.out_of_range) {
        program::show_error(2, msg::kRnkEmptyRelation);
        return false;
    }
    print_properties(r);
    const RelationIndices indices = relation_indices(p, false);
    // Tested before the indices are shown, so that indices without pairs behind them do not reach
    // the listing.
    if (!indices.has_pairs) {
        program::show_error(2, msg::kRnkNoPairs);
        return false;
    }
    program::show(program::Printing::Direct, msg::kRnkIndices,
                  {indices.h, indices.l, indices.h * indices.l});
    // This check and the next come after the properties and indices, so the listing already shows
    // the property that causes the refusal.
    if (!r.reflexive && !r.irreflexive) {
        program::show_error(2, msg::kRnkNotClassifiable);
        return false;
    }
    // When p(i,j) equals p(j,i) for every pair, neither alternative of a pair is preferred to the
    // other and there is nothing to order by.
    if (r.symmetric) {
        program::show_error(2, msg::kRnkSymmetricRelation);
        return false;
    }
    return true;
}

}  // namespace

bool RNKORD(const RankRun& s) {
    program::open_section(msg::kRnkOrderSection);
    // The subsections opened below are at level 4; the level is put back to 3 before the return,
    // whether or not the relation could be ordered.
    TAGLEV(4);
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRnkOrderHeading);
    HEND();
    const Square p = preference_relation(s.cases, s.preference == kWeak, s.total_weight);
    // A relation that cannot be ordered leaves out the orderings asked for: the classification
    // still runs, and the step ends with 16.
    const bool ordered = print_relation(p);
    if (ordered) {
        // The methods are bits, so both orderings may be asked for in one run; both start from the
        // same p.
        if (s.methods & kLayersMethod) print_layers(s, p);
        if (s.methods & kPositionsMethod) print_positions(s, p);
    }
    TAGLEV(3);
    return ordered;
}

}  // namespace korva::rank
