// Nice steps, decimals, index axis steps and the horizontal axis painters.
#include "gui/shared/drawing/scales_axes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/shared/drawing/anacore_dc.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui {
namespace {

// The table holds 3 + 10 x 4 + 5 = 48 steps and the closing zero, which fills the array exactly;
// adding a step means enlarging it. The steps must never decrease, because NiceStep takes the
// first that is large enough.
std::array<double, 49> MakeNiceSteps() {
    std::array<double, 49> t{};
    std::size_t n = 0;
    for (double v : {0.00001, 0.00002, 0.00005}) t[n++] = v;
    double decade = 0.0001;
    for (int d = -4; d <= 5; ++d, decade *= 10)
        for (double f : {1.0, 2.0, 2.5, 5.0}) t[n++] = std::round(f * decade * 1e5) / 1e5;
    for (double v : {1000000.0, 1000000.0, 2000000.0, 2500000.0, 5000000.0}) t[n++] = v;
    t[n] = 0.0;  // end of the table
    return t;
}

const std::array<double, 49> kNiceSteps = MakeNiceSteps();

struct StepPair {
    int major, minor;
};
// Ordered by major step, since IndexAxisSteps takes the first that fits. Each major step is a
// multiple of its minor step, so the minor ticks divide it evenly.
constexpr StepPair kIndexSteps[] = {{1, 1},       {2, 1},       {5, 1},      {10, 5},     {20, 5},
                                    {25, 5},      {50, 10},     {100, 25},   {200, 50},   {250, 50},
                                    {500, 100},   {1000, 200},  {2000, 500}, {2500, 500}, {5000, 1000},
                                    {10000, 2000}, {20000, 5000}, {25000, 5000}, {50000, 10000},
                                    {100000, 25000}};

// Indexes of an axis are counted in int; the ends are bounded so that the loop stays finite.
int BoundedIndex(double v) {
    // Converting a NaN, an infinity or a value beyond int's range to int is undefined, hence this
    // test and the clamp below.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

}  // namespace

// Takes the smallest table step of which count cover the range. From 0.3 to 9.7 with count 5, step
// 1 covers only 5 but step 2 covers 10, so the step is 2 and start becomes 2. A range too long for
// the table gets its largest step, which MakeAxisTicks then enlarges.
float NiceStep(float min, float max, int count, float& start) {
    const float d = max - min;
    double t = 0;
    for (double entry : kNiceSteps) {
        if (entry == 0.0) break;
        t = entry;
        if (count * entry >= d) break;
    }
    const float step = static_cast<float>(t);
    start = FirstTick(min, step);
    return step;
}

float FirstTick(float min, float step) {
    const double s = step, a = std::fabs(static_cast<double>(min));
    // A min that is already a multiple is its own first tick; the last line below would move 4 on
    // to 6.
    if (!std::isfinite(a) || std::floor(a / s) * s == a) return min;
    if (min < 0) return static_cast<float>(-std::floor(a / s) * s);
    return static_cast<float>((std::floor(min / s) + 1) * s);
}

// Climbs through 1, 2 and 5 times powers of ten until at most maxTicks steps fit the range. Step 1
// over a range of 100 with 10 ticks goes to 2, 5 and then 10. The bound of 1e37 keeps the result
// within float.
float ThinnedStep(float step, double range, int maxTicks) {
    double s = step;
    if (!(s > 0) || !std::isfinite(range) || maxTicks < 1) return step;
    while (range / s > maxTicks && s < 1e37) {
        const double decade = std::pow(10.0, std::floor(std::log10(s)));
        const double m = s / decade;
        // The limits lie between the expected leading digits, so a 2 computed as 1.9999999 still
        // counts as 2; a step of 2.5 goes to 5.
        s = (m < 1.5 ? 2 : m < 3.5 ? 5 : 10) * decade;
    }
    return static_cast<float>(s);
}

// Prints each of the n ticks with five decimals, drops the trailing zeros and keeps the longest
// remainder. Ticks 0, 0.25 and 0.5 need 0, 2 and 1 decimals, so the result is 2.
int CountDecimals(int n, float start, float step) {
    int most = 0;
    float v = start;
    for (int i = 0; i < n; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%.5f", static_cast<double>(v));
        const char* point = std::strchr(text, '.');
        if (point) {
            std::size_t len = std::strlen(text);
            while (len > 0 && text[len - 1] == '0' && text + len - 1 > point) --len;
            most = std::max(most, static_cast<int>(text + len - point - 1));
        }
        v = v + step;
    }
    return most;
}

// The format must take exactly one double. Surplus decimals are cut, not rounded: a printed
// "2.75000" with one decimal becomes "2.7". With no decimals the point goes too.
std::string FormatTickLabel(double value, int decimals, const char* format) {
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    std::string out = text;
    const std::size_t point = out.find('.');
    if (point != std::string::npos) {
        out.resize(std::min(out.size(), point + 1 + static_cast<std::size_t>(std::max(decimals, 0))));
        if (out.back() == '.') out.pop_back();
    }
    // A tick a rounding error below zero is zero, not "-0".
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos) out.erase(0, 1);
    return out;
}

