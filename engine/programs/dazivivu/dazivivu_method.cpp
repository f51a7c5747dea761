// CLMETH, the method driver: the raw-data preparation or the check of the matrix, the
// dissimilarity listing, and the methods on the dissimilarities: for PAM every number of
// clusters from KMIN to KMAX with build and swap, the partition listing (CLPOUT) and the
// silhouettes; the fuzzy clusterings; the two hierarchies.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_prepare.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

constexpr std::string_view kVectorOptions = "00000000110020100000000";
constexpr std::string_view kTitledVectorOptions = "00000000110010100000000";
// Columns of the member list of a cluster line.
constexpr int32_t kMembersColumn = 27;

void print_dissimilarities(const ClusterRun& run) {
    open_section(msg::kDazDissimilaritiesSection);
    print_packed(run, 4, 2, kDissimilarityOptions, msg::kDazDissimilaritiesTitle);
}

void print_vector(std::span<const float> values, int32_t title) {
    print_real_row(values, 9, 2, kTitledVectorOptions, title);
}

// The data matrix is stored by columns, so the values of object m start at offset m - 1 and lie n
// apart, which is why the leading dimension is n. With n = 10 and m = 3 the row is made of
// elements 2, 12, 22 and so on.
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

// A single-object cluster gets a line in any case, worded by whether its separation is exactly 0.
// A larger cluster gets one only when its isolation text is not empty, and that text goes into the
// message. The closing count is printed even when it is 0.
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
    // The entries are checked after conversion, so a similarity of 1.2 arrives here as -0.2 and is
    // reported. A value that is not a number also fails the test d >= 0 and counts as negative.
    for (const float d : run.o.dys) {
        if (d >= 0) continue;
        prefixed_error("0***E* CLS122 --- ", msg::kDazNegativeDissimilarity);
        found = true;
    }
    return found;
}

// Each number of clusters is a separate search: CLBSWP gets nothing from the previous k, and its
// medoids go to partition, whose result CLPOUT lists. The loop relies on CLINPT having refused a
// kmin above n and cut kmax to n.
void run_pam(const ClusterRun& run, float dmax) {
    const int32_t n = run.s.n;
    for (int32_t k = run.s.kmin; k <= run.s.kmax; ++k) {
        open_section(msg::kDazPamSection);
        PAGEJ();
        print_skipping(format_message(msg::kDazPamClusters, {k}));
        const MedoidSearch search = CLBSWP(k, n, run.o.dys, dmax);
        if (run.s.trace && k > 1)
            print_skipping(format_message(msg::kDazBuildObjective, {search.build_objective / float(n)}));
        // The objective is divided by the number of objects, so the listing shows an average per
        // object rather than a total.
        print_skipping(format_message(msg::kDazFinalObjective, {search.objective / float(n)}));
        const Partition p = partition(k, n, search.medoid, run.o.dys, dmax);
        CLPOUT(run, k, p);
        // A silhouette compares an object's own cluster with its nearest other one, so one cluster
        // gives nothing to compare, and with k = n each object stands alone.
        if (run.s.print_graphics && k > 1 && k < n) CLSILH(run, k, p.cluster, dmax);
    }
}

}  // namespace

// Formats the items and returns only the first record, or an empty string when the format produced
// none.
std::string fixed_field(std::string_view format, std::initializer_list<FormatValue> items) {
    std::vector<std::string> records;
    format_write(format, std::span<const FormatValue>(items.begin(), items.size()), records);
    return records.empty() ? std::string() : records.front();
}

void CLPOUT(const ClusterRun& run, int32_t k, const Partition& p) {
    print_heading_line(msg::kDazClustersHeading, 5);
    const int32_t clusters = int32_t(p.members.size());
    for (int32_t l = 1; l <= clusters; ++l) {
        const std::vector<int32_t>& members = p.members[size_t(l - 1)];
        // The lead text takes 1 + 4 + 4 + 8 + 6 = 23 characters: control character, cluster
        // number, blanks, medoid label and size. It is padded to 26, so the members start in
        // column 27. A change to this format must keep it within 26 characters, or its end is cut
        // off.
        print_member_lines(run,
                           fixed_field("('0',I4,4X,A8,I6)", {l, run.o.label(p.medoid_of[size_t(l - 1)]),
                                                             int32_t(members.size())}),
                           kMembersColumn, members);
    }
    // Only raw data fills the matrix x; with matrix input there are no variable values to show for
    // a medoid.
    if (run.s.input == kRawData) print_medoid_rows(run, p);
    // With a single cluster every object has the same number and there is no other cluster to be
    // separated from, so the clustering vector, isolation and separations are left out.
    if (k > 1) {
        print_heading_line(msg::kDazClusteringVector, 4);
        SPACE(1);
        print_cluster_numbers(p.cluster);
        print_heading_line(msg::kDazIsolationHeading, 5);
        print_isolation(run, p);
    }
    print_vector(p.diameter, msg::kDazDiametersTitle);
    if (k > 1) print_vector(p.separation, msg::kDazSeparationsTitle);
    print_vector(p.average_to_medoid, msg::kDazAverageToMedoidTitle);
    print_vector(p.largest_to_medoid, msg::kDazLargestToMedoidTitle);
}

// Returns 1 when the data cannot be analysed and 0 otherwise. Both kinds of input end in
// run.o.dys, which the methods work on. For raw data the order matters: CLMISS comes first, then
// CLSTAN if standardising was asked for, and CLDYST last, since it builds the dissimilarities from
// the values they leave.
int32_t CLMETH(ClusterRun& run) {
    bool error = false;
    if (run.s.input == kRawData) {
        if (CLMISS(run)) return 1;
        if (run.s.standardise && CLSTAN(run)) return 1;
        error = CLDYST(run);
    } else {
        error = negative_entries(run);
    }
    // An error from CLDYST or a negative entry is held back until here, so the requested listing
    // still shows the matrix that caused it before the run stops.
    if (run.s.print_dissimilarities) print_dissimilarities(run);
    if (error) return 1;
    // Taken once for PAM and the fuzzy clustering; the two hierarchies do not receive it.
    const float dmax = largest(run.o.dys);
    switch (run.s.method) {
    case kPam:
        run_pam(run, dmax);
        break;
    case kFanny:
        // Every update would divide by 0.
        if (dmax == 0) return fail(msg::kDazFannyNoDissimilarity);
        run_fanny(run, dmax);
        break;
    case kAgnes:
        open_section(msg::kDazHierarchySection);
        run_agnes(run);
        break;
    case kDiana:
        open_section(msg::kDazHierarchySection);
        run_diana(run);
        break;
    // Any other method does nothing here and still returns 0.
    default:
        break;
    }
    return 0;
}

}  // namespace korva::dazivivu
