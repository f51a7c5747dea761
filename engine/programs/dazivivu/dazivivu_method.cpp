// CLMETH, the method driver: the raw-data preparation or the check of the matrix, the
// dissimilarity listing, and for PAM every number of clusters from KMIN to KMAX with build and
// swap, the partition listing (CLPOUT) and the silhouettes.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/format_text.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_prepare.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

constexpr std::string_view kDissimilarityOptions = "00000000110010000020000";
constexpr std::string_view kVectorOptions = "00000000110020100000000";
constexpr std::string_view kTitledVectorOptions = "00000000110010100000000";
// Columns of the member list of a cluster line.
constexpr int32_t kMembersColumn = 27;

// Message number with a new page as carriage control when lines more would not fit.
void print_heading_line(int32_t number, int32_t lines) {
    std::string line = format_message(number);
    if (line.empty()) line = " ";
    if (PAGFIT(lines)) line[0] = '1';
    print_skipping(line);
}

void print_dissimilarities(const ClusterRun& run) {
    open_section(msg::kDazDissimilaritiesSection);
    print_packed(run, 4, 2, kDissimilarityOptions, msg::kDazDissimilaritiesTitle);
}

void print_vector(std::span<const float> values, int32_t title) {
    MatrixPrintRequest r;
    r.reals = values;
    r.rows = r.leading = 1;
    r.columns = int32_t(values.size());
    r.places = 9;
    r.decimals = 2;
    r.options = kTitledVectorOptions;
    const std::string text = message_text(title);
    r.title = text;
    MATPRT(r);
}

void print_members(const ClusterRun& run, const Partition& p, int32_t l) {
    const std::vector<int32_t>& members = p.members[size_t(l - 1)];
    const int32_t field = run.s.label_width + 1;
    const int32_t per_line = (kPlotLineWidth - (kMembersColumn - 1)) / field;
    std::string line = fixed_field("('0',I4,4X,A8,I6)", {l, run.o.label(p.medoid_of[size_t(l - 1)]),
                                                          int32_t(members.size())});
    line.resize(size_t(kMembersColumn - 1), ' ');
    int32_t on_line = 0;
    bool first = true;
    for (const int32_t m : members) {
        line += std::string(run.o.label(m).substr(0, size_t(run.s.label_width))) + " ";
        if (++on_line == per_line) {
            first ? print_skipping(line) : PRTLIN(line);
            first = false;
            on_line = 0;
            line.assign(size_t(kMembersColumn - 1), ' ');
        }
    }
    if (on_line > 0) first ? print_skipping(line) : PRTLIN(line);
}

void print_medoid_rows(const ClusterRun& run, const Partition& p) {
    print_skipping(format_message(run.s.standardise ? msg::kDazMedoidsStandardised
                                                       : msg::kDazMedoids));
    SPACE(1);
    for (const int32_t m : p.medoid_of) {
        MatrixPrintRequest r;
        r.reals = std::span<const float>(run.o.x).subspan(size_t(m - 1));
        r.rows = 1;
        r.columns = run.s.nv;
        r.leading = run.s.n;
        r.places = 9;
        r.decimals = 2;
        r.options = kVectorOptions;
        r.row_names = TextView(run.o.label(m));
        r.row_step = 1;
        MATPRT(r);
    }
}

void print_isolation(const ClusterRun& run, const Partition& p) {
    const int32_t k = int32_t(p.members.size());
    for (int32_t l = 1; l <= k; ++l) {
        const std::vector<int32_t>& members = p.members[size_t(l - 1)];
        const float separation = p.separation[size_t(l - 1)];
        if (members.size() == 1) {
            const std::string_view label = run.o.label(members.front());
            if (separation == 0)
                print_squeezed(msg::kDazTouchingSingleton, {l, label});
            else
                print_squeezed(msg::kDazIsolatedSingleton, {l, label, separation});
        } else if (!p.isolation[size_t(l - 1)].empty()) {
            print_squeezed(msg::kDazIsolatedCluster,
                           {l, std::string_view(p.isolation[size_t(l - 1)]),
                            p.diameter[size_t(l - 1)], separation});
        }
    }
    print_skipping(format_message(msg::kDazIsolatedCount, {p.isolated}));
}

// Every entry of a matrix is a dissimilarity, so none may be negative; each is reported.
bool negative_entries(const ClusterRun& run) {
    bool found = false;
    for (const float d : run.o.dys) {
        if (d >= 0) continue;
        prefixed_error("0***E* CLS122 --- ", msg::kDazNegativeDissimilarity);
        found = true;
    }
    return found;
}

void run_pam(const ClusterRun& run, float dmax) {
    const int32_t n = run.s.n;
    for (int32_t k = run.s.kmin; k <= run.s.kmax; ++k) {
        open_section(msg::kDazPamSection);
        PAGEJ();
        print_skipping(format_message(msg::kDazPamClusters, {k}));
        const MedoidSearch search = CLBSWP(k, n, run.o.dys, dmax);
        if (run.s.trace && k > 1)
            print_skipping(format_message(msg::kDazBuildObjective, {search.build_objective / float(n)}));
        print_skipping(format_message(msg::kDazFinalObjective, {search.objective / float(n)}));
        const Partition p = partition(k, n, search.medoid, run.o.dys, dmax);
        CLPOUT(run, k, p);
        if (run.s.print_graphics && k > 1 && k < n) CLSILH(run, k, p.cluster, dmax);
    }
}

}  // namespace

std::string fixed_field(std::string_view format, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(items.begin(), items.size()), records);
    return records.empty() ? std::string() : records.front();
}

void CLPOUT(const ClusterRun& run, int32_t k, const Partition& p) {
    print_heading_line(msg::kDazClustersHeading, 5);
    const int32_t clusters = int32_t(p.members.size());
    for (int32_t l = 1; l <= clusters; ++l) print_members(run, p, l);
    if (run.s.input == kRawData) print_medoid_rows(run, p);
    if (k > 1) {
        print_heading_line(msg::kDazClusteringVector, 4);
        SPACE(1);
        MatrixPrintRequest r;
        r.integers = p.cluster;
        r.rows = r.leading = 1;
        r.columns = run.s.n;
        r.type = 'I';
        r.places = 3;
        r.options = kVectorOptions;
        MATPRT(r);
        print_heading_line(msg::kDazIsolationHeading, 5);
        print_isolation(run, p);
    }
    print_vector(p.diameter, msg::kDazDiametersTitle);
    if (k > 1) print_vector(p.separation, msg::kDazSeparationsTitle);
    print_vector(p.average_to_medoid, msg::kDazAverageToMedoidTitle);
    print_vector(p.largest_to_medoid, msg::kDazLargestToMedoidTitle);
}

int32_t CLMETH(ClusterRun& run) {
    bool error = false;
    if (run.s.input == kRawData) {
        if (CLMISS(run)) return 1;
        if (run.s.standardise && CLSTAN(run)) return 1;
        error = CLDYST(run);
    } else {
        error = negative_entries(run);
    }
    if (run.s.print_dissimilarities) print_dissimilarities(run);
    if (error) return 1;
    const float dmax = largest(run.o.dys);
    if (run.s.method == kPam) run_pam(run, dmax);
    return 0;
}

}  // namespace korva::dazivivu
