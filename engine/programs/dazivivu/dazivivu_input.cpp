// DAZIVIVU's objects: CLRAWD reads the cases of the dataset once (missing values replaced by
// the marker, a 4-character label made from the identifying variable) and CLINPT loads them,
// or the matrix of the matrix file, as the objects of the run with their labels and names.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/format_text.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_state.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kAlphabetic = 1;
constexpr int32_t kCaseLabelWidth = 4;
constexpr int32_t kKindNameWidth = 15;
// The matrix as read: five places, three decimals, labels as row and column names.
constexpr std::string_view kInputMatrixOptions = "00000100110010000020001";

std::string padded(std::string_view text, size_t width = kLabelWidth) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// "V" and the number right-justified in 8 characters.
std::string variable_identifier(int32_t number) {
    FixedText<kLabelWidth> text;
    VARID(number, text.ref(), kLabelWidth, 2, 1);
    return std::string(text.str());
}

// The label of a numeric identifying value: its F25.5 text from the first character that is
// neither a blank nor a leading zero, at most from position 16 for values of 1 or more; four
// characters of it.
std::string numeric_label(float value) {
    std::vector<std::string> records;
    const FormatValue items[] = {FormatValue(value)};
    format_write("(F25.5)", items, records);
    std::string text = records.empty() ? std::string() : records.front();
    text.resize(25, ' ');
    int32_t p = 1;
    while (p <= 22 && (text[size_t(p - 1)] == ' ' || text[size_t(p - 1)] == '0')) {
        text[size_t(p - 1)] = ' ';
        ++p;
    }
    if (std::fabs(value) >= 1.0f) p = std::min(p, 16);
    return text.substr(size_t(p - 1), kCaseLabelWidth);
}

bool is_missing(float v, float md1, float md2, int32_t codes) {
    const bool md1_hit = std::fabs(v - md1) < 1e-5f;
    const bool md2_hit = md2 >= 0 ? v >= md2 : v <= md2;
    switch (codes) {
        case kMd1Only: return md1_hit;
        case kMd2Only: return md2_hit;
        case kNoCodes: return false;
        default: return md1_hit || md2_hit;
    }
}

// The dataset's variables in request order: the analysis variables, then the identifier.
class CaseReading {
public:
    CaseReading(const ClusterRun& run, int32_t dataset, int32_t record_length, Workspace& W)
        : run_(run), dataset_(dataset), W_(W),
          record_(size_t(std::max(record_length, 1)), ' ') {
        const int32_t nv = run.s.nv;
        for (int32_t k = 1; k <= nv + 1; ++k) {
            locations_.push_back(WRKLOC(dataset, W, k));
            widths_.push_back(WRKWID(dataset, W, k));
            md1_.push_back(std::bit_cast<float>(VARMD1(dataset, W, k)));
            md2_.push_back(std::bit_cast<float>(VARMD2(dataset, W, k)));
        }
    }
    int32_t read() {
        int32_t status = 0;
        RDCASE(dataset_, TextRef(record_.data(), int32_t(record_.size())), status, W_);
        return status;
    }
    // Appends the current case's label and values (a missing value as the marker).
    void append_current(std::string& labels, std::vector<float>& values) const {
        const int32_t nv = run_.s.nv;
        for (int32_t k = 1; k <= nv; ++k) {
            const float v = word(k);
            const bool missing =
                is_missing(v, md1_[size_t(k - 1)], md2_[size_t(k - 1)], run_.s.missing_codes);
            values.push_back(missing ? run_.s.marker : v);
        }
        if (run_.o.id_type == kAlphabetic) {
            std::string label(kCaseLabelWidth, ' ');
            const size_t at = size_t(locations_[size_t(nv)] - 1);
            const size_t n = size_t(std::clamp(widths_[size_t(nv)], 0, kCaseLabelWidth));
            if (at + n <= record_.size()) std::memcpy(label.data(), record_.data() + at, n);
            labels += label;
        } else {
            labels += numeric_label(word(nv + 1));
        }
    }

private:
    float word(int32_t k) const {
        const size_t at = size_t(locations_[size_t(k - 1)] - 1);
        return at + 4 <= record_.size() ? load_f32(record_.data() + at) : 0.0f;
    }

    const ClusterRun& run_;
    int32_t dataset_;
    Workspace& W_;
    std::vector<char> record_;
    std::vector<int32_t> locations_, widths_;
    std::vector<float> md1_, md2_;
};

