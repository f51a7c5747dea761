// CLSELC and CLRESL: every object of the data set joins the nearest medoid of a sample by the
// dissimilarity of the sample's own (missing values left out, scaled up by the share of the
// variables used), with the statistics per cluster by which samples are compared.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/format_text.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_clara.h"
#include "engine/programs/dazivivu/dazivivu_prepare.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

constexpr std::string_view kRowOptions = "00000000120010100000000";
constexpr int32_t kMedoidValues = 5;   // per line: (80 - 23) / 11
constexpr int32_t kMembersPerLine = 11;

// The nearest of the medoids to object j (0 when j shares no variable with any), the first
// on ties.
int32_t nearest_medoid(const ClusterRun& run, int32_t j, const std::vector<int32_t>& medoids,
                       float& distance) {
    // Also tells the loop that no distance has been stored yet, so the caller's initial value of
    // distance is never compared.
    int32_t nearest = 0;
    for (size_t c = 0; c < medoids.size(); ++c) {
        bool common = false;
        const float d = object_dissimilarity(run, j, medoids[c], common);
        if (!common) continue;
        // The strict comparison keeps the lower slot on ties: distances 2, 1, 1 give medoid 2.
        if (nearest == 0 || d < distance) {
            nearest = int32_t(c + 1);
            distance = d;
        }
    }
    return nearest;
}

void print_medoid_lines(const ClusterRun& run, const SampleAssignment& a) {
    const int32_t nv = run.s.nv;
    for (size_t c = 0; c < a.medoid.size(); ++c) {
        std::string line = fixed_field("('0',I5,I8,I7)", {int32_t(c + 1), a.size[c], a.medoid[c]});
        line.resize(23, ' ');
        for (int32_t j = 1; j <= nv; ++j) {
            line += fixed_field("(F11.2)", {run.o.at(run.s.n, a.medoid[c], j)});
            // A line goes out after five values or at the last variable: with 7 variables the
            // medoid takes two lines, of 5 and 2 values, the second indented to line up.
            if (j % kMedoidValues == 0 || j == nv) {
                PRTLIN(line);
                line.assign(23, ' ');
            }
        }
    }
}

void print_row(const std::vector<float>& values, int32_t title) { print_real_row(values, 8, 3, kRowOptions, title); }

// Slot c takes the cluster that is c-th in order; slots nobody joined follow in slot order.
template <typename T>
void reorder(std::vector<T>& v, const std::vector<int32_t>& order) {
    // The entries of order are slots from 1: order 2, 3, 1 turns a, b, c into b, c, a. It has to
    // name each slot once, or values would be lost or doubled.
    std::vector<T> out;
    for (const int32_t c : order) out.push_back(v[size_t(c - 1)]);
    v = std::move(out);
}

// The ratio is a cluster's largest dissimilarity to its medoid over the smallest dissimilarity
// from that medoid to another: 2 over 4 gives 0.5. It reads a.position and a.largest, so both must
// already be in final order, and dys must belong to the sample those positions refer to.
void separation_ratios(SampleAssignment& a, const std::vector<float>& dys, bool print) {
    const size_t k = a.medoid.size();
    a.separation.assign(k, 0.0f);
    for (size_t c = 0; c < k; ++c) {
        float sep = 0;
        bool taken = false, touching = false;
        // The search ends at the first medoid at dissimilarity 0, as nothing nearer can follow.
        for (size_t l = 0; l < k && !touching; ++l) {
            if (l == c) continue;
            const float d = dissimilarity(dys, a.position[c], a.position[l]);
            if (taken && d >= sep) continue;
            sep = d;
            taken = true;
            if (d == 0) {
                touching = true;
                if (print) {
                    print_squeezed(msg::kDazMedoidsTouching, {int32_t(c + 1), int32_t(l + 1)});
                    print_message_line(msg::kDazSeparationUndefined);
                }
            }
        }
        // -1 marks a ratio that cannot be formed because the divisor would be 0.
        a.separation[c] = touching ? -1.0f : a.largest[c] / sep;
    }
}

}  // namespace