AxisTicks MakeAxisTicks(float lo, float hi, int ticks) {
    AxisTicks t;
    t.step = NiceStep(lo, hi, ticks, t.start);
    if (!(t.step > 0)) t.step = 1;
    // This matters for ranges beyond the step table. From 0 to 1e8 with 10 ticks the table ends at
    // 5e6, which would make 20 steps; ten times that leaves 2. The start is moved to a multiple of
    // the new step.
    while ((hi - t.start) / t.step > ticks + 1) {
        t.step *= 10;
        t.start = std::ceil(lo / t.step) * t.step;
    }
    t.steps = static_cast<int>((hi - t.start) / t.step);
    // With hi below the first tick one tick is still counted, at the start.
    if (t.steps < 0) t.steps = 0;
    t.decimals = CountDecimals(t.steps + 1, t.start, t.step);
    return t;
}

// Each label is given its digits and one more digit's width. With 7-pixel digits, 400 pixels and
// indexes 1 to 1000, a label takes 35 pixels and fit is 10; major 100 is the first to pass 1000 (1
// + 10 x 100), with minor 25. Where fit is 1 or less, or no pair reaches last, major stays 0 and
// DrawIndexAxis draws nothing.
int IndexAxisSteps(int digitWidth, int x0, int x1, double first, double last, int& major, int& minor) {
    // The logarithm of a 0 index counts as 0 digits beyond the first.
    auto digits = [](double v) { return v == 0 || !std::isfinite(v) ? 0.0 : std::log10(std::fabs(v)); };
    const double m = std::clamp(std::max(digits(first), digits(last)), -1.0, 300.0);
    const int labelWidth = std::max(1, digitWidth * (static_cast<int>(m) + 2));
    const int fit = (x1 - x0) / labelWidth - 1;
    major = minor = 0;
    if (fit <= 1) return fit;
    for (const StepPair& p : kIndexSteps)
        if (first + static_cast<double>(fit) * p.major > last) {
            major = p.major;
            minor = p.minor;
            break;
        }
    return fit;
}

void DrawIndexAxis(Dc& dc, const IndexAxis& a) {
    if (a.major == 0) return;
    const korva::ui::Pen tickPen{korva::ui::PenStyle::Solid, 1, a.tickColor};
    const int w = dc.text_extent("1234567890").cx / 10;
    const int labelY = a.axisY + 6;
    int previousEnd = a.left - a.leftInset + 2;
    const int first = BoundedIndex(a.first), last = BoundedIndex(a.last);
    const double span = a.last - a.first;
    const double spread = a.right - 2.0 * a.margin - a.left;
    // Offset in pixels from the first index: a fixed width per index if one is given, otherwise
    // the axis width shared over the span. A span of zero puts everything at offset 0.
    auto offsetOf = [&](long long k) {
        const double v = static_cast<double>(k) - first;
        double offset = 0;
        if (a.pixelsPerIndex > 0) offset = static_cast<double>(a.pixelsPerIndex) * v;
        else if (span != 0) offset = spread * v / span;
        return static_cast<long long>(BoundedPixel(offset));
    };
    // Where the offsets never go back (all but an axis of a negative width) only the multiples
    // of the steps draw: the indexes between them are passed over, each index's predecessor
    // standing in as the one last seen.
    const bool forward = a.pixelsPerIndex > 0 || span == 0 || spread / span >= 0;
    // The remainder takes the sign of k, so both cases round up: with step 5, 7 goes to 10 and -7
    // to -5.
    auto nextMultiple = [](long long k, long long step) {
        const long long r = k % step;
        return r == 0 ? k : r > 0 ? k + step - r : k - r;
    };
    auto next = [&](long long k) {
        if (!forward) return k;
        const long long major = nextMultiple(k, a.major);
        return a.minor != 0 ? std::min(major, nextMultiple(k, a.minor)) : major;
    };
    // The lowest value lets the first index pass the comparisons with its predecessor.
    long long previousOffset = LLONG_MIN, lastGridOffset = 0;
    bool anyGrid = false;
    // The last label near the window's edge moves in rather than being cut.
    const korva::ui::Rect shown = LabelArea(dc);
    for (long long k = next(first); k <= last; k = next(k + 1)) {
        const long long A = offsetOf(k);
        if (forward && k > first) previousOffset = offsetOf(k - 1);
        if (A < previousOffset) continue;
        const int x = BoundedPixel(static_cast<double>(a.left) + a.margin + static_cast<double>(A));
        if (k % a.major == 0) {
            if (a.grid && (!anyGrid || A >= lastGridOffset + a.minGridGap)) {
                DrawLine(dc, x, a.axisY, x, a.gridTop);
                anyGrid = true;
                lastGridOffset = A;
            }
            {
                korva::ui::SelectedPen pen(dc, tickPen);
                DrawLine(dc, x, a.axisY, x, a.axisY + 6);
            }
            const std::string label = std::to_string(k);
            const int width = dc.text_extent(label).cx;
            const int labelLeft = x - width / 2;
            // A label is drawn only if it clears the one before and ends short of the right edge.
            // previousEnd advances even when labels are switched off.
            if (previousEnd < labelLeft - w / 2 - 2 &&
                w * static_cast<int>(label.size()) / 2 + labelLeft + 1 < a.right + a.rightInset - 1) {
                if (a.labels) dc.text_out(LabelInside(labelLeft, width, shown.left, shown.right), labelY, label);
                previousEnd = labelLeft + width / 2 + w / 2;
            }
        } else if (a.minor != 0 && k % a.minor == 0 && A > previousOffset + 1) {
            korva::ui::SelectedPen pen(dc, tickPen);
            DrawLine(dc, x, a.axisY, x, a.axisY + 2);
        }
        previousOffset = A;
    }
}

