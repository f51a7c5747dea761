// The incremental initial classification of INIT=STEP and INIT=RAND: one or two sequential
// passes in which every case joins its nearest group, starts a group, or makes room by merging
// the two closest groups; the label history that follows the merged groups to their final
// group numbers; and its traces under PRIN=INIT.
#include <algorithm>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_stage.h"

namespace korva::revov {

namespace {

// The starting cost of a pair search, which a pair must not exceed to be remembered. If a search
// prices no pair at all, m stays this high, and later cases that get as far as that test are
// absorbed.
constexpr float kNoMerge = 10000000.0f;

// The running state of the incremental classification, shared by both passes. The current case is
// read through the stage, so TYCASE must have delivered one before place() is called.
struct Pass {
    explicit Pass(Stage& stage) : s(stage) {}
    Stage& s;
    int32_t ng = 0;
    float a = 0;       // running mean of the best costs
    float m = 0;       // smallest merge cost of the last pair search
    int32_t events = 1;
    bool absorb_only = false;
    int32_t pass = 1;
    // The last label given. Slots are reused after a merge but labels are not, so nlab runs ahead
    // of ng by one for each merge.
    int32_t nlab = 0;
    WorkUnit<TrailRecord> trail;  // unit 15: the case's number and label
    std::vector<float> costs;

    float* x() { return s.casev.data(); }
    float w() const { return s.current.weight; }
    int32_t ntot() const { return s.c.ntot; }

    int32_t new_group() {
        ++ng;
        // The first groups get their slot number as label. Their entries in parent already exist,
        // so nothing is added there.
        nlab = ng;
        s.groups.label(ng) = ng;
        add_case(s.groups, ntot(), ng, x(), w());
        return ng;
    }

    // Group h is folded into g, and its slot starts again with the current case. This happens only
    // once all inig groups exist, so parent has exactly nlab entries and the new label fits at its
    // end.
    void merge(int32_t g, int32_t h, float d, float best) {
        GroupTable& t = s.groups;
        merge_groups(t, ntot(), g, h);
        restart_group(t, ntot(), h, x(), w());
        a = 0.9f * a + 0.1f * d;
        // Everything that pointed to h's old label now points to g's label, so one look-up in
        // parent always reaches a label still in use. With labels 1, 2, 3, merging slot 2 into
        // slot 1 gives parent 1, 1, 3, 4, and slot 2 gets label 4.
        const int32_t old = t.label(h);
        for (int32_t i = 1; i <= nlab; ++i)
            if (s.parent[size_t(i - 1)] == old) s.parent[size_t(i - 1)] = t.label(g);
        // Every label is kept, so every case's label leads to its final group.
        ++nlab;
        s.parent.push_back(nlab);
        t.label(h) = nlab;
        if (s.set.prin_init)
            print_layout("(7X,I3,10X,I3,11X,I3,8X,F10.3,7X,F10.3,9X,I6)",
                         {nlab, t.label(g), old, d, best, s.ncread});
    }

