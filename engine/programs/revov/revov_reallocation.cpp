// TYREAL: the reallocation passes of REVOV. Every pass takes each case out of its group and
// puts it into the group that costs least, the means following every move; between passes
// the quality of the partition is measured and the ratio rule may end the passes early. With
// INIT=INCO the cases are first assigned to the given configuration, groups without cases are
// dropped, and with ITER=1 the cases are only classified into it.
#include <algorithm>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_iteration_report.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_stage.h"

namespace korva::revov {

namespace {

// A recorded distance above this leaves the case out of its group when cases are only classified.
constexpr float kOutlier = 10000000.0f;

// The state of one TYREAL run. Group numbers count from 1 while the arrays start at 0, hence the
// many - 1. co is true when the cases are only classified; it is the pass number, and fired says
// that the last pass is already settled.
struct Reallocation {
    explicit Reallocation(Stage& stage) : s(stage) {}
    Stage& s;
    int32_t ng = 0;
    int32_t previous_ng = 0;
    int32_t it = 1;
    bool fired = false;
    bool co = false;
    std::vector<float> gdist, gsumd, gsumd2, trntab;
    std::vector<int32_t> key_labels;  // the key codes of the groups, for the first pass's trail

    GroupTable& t() { return s.groups; }
    int32_t ntot() const { return s.c.ntot; }
    // Row a is the group left, column b the group entered. The row length is the current ng, which
    // end_assignment may lower; TYREAL zeroes the table before the next pass that adds to it.
    float& transfer(int32_t a, int32_t b) { return trntab[size_t(a - 1) * size_t(ng) + size_t(b - 1)]; }

    // The labels written by one pass become the input of the next. The output is rewritten only
    // after its records have been moved away.
    void swap_trails() {
        s.trail_in = std::move(s.trail_out);
        s.trail_in.rewind();
        s.trail_out.rewrite();
    }

    void final_record(int32_t group) {
        s.unit14.write({s.current.sequence, s.current.delivery, s.current.weight, group,
                        std::vector<float>(gdist.begin(), gdist.begin() + ng)});
    }

    // Uses the cost last computed for the case, so costs() must have run first. Weight 2 and cost
    // 3 add 6 to the sum and 18 to the sum of squares.
    void add_distance(int32_t g, float w) {
        gsumd[size_t(g - 1)] += w * gdist[size_t(g - 1)];
        gsumd2[size_t(g - 1)] += w * gdist[size_t(g - 1)] * gdist[size_t(g - 1)];
    }

    void costs(const float* x, float w) {
        for (int32_t g = 1; g <= ng; ++g) {
            const float d = distance(s.c, t().mean(g), x);
            // Classification uses the plain distance; otherwise the cost also depends on the
            // weights of group and case, so the case must already be out of its own group.
            gdist[size_t(g - 1)] = co ? d : reallocation_cost(d, t().weight(g), w, s.c.wtot);
        }
    }

    // Index of the group whose label is label; 0 when none.
    int32_t find_label(std::span<const int32_t> labels, int32_t label) const {
        for (int32_t k = 1; k <= ng && k <= int32_t(labels.size()); ++k)
            if (labels[size_t(k - 1)] == label) return k;
        return 0;
    }

