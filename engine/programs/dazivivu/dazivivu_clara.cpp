// CLCLAR: partitioning around medoids on up to five samples of 40 + 2K objects drawn with the
// program's own generator from seed 0; the medoids of each sample (build and swap) are judged
// by the assignment of all objects, and the best sample's medoids cluster the data set.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_clara.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_prepare.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kSamples = 5;
constexpr std::string_view kRowOptions = "00000000120010100000000";
constexpr int32_t kListStep = 5;     // columns per label in a sample listing
constexpr int32_t kListEnd = 125;    // no label starts beyond this column

// The best sample so far.
struct BestSample {
    // Stays false until CLSELC has accepted a sample; the other fields carry no result before
    // that.
    bool found = false;
    int32_t number = 0;
    double total = 0;
    float largest = 0;  // its largest dissimilarity
    std::vector<int32_t> sample, medoids;
    // One value per cluster, in the order of medoids, which is the order CLSELC leaves them in.
    std::vector<float> average, largest_to_medoid, separation;
};

// A random object number 1..n from the next value of the generator.
int32_t random_object(int32_t& seed, int32_t n) {
    const float u = CLRAND(seed);
    // The generator's value is below 1, so truncation gives 1..n. With n = 100 and seed 0 the
    // first value is 999 / 65536, about 0.0152, which makes 2.52 and so object 2.
    const int32_t r = int32_t(double(n) * double(u) + 1.0);
    return std::min(r, n);
}

bool is_one_of(int32_t r, const std::vector<int32_t>& v) { return std::find(v.begin(), v.end(), r) != v.end(); }

// The objects of the sample number isamp (ascending).
std::vector<int32_t> draw_sample(int32_t& seed, int32_t n, int32_t ns, int32_t isamp, const BestSample& best) {
    // When the sample would be more than half of the data, the objects to leave out are drawn
    // instead, which needs fewer draws. With K = 3 the sample size is 46, so for n = 80 the loop
    // collects 34 objects and the other 46 are returned.
    const bool large = n < 2 * ns;
    const int32_t draws = large ? n - ns : ns;
    const bool keep_best = isamp > 1 && best.found;
    std::vector<int32_t> drawn;
    // The best medoids so far go straight into the new sample, so its search can do no worse for
    // want of them. They are sorted because the insertion below does a binary search in drawn.
    if (keep_best && !large) {
        drawn = best.medoids;
        std::sort(drawn.begin(), drawn.end());
    } else {
        // In the large case drawn holds the objects to leave out, so a best medoid is passed over
        // here and in the loop below; that is what keeps it in the sample.
        int32_t r = random_object(seed, n);
        while (keep_best && is_one_of(r, best.medoids)) r = random_object(seed, n);
        drawn.push_back(r);
    }
    while (int32_t(drawn.size()) < draws) {
        const int32_t r = random_object(seed, n);
        if (large && keep_best && is_one_of(r, best.medoids)) continue;
        const auto at = std::lower_bound(drawn.begin(), drawn.end(), r);
        // A duplicate uses up a random number but no place, so drawn ends with exactly the wanted
        // number of distinct objects.
        if (at != drawn.end() && *at == r) continue;
        drawn.insert(at, r);
    }
    if (!large) return drawn;
    std::vector<int32_t> rest;
    for (int32_t i = 1; i <= n; ++i)
        if (!std::binary_search(drawn.begin(), drawn.end(), i)) rest.push_back(i);
    return rest;
}

// The objects by the first four characters of their labels, 25 to a line from column 2.
void list_objects(const ClusterRun& run, const std::vector<int32_t>& objects) {
    std::string line = " ";
    for (const int32_t i : objects) {
        // The line starts with one blank and a four-character label adds five columns: after 24
        // labels the size is 121 and another fits, after 25 it is 126 and the line goes out.
        if (int32_t(line.size()) + 1 > kListEnd) {
            PRTLIN(line);
            line = " ";
        }
        line += std::string(run.o.label(i).substr(0, 4)) + " ";
    }
    if (line.size() > 1) PRTLIN(line);
}

void print_sample_dissimilarities(const ClusterRun& run, const std::vector<int32_t>& sample,
                                  const std::vector<float>& dys) {
    open_section(msg::kDazSampleDissimilaritiesSection);
    std::string names;
    for (const int32_t i : sample) names += run.o.label(i);
    MatrixPrintRequest r;
    r.reals = dys;
    r.rows = r.columns = int32_t(sample.size());
    r.packed = true;
    r.places = 4;
    r.decimals = 2;
    r.options = kDissimilarityOptions;
    std::string title = message_text(msg::kDazSampleDissimilaritiesTitle);
    title.resize(28, ' ');
    r.title = title;
    r.row_names = r.column_names = TextView(names);
    r.row_step = r.column_step = 1;
    MATPRT(r);
}

void print_trace_heading(int32_t isamp) {
    std::string line = format_message(msg::kDazSampleNumber, {isamp});
    // At least one character is kept, because the underline below takes the size less one and an
    // unsigned 0 - 1 would wrap to a huge count.
    line.resize(size_t(std::max(1, TextView(line).trimmed_size())));
    PRTLIN(line);
    PRTLIN(" " + std::string(line.size() - 1, '*'));
}

void print_sample_heading(const ClusterRun& run, const std::vector<int32_t>& sample) {
    std::string line = message_text(msg::kDazSampleObjects);
    if (line.empty()) line = " ";
    // The first character is the carriage control, '1' asking for a new page; the check above
    // makes sure there is a character to overwrite.
    if (PAGFIT(4)) line[0] = '1';
    PRTLIN(line);
    list_objects(run, sample);
}

