// FATABL: the factor tables of one analysis, for the observations (the case records) or the
// variables (the variable records): quality, mass and inertia, and per factor the coordinate,
// squared cosine and contribution, all in thousandths, in slices of seven factors.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/factor/factor_state.h"

namespace korva::factor {

namespace {

constexpr int32_t kSlice = 7;
constexpr int32_t kHeadingRoom = 59;
constexpr int32_t kPageLines = 60;
constexpr size_t kHeadingChars = 45;
constexpr std::string_view kGroupLabels[] = {"IPR ", "ISUP", "JPR ", "JSUP"};
constexpr int32_t kGroupHeadings[] = {msg::kFacPrincipalObservations,
                                      msg::kFacSupplementaryObservations,
                                      msg::kFacPrincipalVariablesGroup,
                                      msg::kFacSupplementaryVariablesGroup};

// Integer part toward zero; a value beyond the 32-bit range (a missing coordinate's square)
// prints as the field's overflow instead of an undefined conversion.
int32_t truncated(double v) {
    constexpr double kLimit = double(std::numeric_limits<int32_t>::max());
    if (!(std::fabs(v) < kLimit)) return v < 0 ? -std::numeric_limits<int32_t>::max()
                                               : std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

struct Table {
    const FactorRun& s;
    int32_t kind;  // 1 observations, 2 variables
    const WorkFile& file;
    int32_t np, ns, code;
    double mt;
    int32_t& counter;
    bool by_mass() const { return kind == 1 || s.kind == kCrsp; }
};

// An integer item of a table line at least width columns wide, and wider when the value
// needs them all: every column keeps a blank before it (a supplementary row's inertia and
// contributions, shares of a total it is not part of, can pass 1000). An item right after a
// bar may fill its field.
std::string spaced(int32_t width, const FormatValue& value, bool after_bar = false) {
    const int32_t digits = int32_t(std::to_string(value.integer).size());
    return "I" + std::to_string(std::max(width, after_bar ? digits : digits + 1));
}

// The layout of a record line: number, identifier, QLT, MASS, INR, then COORD, COR and CTR of
// each factor of the slice.
std::string record_layout(const std::vector<FormatValue>& line) {
    std::string layout = "(1X,I3,'|',A5,'|'," + spaced(5, line[2], true) + "," +
                         spaced(5, line[3]) + "," + spaced(4, line[4]) + ",'|'";
    for (size_t k = 5; k + 2 < line.size(); k += 3)
        layout += "," + spaced(5, line[k], true) + "," + spaced(5, line[k + 1]) + "," +
                  spaced(4, line[k + 2]) + ",'|'";
    return layout + ")";
}

// The layout of a group's totals line: MT, the inertia sum, then the contribution sums.
std::string totals_layout(const std::vector<FormatValue>& totals) {
    std::string layout = "(4X,'|',5X,'|',F9.1," + spaced(5, totals[1]) + ",'|'";
    for (size_t k = 2; k < totals.size(); ++k) layout += ",8X," + spaced(6, totals[k]) + ",'|'";
    return layout + ")";
}

void page_heading(const FactorRun& s, std::string_view cc) {
    HBEGIN(2);
    const std::string heading =
        format_message(msg::kFacTablesHeading, {std::string_view(s.analysis_title), s.title.str()});
    print_layout("(A1,A)", {cc, std::string_view(heading)});
    HEND();
}

std::string group_text(int32_t number) {
    std::string text = message_text(number);
    text.erase(0, text.find_first_not_of(' '));
    if (text.size() > kHeadingChars) text.resize(kHeadingChars);
    return text;
}

void rule(int32_t first, int32_t last) {
    std::vector<FormatValue> stars{"0"};
    for (int32_t f = first; f <= last; ++f) stars.emplace_back("*");
    print_layout("(A1,'---*----*-',6('--'),'-',7(A1,7('--')))", stars);
}

void column_heads(int32_t group, int32_t first, int32_t last) {
    std::vector<FormatValue> heads{kGroupLabels[group]};
    for (int32_t f = first; f <= last; ++f) heads.emplace_back(f);
    print_layout(message_format(msg::kFacTablesColumns), heads);
}

void group_heading(const Table& t, int32_t group, std::string_view cc, int32_t first,
                   int32_t last) {
    HBEGIN(2);
    const std::string text = group_text(kGroupHeadings[group]);
    print_layout("(A1,A)", {cc, std::string_view(text)});
    HEND();
    rule(first, last);
    column_heads(group, first, last);
    rule(first, last);
    (void)t;
}

std::string identifier_text(const Table& t, float word) {
    std::vector<std::string> records;
    if (t.kind == 1 && t.s.id_alphabetic) {
        char chars[4];
        std::memcpy(chars, &word, 4);
        return std::string(chars, 4) + " ";
    }
    const int32_t number = t.kind == 1 ? std::bit_cast<int32_t>(word) : int32_t(word);
    const FormatValue v[] = {number};
    format_write("(I5)", v, records);
    return records.empty() ? std::string(5, ' ') : records[0];
}

// Prints the records first..last of the file (from 1) as one group of the slice.
void print_group(const Table& t, int32_t group, int32_t from, int32_t to, int32_t first_factor,
                 int32_t last_factor, int32_t numbered_from) {
    const FactorRun& s = t.s;
    if (t.counter + kSlice > kHeadingRoom) {
        page_heading(s, "1");
        t.counter = 1;
    }
    const bool principal = group % 2 == 0;
    group_heading(t, group, principal ? " " : "0", first_factor, last_factor);
    if (principal) t.counter = 0;
    t.counter += 4;
    std::vector<double> ctrsum(size_t(kSlice), 0);
    double inrsum = 0;
    const double mass_divisor = t.kind == 1 ? t.mt : s.gt;
    for (int32_t i = from; i <= to; ++i) {
        if (t.counter > kPageLines) {
            page_heading(s, "1");
            group_heading(t, group, " ", first_factor, last_factor);
            t.counter = 5;
        }
        const auto r = t.file.record(i);
        const double a = (t.kind == 2 && (s.kind == kNssp || s.kind == kCorr)) ? 1.0 : r[1];
        const double b = r[2];
        double quality = 0;
        std::vector<FormatValue> cells;
        for (int32_t f = 1; f <= s.nfac; ++f) {
            const double F = r[size_t(2 + f)];
            double sq = 1000 * F * F;
            if (t.by_mass()) sq *= b;
            double ctr = sq / s.eigval[size_t(s.skip + f - 1)];
            if (t.by_mass()) ctr /= t.mt;
            if (a > 0) sq /= a;
            quality += sq;
            if (f < first_factor || f > last_factor) continue;
            ctrsum[size_t(f - first_factor)] += ctr;
            cells.emplace_back(truncated(1000 * F + (F < 0 ? -0.5 : 0.5)));
            cells.emplace_back(truncated(sq + 0.5));
            cells.emplace_back(truncated(ctr + 0.5));
        }
        const int32_t mass = mass_divisor != 0 ? truncated(1000 * b / mass_divisor + 0.5) : 0;
        double inertia = s.total != 0 ? 1000 * a / s.total : 0;
        if (t.by_mass() && t.mt != 0) inertia /= t.mt;
        inrsum += inertia;
        const std::string id = identifier_text(t, r[0]);
        std::vector<FormatValue> line{i - from + numbered_from, std::string_view(id),
                                      truncated(quality + 0.5), mass, truncated(inertia + 0.5)};
        line.insert(line.end(), cells.begin(), cells.end());
        print_layout(record_layout(line), line);
        ++t.counter;
    }
    rule(first_factor, last_factor);
    std::vector<FormatValue> totals{t.mt, truncated(inrsum + 0.5)};
    for (int32_t f = first_factor; f <= last_factor; ++f)
        totals.emplace_back(truncated(ctrsum[size_t(f - first_factor)] + 0.5));
    print_layout(totals_layout(totals), totals);
    rule(first_factor, last_factor);
}

}  // namespace

void FATABL(FactorRun& s, int32_t table_kind) {
    const bool observations = table_kind == 1;
    Table t{s,
            table_kind,
            observations ? s.scores : s.variables,
            observations ? s.npcase : s.npv,
            observations ? s.nsca : s.nsv,
            observations ? s.ofcode : s.vfcode,
            s.kind == kCrsp ? s.gt : s.tw,
            s.table_lines};
    if (observations) {
        page_heading(s, "1");
    } else if (s.table_lines != 0) {
        print_layout("('0')");
    } else {
        print_layout("('1')");
        page_heading(s, "0");
    }
    s.table_lines = std::max(s.table_lines, 1);
    const int32_t base = observations ? 0 : 2;
    for (int32_t first = 1; first <= s.nfac; first += kSlice) {
        const int32_t last = std::min(s.nfac, first + kSlice - 1);
        if (t.code % 2 == 1) print_group(t, base, 1, t.np, first, last, 1);
        if ((t.code == 2 || t.code == 3) && (t.ns > 0 || t.code == 2))
            print_group(t, base + 1, t.np + 1, std::min(t.np + t.ns, t.file.count()), first, last,
                        t.code == 2 ? t.np + 1 : 1);
    }
}

}  // namespace korva::factor