    // One case of a pass; result 1 on failure.
    int32_t one_case() {
        // Takes one trail record per case, so trail and cases must run in the same order. Phase 0
        // assigns to the given configuration, phase 1 rebuilds the means from that assignment, and
        // later phases move cases between groups.
        const float w = s.current.weight;
        const float* x = s.casev.data();
        TrailRecord record;
        if (const TrailRecord* r = s.trail_in.read())
            record = *r;
        else
            return program::fail_phase(program::Printing::Layout, msg::kRevTrailLabel);
        int32_t label = record.label;
        // The rebuilding pass computes no distances; it takes those that the assignment pass
        // stored, still numbered by the groups as they were before empty ones were dropped.
        if (co && s.phase == 1)
            for (int32_t g = 1; g <= previous_ng && g <= int32_t(record.costs.size()); ++g)
                gdist[size_t(g - 1)] = record.costs[size_t(g - 1)];
        if (s.phase != 0) {
            const bool key_pass = it <= 2 && s.set.init == kKey;
            if (s.phase == 1 || key_pass) {
                // The trail holds old group numbers or key codes here, so the label is translated
                // into the current index: if group 3 of 5 was dropped, old group 4 is now 3.
                std::vector<int32_t> labels = key_pass ? key_labels : t().glab;
                const int32_t k = find_label(labels, label);
                if (k == 0)
                    return program::fail_phase(program::Printing::Layout, msg::kRevTrailLabel);
                int32_t group = k;
                // The assignment pass already counted this case's weight, so an outlier takes it
                // out again and becomes group 0. If that would empty the group, the weight is put
                // back and the case stays. gdist is indexed by the old label because it is
                // renumbered only below.
                if (co && label >= 1 && label <= previous_ng && gdist[size_t(label - 1)] > kOutlier) {
                    t().weight(k) -= w;
                    if (t().weight(k) > 0)
                        group = 0;
                    else if (t().weight(k) == 0)
                        t().weight(k) = w;
                }
                label = group;
                if (co) {
                    // Brings the costs into the new numbering; the copy is needed because the
                    // entries are overwritten while others are still to be read.
                    std::vector<float> old(gdist);
                    for (int32_t g = 1; g <= ng; ++g)
                        gdist[size_t(g - 1)] = old[size_t(t().label(g) - 1)];
                    final_record(label);
                }
                if (s.phase == 1) {
                    s.trail_out.write(trail_record(s.ncread, label));
                    if (label > 0) {
                        add_squares(t(), ntot(), label, x, w);
                        float* m = t().mean(label);
                        // With classification only, later outliers can still lower the group
                        // weight, so plain sums are gathered and TYREAL divides them after the
                        // pass. Otherwise the weights are final and each share is divided at once.
                        if (co) {
                            for (int32_t j = 0; j < ntot(); ++j) m[j] += w * x[j];
                        } else if (t().weight(label) > kEps) {
                            for (int32_t j = 0; j < ntot(); ++j) m[j] += w * x[j] / t().weight(label);
                        }
                    }
                    return 0;
                }
            }
            if (label < 0 || label > ng)
                return program::fail_phase(program::Printing::Layout, msg::kRevTrailLabel);
            if (label != 0) {
                // A case out of step with its trail is only reported; the pass goes on.
                if (record.ncread != s.ncread)
                    program::show_in_block(2, program::Printing::Layout, msg::kRevTrailOrder);
                // Removing the only case would leave a group of weight 0 without a mean. As the
                // counts and sums were cleared before the pass, this branch enters the case into
                // them itself.
                if (t().weight(label) == w) {
                    // Alone in its group: it stays there. Its costs are still those of this
                    // case, for its record.
                    costs(x, w);
                    s.trail_out.write(trail_record(s.ncread, label));
                    transfer(label, label) += w;
                    t().count(label) = 1;
                    add_squares(t(), ntot(), label, x, w);
                    if (it == s.set.iter) {
                        final_record(t().label(label));
                        add_distance(label, w);
                    }
                    return 0;
                }
                // The case leaves before the costs are taken, so that it does not pull its own
                // group's mean towards itself.
                remove_case(t(), ntot(), label, x, w);
            }
        }
        costs(x, w);
        const int32_t chosen = nearest_group(std::span<const float>(gdist.data(), size_t(ng)));
        if (co) {
            // Classification gets here only in phase 0; the costs travel in the trail because the
            // rebuilding pass needs them for its outlier test and final records.
            TrailRecord long_record{s.ncread, chosen, s.current.sequence, s.current.delivery, w,
                                    std::vector<float>(gdist.begin(), gdist.begin() + ng)};
            s.trail_out.write(std::move(long_record));
        } else {
            s.trail_out.write(trail_record(s.ncread, chosen));
        }
        if (label > 0) transfer(label, chosen) += w;
        // The given means stay fixed during the assignment; only weights and counts grow. For
        // classification the distances are summed now, since no later pass does it.
        if (s.phase == 0) {
            t().weight(chosen) += w;
            t().count(chosen) += 1;
            if (co) add_distance(chosen, w);
            return 0;
        }
        // The mean moves at once, so the next case is compared with the changed groups and the
        // result depends on the order of the cases.
        add_case(t(), ntot(), chosen, x, w);
        if (it == s.set.iter) {
            final_record(t().label(chosen));
            add_distance(chosen, w);
        }
        return 0;
    }

