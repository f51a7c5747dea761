// CLSILH: the silhouette plot of a partition (per cluster its objects by decreasing width, as
// bars of stars on a scale from 0 to 1), the average width of each cluster and of all objects,
// and the verdict on the structure.
#include <algorithm>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/files/format_text.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

// The ruler has 51 characters with a plus sign every fifth column, so one column stands for a
// width of 0.02. The scale text has the same length, and its digits fall under the plus signs.
constexpr std::string_view kRuler = "+----+----+----+----+----+----+----+----+----+----+";
constexpr std::string_view kScale = "0   .1   .2   .3   .4   .5   .6   .7   .8   .9    1";
constexpr std::string_view kHeader = "  CLU  NEIG  S(I)";
// Columns of the plot: the frame and bars, and the end of the left part.
constexpr int32_t kPlotFirst = 28;
// The 51 ruler characters starting in column 28 end here; a change of the ruler's length must move
// this column too.
constexpr int32_t kPlotLast = 78;
constexpr int32_t kLeftEnd = 27;
constexpr int32_t kAllObjectsColumn = 43;
constexpr int32_t kSampleColumn = 30;
constexpr float kStrong = 0.70f, kReasonable = 0.50f, kWeak = 0.25f;

// The program's 160-character line, positions from 1.
class PlotLine {
public:
    PlotLine() : text_(size_t(kLineWidth), ' ') {}
    void put(int32_t column, std::string_view s) {
        for (size_t k = 0; k < s.size(); ++k) set(column + int32_t(k), s[k]);
    }
    // Columns outside 1 to 160 are dropped silently, so a text put too far right is cut off and
    // does not write past the buffer.
    void set(int32_t column, char c) {
        if (column >= 1 && column <= kLineWidth) text_[size_t(column - 1)] = c;
    }
    // Columns from..to printed as one listing line (from is its carriage control).
    void print(int32_t from, int32_t to) const {
        // The start column must be at least 1, since the subtraction is done before the conversion
        // to size_t. The callers here pass 1 to 6.
        PRTLIN(text_.substr(size_t(from - 1), size_t(to - from + 1)));
    }

private:
    std::string text_;
};

void frame(PlotLine& line) {
    line.set(kPlotFirst, '|');
    line.set(kPlotLast, '|');
}

void print_bar(int32_t first, int32_t c, int32_t neighbour, float width, std::string_view label,
               int32_t lmax) {
    PlotLine line;
    frame(line);
    // Negative widths count as 0. Width 0.5 gives length 26, which is 25 stars in columns 29 to
    // 53; width 0 gives none, and width 1 gives 50 stars that cover the right frame. The extra 0.1
    // keeps a product just under a whole number from losing a star.
    const int32_t length = int32_t(std::max(width, 0.0f) * 50.0f + 1.1f);
    for (int32_t col = kPlotFirst + 1; col <= kPlotFirst - 1 + length; ++col) line.set(col, '*');
    std::string left = fixed_field("(2I5,F6.2,3X)", {c, neighbour, width});
    left += std::string(label.substr(0, size_t(lmax)));
    line.put(first, left);
    line.print(first, kPlotLast);
}

// Message 1824 with c, its text from column 9 squeezed, then the average.
void print_cluster_average(int32_t c, float average) {
    std::string line = format_message(msg::kDazClusterAverage, {c});
    // Padding to 8 characters keeps the substr below within the string when the message is short.
    line.resize(std::max(line.size(), size_t(8)), ' ');
    std::string tail = line.substr(8);
    tail.resize(size_t(TextView(tail).trimmed_size()));
    tail += ' ';
    const int32_t length = SQZRUN(TextRef(tail), int32_t(tail.size()), ' ');
    tail.resize(size_t(length));
    PRTLIN(line.substr(0, 8) + tail + fixed_field("(F8.2)", {average}) + " ");
}