    // The group the case ends in.
    int32_t place() {
        GroupTable& t = s.groups;
        if (ng == 0) return new_group();
        for (int32_t g = 1; g <= ng; ++g)
            costs[size_t(g - 1)] =
                incremental_cost(distance(s.c, t.mean(g), x()), t.weight(g), w(), s.c.wtot);
        const int32_t nearest = nearest_group(std::span<const float>(costs.data(), size_t(ng)));
        const float best = costs[size_t(nearest - 1)];
        // The mean moves before the comparison but can't change its outcome, as it stays between
        // its old value and best: from a = 10, best = 4 gives 9.7 and best = 20 gives 10.5. As a
        // starts at 0, a case that differs from the first group can open a group of its own.
        a = 0.95f * a + 0.05f * best;
        const auto absorb = [&] {
            add_case(t, ntot(), nearest, x(), w());
            return nearest;
        };
        if (absorb_only || best < a) return absorb();
        if (ng < s.inig) return new_group();
        // Joining costs less than the cheapest merge of the last search, so the pairs need not be
        // searched again.
        if (best < m) return absorb();
        m = kNoMerge;
        // A pair is passed over when both groups weigh more than three times the case. For weight
        // 1, groups of 4 and 5 are skipped, while 2 and 9 are priced.
        const float t3 = 3 * w();
        int32_t rg = 0, rh = 0;
        for (int32_t g = 1; g < s.inig; ++g) {
            for (int32_t h = g + 1; h <= s.inig; ++h) {
                if (t.weight(g) > t3 && t.weight(h) > t3) continue;
                const float d = merge_cost(distance(s.c, t.mean(g), t.mean(h)), t.weight(g),
                                           t.weight(h), s.c.wtot);
                // A pair cheaper than the running mean is merged at once, without looking for a
                // better one.
                if (d < a) {
                    merge(g, h, d, best);
                    return h;
                }
                if (d <= m) {
                    m = d;
                    rg = g;
                    rh = h;
                }
            }
        }
        // Only a pair the search priced can be merged.
        if (rg != 0 && m < best) {
            merge(rg, rh, m, best);
            return rh;
        }
        // Neither a new group nor a merge was possible. Since best is at least a here, this raises
        // the mean and makes later cases easier to absorb. The third such event switches to
        // absorbing for good, including the second pass.
        a = 0.9f * a + 0.1f * best;
        ++events;
        if (events > 3) absorb_only = true;
        return absorb();
    }
};

}  // namespace

int32_t Stage::translate(int32_t label) const {
    // Two steps: from the label to the surviving label in parent, then to the slot that holds it
    // at the end. The result 0 means that the label has no final group.
    if (label < 1 || label > int32_t(parent.size())) return 0;
    const int32_t p = parent[size_t(label - 1)];
    return p < 1 || p > int32_t(final_group.size()) ? 0 : final_group[size_t(p - 1)];
}

void incremental_classification(Stage& s) {
    Pass p(s);
    p.costs.assign(size_t(std::max(s.inig, 1)), 0.0f);
    s.history_on = true;
    s.parent.clear();
    for (int32_t i = 1; i <= s.inig; ++i) s.parent.push_back(i);
    if (s.set.prin_init) {
        heading(msg::kRevIncrementalHeading);
        program::show(program::Printing::Layout, msg::kRevIncrementalColumns);
    }
    s.ncread = 0;
    s.eof = false;
    s.unit14.rewrite();
    WorkUnit<CaseAssignment>* out = &s.unit14;
    for (;;) {
        TYCASE(s, p.pass);
        // The first end of data switches to the second pass, unless sval = 1 put all cases in the
        // first. The groups, the running mean and the labels carry over; only the source and the
        // output file change.
        if (s.eof) {
            if (p.pass == 2 || s.set.sval == 1) break;
            p.pass = 2;
            s.eof = false;
            s.unit10_out.rewrite();
            out = &s.unit10_out;
            continue;
        }
        const int32_t g = p.place();
        // The label is recorded and not the slot, because a later merge can give the slot to other
        // cases.
        const int32_t label = s.groups.label(g);
        out->write({s.current.sequence, s.current.delivery, s.current.weight, label,
                    std::vector<float>(size_t(s.inig), 0.0f)});
        if (s.set.iter != 1) p.trail.write(trail_record(s.ncread, label));
    }

    // Only labels still held by a slot get a group. With final labels 1, 4, 3 the table is 1, 0,
    // 3, 2, and the merged label 2 reaches group 1 through its parent 1.
    s.final_group.assign(size_t(p.nlab), 0);
    for (int32_t g = 1; g <= s.inig; ++g) {
        const int32_t label = s.groups.label(g);
        if (label >= 1 && label <= p.nlab) s.final_group[size_t(label - 1)] = g;
    }
    if (s.set.prin_init) {
        program::show(program::Printing::Layout, msg::kRevLabelHeading);
        for (int32_t i = 1; i <= p.nlab; ++i) {
            const int32_t f = s.final_group[size_t(i - 1)];
            if (f <= 0)
                program::show(program::Printing::Layout, msg::kRevLabelMerged, {i});
            else
                print_layout("(9X,I3,22X,I3)", {i, f});
        }
    }
    if (s.set.iter == 1) return;
    // Reallocation starts from group numbers, so the trail is rewritten with each label replaced
    // by its final group.
    s.trail_in.rewrite();
    for (const TrailRecord& r : p.trail.records) {
        const int32_t f = s.final_group[size_t(r.label - 1)];
        const int32_t group = f > 0 ? f : s.translate(r.label);
        if (group == 0 && s.set.prin_init)
            program::show_in_block(2, program::Printing::Layout, msg::kRevTrailNoGroup);
        s.trail_in.write(trail_record(r.ncread, group));
    }
}

}  // namespace korva::revov
