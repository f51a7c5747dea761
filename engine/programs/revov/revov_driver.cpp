// TYALOC and TYCLAS: REVOV's classification driver. It reads the set-up records of the prepared
// cases, writes the header and column descriptions of the results work file, fixes the column
// weights (TYWGHT), has the initial configuration built, turns it into starting groups (key
// groups, a given configuration, or the incremental classification), runs the reallocation,
// writes every group's profile, stores the configuration rows and hands every case's final
// group to the output dataset in case order.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_classify.h"
#include "engine/programs/revov/revov_lines.h"

namespace korva::revov {

namespace {

// The column weights: the prepared ones, each category column of a variable of m > 1
// categories scaled by sqrt((m + 1) / 3) / m unless the distance is chi-square.
void TYWGHT(Stage& s, const PreparedCases& p) {
    ColumnSpace& c = s.c;
    // Columns from nact on, or beyond the end of the prepared weights, keep the weight 1.
    c.wgt.assign(size_t(c.ntot), 1.0f);
    for (int32_t j = 0; j < c.nact && j < int32_t(p.weights.size()); ++j)
        c.wgt[size_t(j)] = p.weights[size_t(j)];
    if (c.dtyp == kChi) return;
    for (int32_t k = 0; k < c.nql; ++k) {
        const int32_t m = c.ncat[size_t(k)];
        if (m <= 1) continue;
        // For m = 2 the factor is sqrt(3 / 3) / 2 = 0.5, for m = 11 it is sqrt(12 / 3) / 11, about
        // 0.18: the more categories a variable has, the less each of its columns weighs.
        const float f = std::sqrt(float(m + 1) / 3.0f) / float(m);
        // The category columns lie after the nqn leading columns, and catoff gives the start of
        // each variable within them.
        for (int32_t i = 0; i < m; ++i) c.wgt[size_t(c.nqn + c.catoff[size_t(k)] + i)] *= f;
    }
}

std::vector<int32_t> results_header(const PreparedCases& p, const Stage& s,
                                    const std::vector<int32_t>& levels, int32_t regr) {
    // The header is positional. The eighth entry is the number of levels, because the entries
    // after the list move with its length: 15 numbers in all without levels, 18 with three.
    std::vector<int32_t> h{p.item(sNqn) + s.naql + s.npql, p.item(sNqn) + s.naql, s.inig,
                           p.item(sFinal), p.item(sOne8), p.item(sShow), p.item(sNqn),
                           int32_t(levels.size())};
    h.insert(h.end(), levels.begin(), levels.end());
    for (SetupItem i : {sPct, sGrap, sFingUser, sRowp, sDist}) h.push_back(p.item(i));
    h.push_back(p.sflag);
    h.push_back(regr);
    return h;
}

// The key groups with weight, renumbered from 1, their sums turned into means.
void keep_key_groups(Stage& s, const ClassificationInput& in) {
    // Works in place on the raw weighted sums that TYINIT collected. The target k never exceeds
    // the source g, so a group is not overwritten before it has been read.
    GroupTable& t = s.groups;
    const ColumnSpace& c = s.c;
    int32_t kept = 0;
    float kept_weight = 0;
    int32_t kept_cases = 0;
    if (s.set.prin_init) {
        heading(msg::kRevKeyHeading);
        program::show(program::Printing::Layout, msg::kRevKeyName,
                      {std::string_view(in.run.key_name)});
    }
    for (int32_t g = 1; g <= t.ng; ++g) {
        const float w = t.weight(g);
        if (w == 0) continue;
        const int32_t k = ++kept;
        // The label keeps the original key value after the group has moved: if key 2 has no
        // weight, key 3 becomes group 2 with label 3.
        t.label(k) = g;
        t.weight(k) = w;
        t.count(k) = t.count(g);
        kept_weight += w;
        kept_cases += t.count(g);
        const float* mg = t.mean(g);
        float* mk = t.mean(k);
        // When k equals g, mg and mk are the same row. The old values are therefore taken into
        // locals before anything is stored.
        for (int32_t j = 0; j < c.ntot; ++j) {
            const float scale = c.cscale[size_t(j)];
            double q = t.ssq(g)[j];
            double sum = t.sum(g)[j];
            float m = mg[j];
            // Sums are divided by the scale, squares by its square, and the mean by weight and
            // scale together. With w = 4, scale = 2 and a raw sum of 24 the stored sum is 12 and
            // the mean 24 / 8 = 3, which agrees with 12 / 4.
            if (c.standardise) {
                if (scale > kEps) q /= double(scale) * scale;
                if (scale > kEps) sum /= scale;
                if (w > kEps && scale > kEps) m /= w * scale;
            } else if (w > kEps) {
                m /= w;
            }
            t.ssq(k)[j] = q;
            t.sum(k)[j] = sum;
            mk[j] = m;
        }
        if (s.set.prin_init) {
            const std::string label = g <= int32_t(in.run.group_labels.size())
                                          ? in.run.group_labels[size_t(g - 1)]
                                          : std::string(kNameChars, ' ');
            program::show(program::Printing::Layout, msg::kRevKeyGroup,
                          {g, std::string_view(label), int32_t(w), t.count(k)});
        }
    }
    // Clears the slots behind the last kept group, which still hold entries of groups that were
    // moved down.
    for (int32_t k = kept + 1; k <= t.ng; ++k) {
        t.weight(k) = 0;
        t.count(k) = 0;
        t.label(k) = 0;
    }
    t.ng = kept;
    if (s.set.prin_init) {
        // ncases also counts cases of weight zero, so these are included in the number of cases
        // left out. The weights are cut to whole numbers for printing.
        program::show(program::Printing::Layout, msg::kRevKeyLeftOut,
                      {int32_t(s.totw - kept_weight), s.ncases - kept_cases});
        program::show(program::Printing::Layout, msg::kRevKeyTotal, {int32_t(s.totw), s.ncases});
    }
}

void write_profiles(Stage& s, ResultsFile& results) {
    const ColumnSpace& c = s.c;
    GroupTable& t = s.groups;
    for (int32_t g = 1; g <= t.ng; ++g) {
        const float w = t.weight(g);
        if (w == 0) continue;
        // The group's size is given per thousand of the total weight: 25 out of 200 gives 125.
        GroupProfile profile{g, w * 1000.0f / s.totw, {}, {}};
        for (int32_t j = 0; j < c.ntot; ++j) {
            const double m = t.sum(g)[j] / w;
            // The mean of the squares less the square of the mean. Rounding can push a zero
            // variance slightly below zero, and the test on the next line then gives the deviation
            // 0 instead of a NaN.
            const double v = t.ssq(g)[j] / w - m * m;
            float sd = v > 0 ? float(std::sqrt(v)) : 0.0f;
            // The sums are in standardised units, so multiplying by the scale brings the deviation
            // back to the units of the data.
            if (c.standardise) sd *= c.cscale[size_t(j)];
            profile.means.push_back(float(m));
            profile.sdevs.push_back(sd);
        }
        results.groups.push_back(std::move(profile));
    }
}

void store_configuration(Stage& s) {
    // Without a store no configuration was asked for.
    if (s.config == nullptr) return;
    ConfigurationStore& store = *s.config;
    const ColumnSpace& c = s.c;
    store.stored = true;
    store.nr = c.nact;
    store.nc = s.groups.ng;
    store.rows.clear();
    // The table is stored turned round: one row per active column, with one value per group.
    // Multiplying by the scale undoes the standardisation, and TYCLAS divides by the scale again
    // when a configuration is read back.
    for (int32_t j = 0; j < c.nact; ++j) {
        std::vector<float> row;
        const float scale = c.standardise ? c.cscale[size_t(j)] : 1.0f;
        for (int32_t g = 1; g <= s.groups.ng; ++g) row.push_back(s.groups.mean(g)[j] * scale);
        store.rows.push_back(std::move(row));
    }
    // The scales become the last value of each row that ConfigurationWriter writes.
    store.extra.assign(c.cscale.begin(), c.cscale.begin() + c.nact);
}

// The assignment records as one output call per case in sequence order.
void write_output(Stage& s, const CaseOutput& output) {
    // With sval = 1 all cases went through a single pass, and unit14 is passed on as it stands.
    // Otherwise the cases were split into two passes, each in sequence order, and the two streams
    // have to be merged.
    const bool two = s.set.sval != 1;
    const size_t n1 = size_t(s.first_pass_cases);
    const auto emit = [&](const CaseAssignment& a) {
        CaseAssignment out = a;
        // With the history on, the records carry labels given during the incremental passes. A
        // label may belong to a group that was merged away later, so it is translated to the final
        // group number.
        if (s.history_on) out.group = s.translate(a.group);
        output(out);
    };
    const std::vector<CaseAssignment>& unit14 = s.unit14.records;
    std::vector<CaseAssignment> stream2;
    // With more than one iteration, or without a second pass, the records are all taken from
    // unit14, where those of the second pass start at n1. With iter = 1 and two passes the second
    // stream is the one incremental_classification wrote to unit10_out.
    if (s.set.iter != 1 || !two) {
        for (size_t i = 0; i < unit14.size(); ++i) {
            if (i >= n1) stream2.push_back(unit14[i]);
            if (!two) emit(unit14[i]);
        }
        if (!two) return;
    } else {
        stream2 = s.unit10_out.records;
    }
    const size_t first = std::min(n1, unit14.size());
    size_t i = 0, j = 0;
    // An ordinary merge by sequence number: first-pass cases 2 and 5 with second-pass cases 1, 3
    // and 4 come out as 1, 2, 3, 4, 5. On equal numbers the second stream goes first.
    while (i < first || j < stream2.size()) {
        if (j < stream2.size() && (i >= first || stream2[j].sequence <= unit14[i].sequence))
            emit(stream2[j++]);
        else
            emit(unit14[i++]);
    }
}

}  // namespace

int32_t TYCLAS(PreparedCases& p, const ClassificationInput& in, Stage& s, ResultsFile& results) {
    // The steps depend on their order: column layout, storage, weights, configuration, TYINIT,
    // starting groups, reallocation, then the results. Any failing step ends the run with 1 before
    // a profile is written.
    s.set.init = p.item(sInit);
    s.set.sval = p.item(sStart);
    s.set.iter = std::max(1, p.item(sIter));
    s.set.writ_data = p.item(sWritData) != 0;
    s.set.writ_conf = in.store != nullptr;
    s.set.prin_init = in.prin_init;
    s.set.prin_tabl = in.prin_tabl;
    s.set.seed = in.run.seed;
    s.set.regr = in.regr;
    s.config = in.store;
    s.inig = p.item(sGroups);
    const int32_t nqn = p.item(sNqn);
    s.naql = p.item(sNaql);
    s.npql = p.item(sNpql);
    ColumnSpace& c = s.c;
    c.nqn = nqn;
    c.nql = s.naql + s.npql;
    c.ncat = p.ncat;
    c.catoff.assign(size_t(c.nql), 0);
    int32_t total = 0;
    for (int32_t k = 0; k < c.nql; ++k) {
        c.catoff[size_t(k)] = total;
        total += c.ncat[size_t(k)];
    }
    c.ntot = nqn + total;
    // The active columns come first and the columns of the npql variables last. With nqn = 2,
    // category counts 3, 4, 2, naql = 2 and npql = 1, the offsets are 0, 3, 7, so ntot = 11 and
    // nact = 2 + 7 = 9.
    c.nact = s.npql == 0 ? c.ntot : nqn + (s.naql > 0 ? c.catoff[size_t(s.naql)] : 0);
    c.standardise = p.sflag != 2;
    c.dtyp = in.dtyp;
    s.nval = nqn + c.nql;

    std::vector<int32_t> levels = p.levels;
    // Without given levels every number of groups from inig - 1 down to 2 is taken: inig = 5 gives
    // 4, 3, 2, and inig = 2 gives none.
    if (levels.empty())
        for (int32_t k = 1; k <= s.inig - 2; ++k) levels.push_back(s.inig - k);
    results.header = results_header(p, s, levels, in.regr);
    results.levels_asked = !p.levels.empty();
    results.ncat = p.ncat;

    const int32_t columns = std::max(c.ntot, s.inig);
    s.groups.resize(columns, std::max(s.inig, 1));
    // One place more than nval, because TYINIT raises nval by one when the cases carry a key.
    s.rawv.assign(size_t(std::max(columns, s.nval + 1)), 0.0f);
    s.casev.assign(size_t(columns), 0.0f);

    if (s.set.prin_init || s.set.init == kInco) open_named_section(msg::kRevInitialSection);
    // The weights are set while nact is still the prepared number; read_configuration may lower it
    // afterwards.
    TYWGHT(s, p);
    results.weights = c.wgt;
    results.labels = p.names;
    if (s.set.init == kInco &&
        read_configuration(in.configuration, s.inig, c.nact, s) != 0)
        return 1;
    if (TYINIT(s, p) != 0) return 1;
    results.initial_sds = s.initial_sds;
    // TYINIT has copied the weighted cases to the stage's case files, so the prepared ones are
    // released before the classification. They can't be read after this point.
    p.cases.clear();
    p.cases.shrink_to_fit();
    PRTLIN(std::string_view("1"));
    if (!c.standardise) program::show(program::Printing::Layout, msg::kRevNotStandardised);
    if (s.set.init == kRand && s.set.prin_init) {
        heading(msg::kRevRandomHeading);
        std::vector<FormatValue> drawn(s.drawn.begin(), s.drawn.end());
        program::show(program::Printing::Layout, msg::kRevRandomCases, drawn);
    }
    c.set_chi_constants();
    // Summed after read_configuration, so that only the columns in use count. It must be ready
    // before the incremental classification, whose costs use it.
    c.wtot = 0;
    for (int32_t j = 0; j < c.nact; ++j) c.wtot += c.wgt[size_t(j)];

    bool reallocate = true;
    if (s.set.init == kKey) {
        s.history_on = false;
        // Takes back the place TYINIT added for the key, which is not part of the stored cases.
        s.nval -= 1;
        keep_key_groups(s, in);
    } else if (s.set.init == kInco) {
        s.history_on = false;
        // The file holds means in the units of the data, and the cases are compared in
        // standardised units: a mean of 6 with scale 2 becomes 3.
        if (c.standardise)
            for (int32_t g = 1; g <= s.inig; ++g)
                for (int32_t j = 0; j < c.nact; ++j)
                    if (c.cscale[size_t(j)] > kEps) s.groups.mean(g)[j] /= c.cscale[size_t(j)];
    } else {
        // With the counter at 0 TYCASE reads the case files of both passes and copies each case to
        // unit17, which must therefore be empty at the start.
        s.counter = 0;
        s.unit17.rewrite();
        incremental_classification(s);
        // With a single iteration the incremental groups are already the final ones.
        reallocate = s.set.iter != 1;
    }
    if (reallocate && TYREAL(s) != 0) return 1;

    write_profiles(s, results);
    if (s.set.writ_conf && s.set.init != kInco) store_configuration(s);
    if (s.set.writ_data && in.output) write_output(s, in.output);
    return 0;
}

int32_t TYALOC(PreparedCases& p, const ClassificationInput& in, Stage& s, ResultsFile& results) {
    try {
        return TYCLAS(p, in, s, results) != 0 ? 4 : 0;
    } catch (const std::bad_alloc&) {
        // The stage is emptied first, so that its storage is free again when the message is
        // issued.
        s = Stage{};
        program::fail(program::Printing::Layout, msg::kRevNoStorage);
        return 4;
    }
}

}  // namespace korva::revov