void print_best(const ClusterRun& run, const BestSample& best, int32_t k, bool whole) {
    // The total covers all n objects, not just those of the sample, so the divisor is n.
    const double average = best.total / double(run.s.n);
    if (k == 1) {
        if (!whole) print_squeezed(msg::kDazBestSampleNumber, {best.number});
        print_squeezed(msg::kDazSingleMedoid, {best.medoids.front()});
        show(msg::kDazAverageToMedoids, {average});
        return;
    }
    if (whole) return;
    print_message_line(msg::kDazBestSampleResult);
    print_squeezed(msg::kDazBestSampleObjects, {best.number});
    list_objects(run, best.sample);
    show(msg::kDazAverageToMedoids, {average});
}

}  // namespace

float CLRAND(int32_t& seed) {
    // The seed stays within 0..65535, so the product is at most 377548134 and fits 32 bits.
    // Starting from 0 the seeds run 999, 54606 and so on; the result is at least 0 and below 1.
    seed = (5761 * seed + 999) % 65536;
    return float(seed) / 65536.0f;
}

int32_t CLCLAR(ClusterRun& run) {
    ClusterSettings& s = run.s;
    const int32_t n = s.n, k = s.kmax;
    if (CLMISS(run)) return 1;
    if (s.standardise && CLSTAN(run)) return 1;
    int32_t ns = 40 + 2 * k;
    const bool whole = n <= ns;
    if (whole) ns = n;
    show(msg::kDazSampleClusters, {k});
    // A data set of one sample draws none: the lines of the whole sample below say so.
    if (!whole) print_squeezed(msg::kDazSampling, {kSamples, ns});

    // The seed is carried from one sample to the next, so each continues the same random sequence
    // and a rerun on the same data draws the same samples.
    int32_t seed = 0, unusable = 0;
    bool passed = false;
    BestSample best;
    std::vector<float> dys;
    for (int32_t isamp = 1; isamp <= (whole ? 1 : kSamples); ++isamp) {
        std::vector<int32_t> sample;
        if (whole) {
            for (int32_t i = 1; i <= n; ++i) sample.push_back(i);
            print_message_line(msg::kDazWholeSample);
            print_message_line(msg::kDazWholeSampleUsed);
        } else {
            if (s.trace) print_trace_heading(isamp);
            sample = draw_sample(seed, n, ns, isamp, best);
            if (s.trace) print_sample_heading(run, sample);
        }
        const bool lacking = dissimilarities_of(run, sample, dys);
        if (s.print_dissimilarities && s.trace) print_sample_dissimilarities(run, sample, dys);
        // A pair without a common variable was reported; the next sample is drawn.
        if (lacking) continue;
        passed = true;
        const float largest_d = largest(dys);
        const MedoidSearch search = CLBSWP(k, ns, dys, largest_d);
        if (s.trace && k > 1)
            print_skipping(format_message(msg::kDazBuildObjective, {search.build_objective / float(ns)}));
        if (s.trace) show(msg::kDazSampleObjective, {search.objective / float(ns)});
        const SampleAssignment a = CLSELC(run, k, sample, search.medoid, dys, s.trace);
        if (!a.usable) {
            ++unusable;
            continue;
        }
        // Only a strictly smaller total replaces the best, so on ties the earlier sample stays.
        if (best.found && !(a.total < best.total)) continue;
        // The medoids are taken from the assignment, not from the search, so that CLRESL numbers
        // the clusters in the same order as the averages and ratios stored with them.
        best = {true, isamp, a.total, largest_d, sample, a.medoid, a.average, a.largest, a.separation};
    }
    // Samples given up for lacking dissimilarities are not counted here, so this message needs all
    // five to have failed in the assignment; mixed failures reach the checks below.
    if (unusable >= kSamples) {
        EBEGIN(2);
        PRTLIN("0***E* CLS121 --- " + message_text(msg::kDazNoUsableSample));
        PRTLIN(std::string(18, ' ') + message_text(msg::kDazNoUsableSampleEnd));
        EEND();
        return 1;
    }
    s.trace = true;
    if (!passed) return fail(msg::kDazNoSampleDissimilarities);
    if (!best.found) return fail(msg::kDazNoBestSample);
    print_best(run, best, k, whole);
    if (k == 1) return 0;
    std::vector<int32_t> cluster;
    if (!whole) {
        // The buffer holds the dissimilarities of the last sample drawn, which need not be the
        // best one, so they are computed again for the silhouettes below. With the whole data set
        // as sample it still holds the right ones.
        dissimilarities_of(run, best.sample, dys);
        cluster = CLRESL(run, best.medoids);
        print_real_row(best.average, 8, 3, kRowOptions, msg::kDazBestAverageTitle);
        print_real_row(best.largest_to_medoid, 8, 3, kRowOptions, msg::kDazBestLargestTitle);
        print_real_row(best.separation, 8, 3, kRowOptions, msg::kDazBestSeparationTitle);
    } else {
        cluster = CLRESL(run, best.medoids);
    }
    if (!s.print_graphics) return 0;
    std::vector<int32_t> sample_cluster;
    // Object numbers start at 1 and cluster at index 0. The result runs parallel to best.sample,
    // as the packed dissimilarities do.
    for (const int32_t i : best.sample) sample_cluster.push_back(cluster[size_t(i - 1)]);
    sample_silhouettes(run, k, sample_cluster, best.largest, dys, best.sample);
    return 0;
}

}  // namespace korva::dazivivu