void print_overall(float overall, bool sample) {
    std::string line = message_text(sample ? msg::kDazOverallSampleAverage : msg::kDazOverallAverage);
    // The next step may write to the first character, so an empty message is replaced by a blank.
    if (line.empty()) line = " ";
    // A 1 in the first column is the carriage control for a new page.
    if (PAGFIT(3)) line[0] = '1';
    line.resize(size_t(TextView(line).trimmed_size()));
    line += fixed_field("(F9.2)", {overall});
    const int32_t length = SQZRUN(TextRef(line), int32_t(line.size()), ' ');
    line.resize(size_t(length));
    PRTLIN(line);
}

// The bounds are strict and tested from the highest down, so an average of exactly 0.50 counts as
// weak.
int32_t verdict(float overall) {
    if (overall > kStrong) return msg::kDazStrongStructure;
    if (overall > kReasonable) return msg::kDazReasonableStructure;
    if (overall > kWeak) return msg::kDazWeakStructure;
    return msg::kDazNoStructure;
}

}  // namespace

// An empty object list stands for all objects of the run in number order.
void CLSILH(const ClusterRun& run, int32_t k, std::span<const int32_t> cluster, float s) {
    sample_silhouettes(run, k, cluster, s, run.o.dys, {});
}

// Clusters, dissimilarities and silhouettes are indexed by position in the sample. Only the label
// needs the real object number, which the lambda looks up.
void sample_silhouettes(const ClusterRun& run, int32_t k, std::span<const int32_t> cluster, float s,
                        std::span<const float> dys, std::span<const int32_t> objects) {
    const int32_t nn = objects.empty() ? run.s.n : int32_t(objects.size());
    // A list as long as the run's own count gets the wording for all objects.
    const bool sample = nn != run.s.n;
    const auto object = [&](int32_t j) { return objects.empty() ? j : objects[size_t(j - 1)]; };
    const int32_t lmax = std::clamp(run.s.label_width, 3, kLabelWidth);
    // The numbers and blanks before a label take 19 columns, so labels always end in column 27.
    // Label width 8 starts the line in column 1 with labels in 20 to 27; width 3 starts it in
    // column 6 with labels in 25 to 27.
    const int32_t first = 9 - lmax;
    const Silhouettes sil = silhouettes(k, nn, dys, s, cluster);

    open_section(msg::kDazSilhouetteSection);
    PAGEJ();
    HBEGIN(2);
    // The carriage control and the blanks fill the columns before the title, which then starts
    // exactly in the chosen column.
    PRTLIN("0" + std::string(size_t((sample ? kSampleColumn : kAllObjectsColumn) - 2), ' ') +
           message_text(sample ? msg::kDazSilhouetteSample : msg::kDazSilhouetteAll));
    HEND();
    PlotLine scale;
    scale.set(first, '0');
    scale.put(kPlotFirst, kScale);
    scale.print(first, kPlotLast);
    PlotLine header;
    header.put(first, kHeader);
    header.set(kLeftEnd - lmax / 2, 'I');
    header.put(kPlotFirst, kRuler);
    header.print(first, kPlotLast);

    for (int32_t c = 1; c <= k; ++c) {
        // The order holds positions already sorted by decreasing width. An empty cluster prints no
        // bars but keeps its separator.
        for (const int32_t j : sil.order[size_t(c - 1)])
            print_bar(first, c, sil.neighbour[size_t(j - 1)], sil.width[size_t(j - 1)],
                      run.o.label(object(j)), lmax);
        if (c < k) {
            PlotLine separator;
            frame(separator);
            separator.print(first, kPlotLast);
        }
    }
    PlotLine ruler;
    ruler.put(kPlotFirst, kRuler);
    ruler.print(first, kPlotLast);
    PlotLine bottom;
    bottom.put(kPlotFirst, kScale);
    bottom.print(first, kPlotLast);
    SPACE(1);
    for (int32_t c = 1; c <= k; ++c) print_cluster_average(c, sil.average[size_t(c - 1)]);
    print_overall(sil.overall, sample);
    print_message_line(verdict(sil.overall));
}

}  // namespace korva::dazivivu