    int32_t case_pass() {
        s.ncread = 0;
        s.eof = false;
        // unit17 is started anew on the first pass over the cases and only rewound afterwards.
        // With a key start that first pass is number 2, as TYREAL makes none for number 1.
        const bool building =
            s.phase == 0 || s.counter == 0 || (s.counter == 2 && s.set.init == kKey);
        if (building)
            s.unit17.rewrite();
        else
            s.unit17.rewind();
        // The codes must be saved before the labels are overwritten, because the trail still
        // carries them: with codes 2, 5 and 7, label 5 then means group 2.
        if (s.set.init == kKey && it == 2) {
            key_labels = t().glab;
            for (int32_t g = 1; g <= ng; ++g) t().label(g) = g;
        }
        for (;;) {
            TYCASE(s, 1);
            if (s.eof) return 0;
            if (one_case() != 0) return 1;
        }
    }

    // End of the assignment pass: groups without cases dropped. Result 1 when too few remain.
    int32_t end_assignment() {
        s.totw0 = 0;
        for (int32_t g = 1; g <= ng; ++g) s.totw0 += t().weight(g);
        int32_t kept = 0;
        // Compacts in place, which works because kept never exceeds g. Weights 5, 0, 3, 2 leave
        // three groups labelled 1, 3, 4, and one_case uses these old numbers to translate the
        // trail. The means are not moved, as they are zeroed below and rebuilt.
        for (int32_t g = 1; g <= ng; ++g) {
            if (!(t().weight(g) > 0)) continue;
            ++kept;
            t().label(kept) = g;
            t().weight(kept) = t().weight(g);
            t().count(kept) = t().count(g);
            gsumd[size_t(kept - 1)] = gsumd[size_t(g - 1)];
            gsumd2[size_t(kept - 1)] = gsumd2[size_t(g - 1)];
        }
        if (kept < ng) {
            program::show(program::Printing::Layout, msg::kRevGroupsDropped);
            for (int32_t k = 1; k <= kept; ++k)
                program::show(program::Printing::Layout, msg::kRevGroupRenumbered,
                              {t().label(k), k});
            if (kept < 3)
                return program::fail_phase(program::Printing::Layout, msg::kRevTooFewGroups);
        }
        // The old number must be saved first: the stored costs of the assignment pass have that
        // many entries.
        previous_ng = ng;
        ng = kept;
        for (int32_t k = 1; k <= kept; ++k) std::fill(t().mean(k), t().mean(k) + t().nc, 0.0f);
        s.phase = 1;
        swap_trails();
        return 0;
    }

    // The explained share of each active column, averaged with the column weights. Two groups of
    // weight 50 with means 8 and 12 around 10 and a scale of 4 give 400 / 100 / 16 = 0.25.
    float measure() const {
        double total = 0;
        for (int32_t j = 0; j < s.c.nact; ++j) {
            const float scale = s.c.cscale[size_t(j)];
            double between = 0;
            for (int32_t g = 1; g <= ng; ++g) {
                const float mu = s.c.standardise ? s.groups.mean(g)[j] * scale : s.groups.mean(g)[j];
                const double e = double(mu) - s.c.cmean[size_t(j)];
                between += s.groups.weight(g) * e * e;
            }
            const double r2 = between / s.totw / (double(scale) * scale);
            total += s.c.wgt[size_t(j)] * r2;
        }
        return float(total / s.c.wtot);
    }