// Names of the analysis variables; 1 after an alphabetic one (the dataset is closed).
int32_t take_variable_names(ClusterRun& run, int32_t dataset, Workspace& W) {
    run.o.names.clear();
    for (int32_t k = 1; k <= run.s.nv; ++k) {
        if (VARTYP(dataset, W, k) == kAlphabetic) {
            prefixed_error("0***E* CLS105 --- ", msg::kDazAlphabetic);
            CLSDS(dataset, 1, W);
            return 1;
        }
        if (run.s.variable_names) {
            FixedText<24> name;
            VARNAM(dataset, W, k, name.ref());
            run.o.names += padded(name.str());
        } else {
            run.o.names += variable_identifier(run.o.variables[size_t(k - 1)]);
        }
    }
    return 0;
}

int32_t read_cases(ClusterRun& run, int32_t dataset, int32_t record_length, Workspace& W) {
    CaseReading reading(run, dataset, record_length, W);
    SKPLIN(3);
    run.o.case_labels.clear();
    run.o.case_values.clear();
    int32_t n = 0;
    for (;;) {
        const int32_t status = reading.read();
        if (status == 1) {
            SKPLIN(2);
            show(msg::kDazCasesRead, {n});
            break;
        }
        if (status > 1) {
            CLSDS(dataset, 1, W);
            run.o.case_labels.clear();
            run.o.case_values.clear();
            return 1;
        }
        reading.append_current(run.o.case_labels, run.o.case_values);
        ++n;
        if (n == run.s.case_limit) {
            SKPLIN(2);
            show(msg::kDazCaseLimit, {n});
            break;
        }
    }
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0) show(msg::kDazBadValues, {bad});
    if (const int32_t bad = CLSDS(dataset, 1, W); bad > 0) show(msg::kDazBadCases, {bad});
    run.s.n = n;
    if (n == 0) return fail(msg::kDazNoCase);
    return 0;
}

// The cases as read become the data matrix by columns, their labels padded to 8 characters.
void load_cases(ClusterRun& run) {
    const int32_t n = run.s.n, nv = run.s.nv;
    ClusterObjects& o = run.o;
    o.x.assign(size_t(n) * size_t(nv), 0.0f);
    o.labels.clear();
    o.labels.reserve(size_t(n) * kLabelWidth);
    o.numbers.clear();
    o.numbers.reserve(size_t(n));
    for (int32_t i = 1; i <= n; ++i) {
        o.numbers.push_back(i);
        o.labels += padded(std::string_view(o.case_labels).substr(size_t(i - 1) * kCaseLabelWidth,
                                                                  kCaseLabelWidth));
        for (int32_t j = 1; j <= nv; ++j)
            o.at(n, i, j) = o.case_values[size_t(i - 1) * size_t(nv) + size_t(j - 1)];
    }
    o.case_labels = std::string();
    o.case_values = std::vector<float>();
}

void print_input_matrix(const ClusterRun& run) {
    open_section(msg::kDazInputMatrixSection);
    print_packed(run, 5, 3, kInputMatrixOptions, msg::kDazInputMatrixTitle);
}

// Similarities and correlations become dissimilarities; an entry equal to the marker stays.
void convert_matrix(ClusterRun& run) {
    const ClusterSettings& s = run.s;
    for (int32_t i = 2; i <= s.n; ++i) {
        for (int32_t j = 1; j < i; ++j) {
            float& d = run.o.dys[size_t(TRIIDX(i, j) - 1)];
            if (d == s.marker) continue;
            if (s.input == kSimilarities) d = 1.0f - d;
            if (s.input == kCorrelations)
                d = s.correlation_rule == kSigned ? (1.0f - d) * 0.5f : 1.0f - std::fabs(d);
        }
    }
    for (int32_t i = 1; i <= s.n; ++i) run.o.dys[size_t(TRIIDX(i, i) - 1)] = 0.0f;
}

