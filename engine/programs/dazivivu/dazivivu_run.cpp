// DAZIVIVU: clustering of the cases of a dataset or of the variables of a matrix file. This
// frame prints the heading, runs the parameter, input and method phases, keeps the capacity
// checks of the program's work array, takes the workspace blocks the method needs and sets
// the return code.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/workspace_allocator.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_state.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

using namespace dazivivu;

// Blocks of the run's workspace held for the method and given back on every path. A block
// that cannot be had is reported, never the workspace's fatal stop.
class WorkspaceBlocks {
public:
    WorkspaceBlocks() = default;
    WorkspaceBlocks(const WorkspaceBlocks&) = delete;
    WorkspaceBlocks& operator=(const WorkspaceBlocks&) = delete;
    ~WorkspaceBlocks() {
        for (const int32_t b : blocks_) WSFREE(b);
    }
    bool take(int64_t words) {
        if (words > int64_t(kWsAreaWords)) return false;
        int32_t bytes = int32_t(std::max<int64_t>(words, 1) * 4);
        const int32_t block = WSGET(bytes, 0);
        if (block <= 0) return false;
        blocks_.push_back(block);
        return true;
    }

private:
    std::vector<int32_t> blocks_;
};

// Word counts of the work array as the program lays it out: the variable list at its top and
// the label array below it; the data from word 1.
int32_t label_array_start(const ClusterSettings& s, int32_t objects) {
    const int32_t list_start = kWorkWords - (s.nv + 1) / 2 + 1;
    return list_start - (objects + 1) / 2;
}

int64_t data_end(const ClusterSettings& s) {
    const int64_t n = s.n, nv = s.nv;
    if (s.input == kRawData) return 2 * nv + 2 * n + n * nv + 1;
    return 4 * nv + nv * (nv + 1) / 2 + 1;
}

int64_t triangle_words(int64_t objects) { return objects * (objects + 1) / 2; }

// The most objects whose packed dissimilarities fit one block of the workspace (180).
int32_t most_triangle_objects() {
    int32_t n = 1;
    while (triangle_words(n + 1) <= kWsAreaWords) ++n;
    return n;
}

void run_method(ClusterRun& run) {
    const ClusterSettings& s = run.s;
    const int64_t end = data_end(s);
    if (end + s.nv + 7 * int64_t(s.n) > kWorkWords + 1) {
        prefixed_error("0***E* CLS113 --- ", msg::kDazMethodNoRoom);
        end_step();
    }
    WorkspaceBlocks blocks;
    if (s.input == kRawData && !blocks.take(triangle_words(s.n))) {
        fail(msg::kDazNoWorkspace, {s.n, most_triangle_objects()});
        end_step();
    }
    // FANN keeps three n x KMAX blocks: the work block and the two membership matrices.
    const int64_t work = s.method == kFanny ? int64_t(s.n) * s.kmax : s.n;
    const int32_t work_blocks = s.method == kFanny ? 3 : 1;
    for (int32_t b = 0; b < work_blocks; ++b)
        if (!blocks.take(work)) {
            fail(msg::kDazNoWorkArrays, {s.n, s.kmax});
            end_step();
        }
    if (CLMETH(run) != 0) end_step();
}

// The sample arrays in the work array and the sample's dissimilarities in the workspace. The
// sampling method holds its data beside the work array, in memory that grows with objects x
// variables, so that the work array bounds only its samples.
void run_clara(ClusterRun& run) {
    const ClusterSettings& s = run.s;
    const int64_t ns = 40 + 2 * int64_t(s.kmax);
    if (1 + 10 * ns + 13 * int64_t(s.kmax) > kWorkWords + 1) {
        prefixed_error("0***E* CLS112 --- ", msg::kDazClaraNoRoom);
        end_step();
    }
    WorkspaceBlocks blocks;
    if (!blocks.take(triangle_words(ns))) {
        fail(msg::kDazNoWorkArrays, {int32_t(ns), s.kmax});
        end_step();
    }
    open_section(msg::kDazClaraSection);
    if (CLCLAR(run) != 0) end_step();
}

void run_steps(ClusterRun& run, Workspace& W) {
    ClusterSettings& s = run.s;
    if (CLPARM(run, W) != 0) end_step();
    if (s.input == kRawData) {
        if (CLRAWD(run, W) != 0) end_step();
        if (s.case_limit == 0) return;
        if (s.method != kClara && data_end(s) > label_array_start(s, s.n)) {
            fail(msg::kDazDataNoRoom);
            end_step();
        }
    } else if (data_end(s) > label_array_start(s, s.nv)) {
        fail(msg::kDazMatrixNoRoom);
        end_step();
    }
    if (CLINPT(run) != 0) end_step();
    if (s.method == kMona) {
        open_section(msg::kDazMonaSection);
        if (CLMONA(run) != 0) end_step();
        return;
    }
    if (s.method == kClara) {
        run_clara(run);
        return;
    }
    // A hierarchy joins or splits two objects at least.
    if ((s.method == kAgnes || s.method == kDiana) && s.n < 2) {
        fail(msg::kDazHierarchyOneObject);
        end_step();
    }
    run_method(run);
}

}  // namespace

void DAZIVIVU(Workspace& W, int32_t& rc) {
    auto run = std::make_unique<ClusterRun>();
    program::open_centred_program(msg::kDazHeading, msg::kDazBanner, msg::kDazPurpose);
    run_steps(*run, W);
    rc = 0;
}

}  // namespace korva