namespace {

int ValueX(int left, int right, int margin, double value, double min, double max) {
    // An empty or reversed scale would divide by zero or run backwards, so every value goes to the
    // left margin.
    if (!(max > min)) return left + margin;
    return left + margin + BoundedPixel((right - 2.0 * margin - left) * (value - min) / (max - min));
}

// One tick with its centred label (when it clears the previous one) and its grid line.
void ValueTick(Dc& dc, int x, int axisY, int gridEndY, const std::string& label, int& previousEnd) {
    DrawLine(dc, x, axisY, x, axisY + 4);
    // A gridEndY of 0 means no grid line, which is what DrawXAxisEqual passes.
    if (gridEndY > 0) DrawLine(dc, x, axisY, x, gridEndY);
    const int width = dc.text_extent(label).cx;
    const int labelLeft = x - width / 2;
    if (previousEnd < labelLeft) {
        const korva::ui::Rect shown = LabelArea(dc);
        dc.text_out(LabelInside(labelLeft, width, shown.left, shown.right), axisY + 5, label);
        previousEnd = labelLeft + width + 4;
    }
}

}  // namespace

void DrawXAxisNice(Dc& dc, int left, int right, int axisY, int tickCount, int margin, float step,
                   int decimals, float firstValue, float min, float max, int labelLimit, int gridEndY) {
    double value = firstValue;
    int x = ValueX(left, right, margin, value, min, max);
    // Starting half a labelLimit left of the axis lets the first centred label reach that far
    // beyond it.
    int previousEnd = left - labelLimit / 2;
    // The count ends the loop where x never moves, as with an empty scale.
    for (int i = 0; i < tickCount + 2 && x <= right - margin; ++i) {
        ValueTick(dc, x, axisY, gridEndY, FormatTickLabel(value, decimals), previousEnd);
        // Rounding to float at each step repeats the sums of CountDecimals, so the labels show the
        // values whose decimals were counted.
        value = static_cast<float>(value + step);
        if (max > min) x = ValueX(left, right, margin, value, min, max);
    }
}

void DrawXAxisEqual(Dc& dc, int left, int right, int axisY, int n, int margin, int decimals, float min,
                    float max, int labelLimit) {
    if (n < 0) return;
    const double step = n > 0 ? (static_cast<double>(max) - min) / n : 0.0;
    double value = min;
    int x = left + margin;
    int previousEnd = left - labelLimit / 2;
    // One pixel of slack keeps the last tick when rounding puts it just past the margin.
    for (int i = 0; i <= n && x <= right - margin + 1; ++i) {
        ValueTick(dc, x, axisY, 0, FormatTickLabel(value, decimals), previousEnd);
        value = static_cast<float>(value + step);
        if (max > min) x = ValueX(left, right, margin, value, min, max);
    }
}

// Moves a label back just enough to end at high: start 95, length 20 and high 110 give 90. If it
// is longer than the space, low wins and it runs over at the high end.
int LabelInside(int start, int length, int low, int high) {
    return std::max(std::min(start, high - length), low);
}

// Without an active clip the whole device surface counts as shown.
korva::ui::Rect ShownArea(const Dc& dc) {
    const korva::ui::ClipRect clip = dc.clip_rect();
    return clip.active ? clip.rect : korva::ui::Rect{0, 0, dc.device_caps(korva::ui::kHorzRes), dc.device_caps(korva::ui::kVertRes)};
}

korva::ui::Rect LabelArea(const Dc& dc) {
    const korva::ui::Rect shown = ShownArea(dc);
    return {shown.left + kLabelEdgeGap, shown.top + kLabelEdgeGap, shown.right - kLabelEdgeGap, shown.bottom - kLabelEdgeGap};
}

int FitVerticalText(Dc& dc, int left, int top, int right, int bottom, const char* text) {
    // The fitting and placing of the library's vertical text.
    V_TextOut(AsAnacoreDc(dc), left, top, right, bottom, text ? text : "");
    return 1;
}

}  // namespace korva::gui