    // Stores one row per active column with one mean per group, taken back from standard units;
    // passive columns are left out. Earlier rows are cleared first.
    void store_configuration() {
        if (s.config == nullptr) return;
        ConfigurationStore& store = *s.config;
        store.stored = true;
        store.nr = s.c.nact;
        store.nc = ng;
        store.rows.clear();
        for (int32_t j = 0; j < s.c.nact; ++j) {
            std::vector<float> row;
            const float scale = s.c.standardise ? s.c.cscale[size_t(j)] : 1.0f;
            for (int32_t g = 1; g <= ng; ++g) row.push_back(t().mean(g)[j] * scale);
            store.rows.push_back(std::move(row));
        }
        // The scales of a configuration read back are not kept: every row's extra value is 1.
        store.extra.assign(size_t(s.c.nact), 1.0f);
    }
};

}  // namespace

// Pass 1 only measures the starting partition, except with INIT=INCO, where it assigns the cases
// and rebuilds the means. Each further pass reallocates, is measured, and hands its trail to the
// next.
int32_t TYREAL(Stage& s) {
    Reallocation r(s);
    r.ng = s.groups.ng;
    // The cost and distance arrays below have kMaxGroups entries, so more groups would run past
    // them.
    if (r.ng > kMaxGroups)
        return program::fail_phase(program::Printing::Layout, msg::kRevTooManyGroups, {kMaxGroups});
    r.trntab.assign(size_t(r.ng) * size_t(r.ng), 0.0f);
    s.trail_in.rewind();
    s.trail_out.rewrite();
    s.unit14.rewrite();
    r.co = s.set.iter == 1 && s.set.init == kInco;
    r.gdist.assign(size_t(kMaxGroups), 0.0f);
    r.gsumd.assign(size_t(kMaxGroups), 0.0f);
    r.gsumd2.assign(size_t(kMaxGroups), 0.0f);
    s.quality.clear();
    s.counter = r.it;
    s.phase = s.set.init == kInco ? 0 : 2;
    bool pass_first = s.set.init == kInco;
    for (;;) {
        if (pass_first && r.case_pass() != 0) return 1;
        pass_first = true;
        if (s.phase == 0) {
            // end_assignment sets phase 1, so the second case_pass rebuilds the means of the
            // groups that are left.
            if (r.end_assignment() != 0) return 1;
            if (r.case_pass() != 0) return 1;
        }
        ++s.phase;
        if (s.phase == 2) {
            // Turns the sums gathered for classification into means; groups emptied to nearly
            // nothing are skipped to avoid dividing by 0.
            for (int32_t g = 1; g <= r.ng && r.co; ++g) {
                const float w = s.groups.weight(g);
                if (!(w > kEps)) continue;
                float* m = s.groups.mean(g);
                for (int32_t j = 0; j < s.c.ntot; ++j) m[j] /= w;
            }
            // The trail now holds new group numbers, so the old numbers kept as labels have served
            // their purpose.
            for (int32_t g = 1; g <= r.ng; ++g) s.groups.label(g) = g;
            r.swap_trails();
        }
        s.quality.resize(size_t(r.it));
        s.quality[size_t(r.it - 1)] = r.measure();
        if (r.co) break;
        if (r.it > 1) {
            if (s.set.prin_init)
                print_transitions({r.ng, r.trntab, std::span<const int32_t>(s.groups.glab.data(), size_t(r.ng)),
                                   r.it - 1, r.it});
            r.swap_trails();
            if (s.set.iter >= 3 && !r.fired) {
                const float q = s.quality[size_t(r.it - 1)];
                // The ratio rule: qualities 0.46 and then 0.50 give 0.92, so one last pass
                // follows; 0.40 and 0.50 give 0.8 and the passes go on as planned.
                if (q > kEps && s.quality[size_t(r.it - 2)] / q > 0.9f) {
                    s.set.iter = r.it + 1;
                    r.fired = true;
                }
            }
            if (r.it == s.set.iter) break;
        }
        // Cleared only after the exits above, so the figures of the last pass survive for the
        // final report.
        std::fill(r.gdist.begin(), r.gdist.end(), 0.0f);
        std::fill(r.gsumd.begin(), r.gsumd.end(), 0.0f);
        std::fill(r.gsumd2.begin(), r.gsumd2.end(), 0.0f);
        s.groups.clear_sums();
        std::fill(r.trntab.begin(), r.trntab.end(), 0.0f);
        ++r.it;
        s.counter = r.it;
        // A key start with ITER=1 has had no pass yet; raising the limit to 2 gives it one and
        // lets the equality test above end the loop.
        if ((s.set.init == kKey || s.set.init == kInco) && s.set.iter < r.it) s.set.iter = r.it;
        // Once the last pass is reached the ratio rule must not push the limit further.
        if (r.it == s.set.iter) r.fired = true;
        std::fill(s.groups.gcnt.begin(), s.groups.gcnt.end(), 0);
    }
    // The passes worked with the reduced number in r; the shared table learns it only here.
    s.groups.ng = r.ng;
    s.unit17.rewind();
    if (s.set.init == kInco && s.set.writ_conf) r.store_configuration();
    FinishReport f;
    f.ng = r.ng;
    // The spans point into s and r and own nothing, so the report has to be printed before r goes
    // out of scope.
    f.labels = std::span<const int32_t>(s.groups.glab.data(), size_t(r.ng));
    f.weights = std::span<const float>(s.groups.gwt.data(), size_t(r.ng));
    f.sums = std::span<const float>(r.gsumd.data(), size_t(r.ng));
    f.squares = std::span<const float>(r.gsumd2.data(), size_t(r.ng));
    f.quality = s.quality;
    f.classify_only = r.co;
    f.totw0 = s.totw0;
    f.tables = s.set.prin_tabl;
    f.records = s.unit14.records;
    print_distance_reports(f);
    return 0;
}

}  // namespace korva::revov