int32_t load_matrix(ClusterRun& run) {
    ClusterSettings& s = run.s;
    constexpr int32_t kKindNames[] = {msg::kDazKindDissimilarities, msg::kDazKindSimilarities,
                                      msg::kDazKindCorrelations};
    const std::string kind = padded(message_text(kKindNames[s.input - 2]), kKindNameWidth);
    print_skipping(format_message(msg::kDazMatrixKind, {std::string_view(kind)}));
    if (s.input == kCorrelations) {
        show(s.correlation_rule == kSigned ? msg::kDazCorrelationSigned
                                           : msg::kDazCorrelationAbsolute);
        if (s.marker != kNoMarker)
            print_skipping(format_message(msg::kDazMatrixMissing, {s.marker}));
    }
    if (CLMATR(run) != 0) return 1;
    s.n = s.nv;
    ClusterObjects& o = run.o;
    // Without VNAM the labels CLMATR took from the file give way to the identifiers.
    if (!s.variable_names) {
        o.labels.clear();
        for (int32_t i = 1; i <= s.n; ++i) o.labels += variable_identifier(o.variables[size_t(i - 1)]);
    }
    o.names = o.labels;
    if (s.input == kDissimilarities)
        for (int32_t i = 1; i <= s.n; ++i) o.dys[size_t(TRIIDX(i, i) - 1)] = 0.0f;
    if (s.print_matrix && s.method != kMona) print_input_matrix(run);
    convert_matrix(run);
    o.numbers.assign(o.variables.begin(), o.variables.end());
    return 0;
}

// Blank labels become sequence numbers when the identifier was not a variable of the dataset;
// blank names become identifiers; the label width is that of the widest label, at least 3.
void complete_labels(ClusterRun& run) {
    ClusterObjects& o = run.o;
    int32_t width = 3;
    for (int32_t i = 1; i <= run.s.n; ++i) {
        std::string label(o.label(i));
        if (TextView(label).trimmed_size() == 0 && o.id_type == 0) {
            std::vector<std::string> records;
            const FormatValue items[] = {FormatValue(i)};
            format_write("(I3.3)", items, records);
            label = padded(records.empty() ? std::string() : records.front());
            o.labels.replace(size_t(i - 1) * kLabelWidth, kLabelWidth, label);
        }
        width = std::max(width, TextView(label).trimmed_size());
    }
    for (int32_t j = 1; j <= run.s.nv; ++j)
        if (TextView(o.name(j)).trimmed_size() == 0)
            o.names.replace(size_t(j - 1) * kLabelWidth, kLabelWidth,
                            variable_identifier(o.variables[size_t(j - 1)]));
    run.s.label_width = width;
}

}  // namespace

int32_t CLRAWD(ClusterRun& run, Workspace& W) {
    ClusterSettings& s = run.s;
    std::vector<int16_t> request(run.o.variables.begin(), run.o.variables.end());
    request.push_back(int16_t(s.id_variable));
    int32_t record_length = 0;
    const int32_t dataset = program::open_real_input(
        s.suffix.view(), s.dictionary_print, msg::kDazDictionarySection, request,
        int32_t(request.size()), s.bad_data, s.filter, record_length, W);
    if (dataset <= 0) return 1;
    if (take_variable_names(run, dataset, W) != 0) return 1;
    run.o.id_type = VARTYP(dataset, W, s.nv + 1);
    if (s.case_limit == 0) {
        show(msg::kDazNoCasesRead);
        CLSDS(dataset, 1, W);
        return 0;
    }
    return read_cases(run, dataset, record_length, W);
}

int32_t CLINPT(ClusterRun& run) {
    ClusterSettings& s = run.s;
    if (s.method == kPam) {
        std::string line = format_message(msg::kDazPamRange, {s.kmin, s.kmax});
        print_skipping(line);
    }
    if (s.input == kRawData) {
        load_cases(run);
    } else if (load_matrix(run) != 0) {
        return 1;
    }
    complete_labels(run);
    const bool partitions = s.method == kPam || s.method == kFanny || s.method == kClara;
    // No partition has more clusters than objects.
    if (partitions && s.method != kClara && s.kmin > s.n)
        return fail(msg::kDazTooFewObjects, {s.kmin, s.n});
    if (partitions && s.kmax > s.n) {
        EBEGIN(1);
        show(msg::kDazClustersCut, {s.kmax, s.n});
        EEND();
    }
    s.kmax = std::min(s.kmax, s.n);
    print_skipping(format_message(msg::kDazVariableCount, {s.nv}));
    if (s.input == kRawData) print_skipping(format_message(msg::kDazObjectCount, {s.n}));
    return 0;
}

}  // namespace korva::dazivivu