SampleAssignment CLSELC(const ClusterRun& run, int32_t k, const std::vector<int32_t>& sample,
                        const std::vector<int32_t>& flags, const std::vector<float>& dys, bool print) {
    const int32_t n = run.s.n;
    SampleAssignment a;
    for (size_t j = 0; j < sample.size(); ++j) {
        if (flags[j] == 0) continue;
        a.medoid.push_back(sample[j]);
        // Positions count from 1, as dissimilarity expects, and index the packed sample matrix,
        // while medoid holds numbers in the whole data set.
        a.position.push_back(int32_t(j + 1));
    }
    a.size.assign(a.medoid.size(), 0);
    std::vector<double> sums(a.medoid.size(), 0.0);
    // -1 lies below the dissimilarities, so the first member sets the maximum; slots still at -1
    // are raised to 0 further down.
    a.largest.assign(a.medoid.size(), -1.0f);
    std::vector<int32_t> order;
    for (int32_t j = 1; j <= n; ++j) {
        float d = 0;
        const int32_t c = nearest_medoid(run, j, a.medoid, d);
        if (c == 0) {
            print_squeezed(msg::kDazNoMedoidInCommon, {run.o.label(j)});
            print_message_line(msg::kDazSampleUnusable);
            // One object that shares no variable with any medoid rejects the whole sample. The
            // sums are then partial and the slots not yet renumbered, so the caller has to test
            // usable before reading the rest.
            a.usable = false;
            return a;
        }
        a.total += d;
        sums[size_t(c - 1)] += d;
        a.size[size_t(c - 1)] += 1;
        a.largest[size_t(c - 1)] = std::max(a.largest[size_t(c - 1)], d);
        // Collects the slots by first appearance: if objects 1, 2 and 3 are nearest to slots 2, 2
        // and 1, order is 2, 1 and the medoid of slot 2 becomes cluster 1.
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    }
    // A medoid that attracts nobody (at dissimilarity 0 from a lower one) keeps its slot order
    // after the others, with average and largest 0.
    for (int32_t c = 1; c <= int32_t(a.medoid.size()); ++c)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    // These five vectors are parallel by slot and have to be permuted together, before anything is
    // printed or the ratios look up positions.
    reorder(a.medoid, order);
    reorder(a.size, order);
    reorder(a.position, order);
    reorder(sums, order);
    reorder(a.largest, order);
    for (float& x : a.largest) x = std::max(x, 0.0f);
    if (print) {
        print_message_line(msg::kDazAssignmentHeading);
        show(msg::kDazAssignmentTotal, {a.total});
        show(msg::kDazAssignmentAverage, {a.total / double(n)});
        print_message_line(run.s.standardise ? msg::kDazAssignedStandardised : msg::kDazAssignedRaw);
        print_medoid_lines(run, a);
    }
    a.average.assign(sums.size(), 0.0f);
    for (size_t c = 0; c < sums.size(); ++c)
        if (a.size[c] > 0) a.average[c] = float(sums[c] / double(a.size[c]));
    if (print) {
        print_row(a.average, msg::kDazAssignedAverageTitle);
        print_row(a.largest, msg::kDazAssignedLargestTitle);
    }
    // With one cluster there is no other medoid to compare with, so separation stays empty.
    if (k != 1) {
        separation_ratios(a, dys, print);
        if (print) print_row(a.separation, msg::kDazAssignedSeparationTitle);
    }
    return a;
}

std::vector<int32_t> CLRESL(const ClusterRun& run, const std::vector<int32_t>& medoids) {
    const int32_t n = run.s.n;
    std::vector<int32_t> cluster(size_t(n), 0);
    for (int32_t j = 1; j <= n; ++j) {
        float d = 0;
        cluster[size_t(j - 1)] = nearest_medoid(run, j, medoids, d);
    }
    // A medoid at dissimilarity 0 from an earlier one would have joined that cluster on the tie.
    // Putting each medoid back into its own leaves no cluster empty, so every one below has a
    // member line.
    for (size_t c = 0; c < medoids.size(); ++c) cluster[size_t(medoids[c] - 1)] = int32_t(c + 1);
    print_heading_text(msg::kDazSampleClusterNumbers, 4);
    const std::vector<float> numbers(cluster.begin(), cluster.end());
    print_real_row(numbers, 3, 0, "00000000110020100000000", 0);
    print_heading_text(msg::kDazSampleClustersHeading, 5);
    for (size_t c = 0; c < medoids.size(); ++c) {
        std::vector<int32_t> members;
        for (int32_t j = 1; j <= n; ++j)
            if (cluster[size_t(j - 1)] == int32_t(c + 1)) members.push_back(j);
        PRTLIN(fixed_field("('0',I5,I7,3X,A4)", {int32_t(c + 1), int32_t(members.size()),
                                                  run.o.label(medoids[c]).substr(0, 4)}));
        std::string line(22, ' ');
        for (size_t m = 0; m < members.size(); ++m) {
            line += " " + std::string(run.o.label(members[m]).substr(0, 4));
            // Eleven labels fill a line and the last member flushes the rest: 25 members give
            // lines of 11, 11 and 3.
            if ((m + 1) % kMembersPerLine == 0 || m + 1 == members.size()) {
                PRTLIN(line);
                line.assign(22, ' ');
            }
        }
    }
    return cluster;
}

}  // namespace korva::dazivivu
