// The cell arithmetic of the fixed work array: where each table of the run would lie, and the
// four space checks that decide which runs are refused. In 64 bits, so no table size can wrap.
#include <algorithm>

#include "engine/programs/vizodu/vizodu_state.h"

namespace korva::vizodu {

namespace {

int64_t cells_for(int64_t bytes) { return (bytes + 7) / 8; }

}  // namespace

WorkLayout work_layout(const Run& s) {
    WorkLayout w;
    const int64_t maxpar = s.max_splits;
    const int64_t groups = 2 * maxpar + 1;
    int64_t cell = 1;
    cell += cells_for(2 * int64_t(s.nvar()));
    cell += cells_for(12 * int64_t(s.npred()));
    cell += cells_for(2 * int64_t(s.ncode));
    cell += std::max<int64_t>(s.statsz, 1024);
    cell += cells_for(4 * groups * s.nstat2);
    w.scase = cell;
    cell += cells_for(s.reclen);
    cell += s.statsz;
    w.after_scidx = cell;
    w.case_vector = kWorkCells + 1 - cells_for(s.reclen);
    w.after_sstat2 = w.after_scidx + s.statsz;
    w.sfinal = kWorkCells + 1 - 12 * maxpar;
    w.spctab = w.sfinal - cells_for(4 * groups * std::max(s.ncat, s.npred()));
    return w;
}

bool data_pass_fits(const WorkLayout& w) { return w.after_scidx <= w.case_vector; }

bool tree_fits(const WorkLayout& w) { return w.after_sstat2 <= w.spctab; }

bool labels_fit(const WorkLayout& w, const Run& s) { return w.scase + 2 * int64_t(s.ncode) <= w.spctab; }

bool output_fits(const WorkLayout& w, const Run& s) {
    return w.scase + cells_for(s.reclen) + (12 * int64_t(s.nout) + 16) / 8 <= w.sfinal;
}

}  // namespace korva::vizodu
