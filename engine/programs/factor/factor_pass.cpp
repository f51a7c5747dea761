// FACTOR's data pass (FACOMP's first analysis): the reading list, the plot requests, the open of
// the input dataset, the counting pass and the accumulating pass that fills the sums and cross
// products and the case records; then, in every analysis, the analysed matrix and its listing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/factor/factor_print.h"
#include "engine/programs/factor/factor_state.h"
#include "engine/programs/factor/factor_stats.h"

namespace korva::factor {

namespace {

// Keep names and write recode records; the other places have no effect here.
constexpr std::string_view kOpenOptions = "111011";
constexpr int32_t kStandardPlots[3][2] = {{1, 2}, {1, 3}, {2, 3}};

// The distinct variables of the list in order, and each entry's reading position.
void build_reading_list(FactorRun& s) {
    const int32_t entries = s.ntran + 1 + s.nv + (s.weight != 0 ? 1 : 0);
    s.reading.clear();
    s.position.assign(s.vl.size(), 0);
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t v = s.vl[size_t(i)];
        auto at = std::find(s.reading.begin(), s.reading.end(), v);
        if (at == s.reading.end()) {
            s.reading.push_back(v);
            at = s.reading.end() - 1;
        }
        s.position[size_t(i)] = int32_t(at - s.reading.begin()) + 1;
    }
    s.order.assign(size_t(s.nv), 0);
    int32_t principal = 0, supplementary = s.npv;
    for (int32_t i = 0; i < s.nv; ++i) {
        if (s.status[size_t(i)] == 0) s.order[size_t(principal++)] = i + 1;
        if (s.status[size_t(i)] == 1) s.order[size_t(supplementary++)] = i + 1;
    }
}

void complete_plot_requests(FactorRun& s) {
    if (s.plotn > 0) print_plot_requests(s);
    if (s.plotn == 0) {
        s.plotn = 3;
        s.standard_plots = true;
        s.plots.clear();
        for (const auto& axes : kStandardPlots) {
            PlotRequest r;
            r.x = axes[0];
            r.y = axes[1];
            r.obsp = 0;
            r.varp = 3;
            r.repr = 0;
            r.ncha = 4;
            r.ovlp = 2;
            r.page = 1;
            r.form = 0;
            r.ansp = 0;
            s.plots.push_back(r);
        }
    }
    s.needobs = s.ofcode + s.nsv;
    // The inertia of each variable of a correspondence analysis is the chi-square of its
    // principal cells, summed over the case records: the variables' tables need them too.
    if (s.analyses[kCrsp] && s.vfcode > 0) ++s.needobs;
    for (PlotRequest& r : s.plots) {
        if (r.x == 0 && r.y == 0) continue;
        if (r.ncha == 0) r.ncha = 4;
        if (r.ovlp == 0) r.ovlp = 2;
        if (r.page == 0) r.page = 1;
        s.needobs += r.obsp;
    }
}

// Opens the dataset for the reading list; result 1 when it cannot be opened or an analysed
// or weight variable is alphabetic.
int32_t open_dataset(FactorRun& s, Workspace& W) {
    if (s.dict_print != 0) open_section(3, msg::kFacDictionarySection);
    std::vector<int16_t> list(s.reading.begin(), s.reading.end());
    int32_t dataset = dataset_suffix(s.infi);
    int32_t length = 0, recode = 0;
    int32_t nv = int32_t(list.size());
    int32_t bad = s.bad_data;
    OPNDIC(dataset, kOpenOptions, s.dict_print, length, nv, list, 'F', bad, 0, s.filter, recode, W);
    if (dataset <= 0) return 1;
    s.dataset = dataset;
    s.dataset_open = true;
    int32_t reclen = 0;
    SETDIC(s.dataset, reclen, W);
    if (s.case_limit == 0) return 0;
    for (size_t i = size_t(s.ntran) + 1; i < s.reading.size(); ++i) {
        if (VARTYP(s.dataset, W, int32_t(i) + 1) == 1)
            return program::fail_phase(program::Printing::Layout, msg::kFacAlphabetic,
                                       {s.reading[i]});
    }
    s.id_alphabetic = VARTYP(s.dataset, W, 1) == 1;
    s.id_width = VARWID(s.dataset, W, 1);
    s.md1.resize(s.reading.size());
    s.md2.resize(s.reading.size());
    for (size_t k = 0; k < s.reading.size(); ++k) {
        s.md1[k] = std::bit_cast<float>(VARMD1(s.dataset, W, int32_t(k) + 1));
        s.md2[k] = std::bit_cast<float>(VARMD2(s.dataset, W, int32_t(k) + 1));
    }
    s.lab.assign(size_t(s.nv), std::string());
    for (int32_t p = 0; p < s.nv; ++p) {
        FixedText<24> name;
        VARNAM(s.dataset, W, s.position[size_t(s.ntran + s.order[size_t(p)])], name.ref());
        s.lab[size_t(p)] = std::string(name.view().sub(1, 4).str());
    }
    return 0;
}

// One case of the reading list in working form.
class CaseValues {
public:
    CaseValues(const FactorRun& s, Workspace& W) : s_(s), W_(W) {
        int32_t reclen = 0;
        for (size_t k = 1; k <= s.reading.size(); ++k) {
            locations_.push_back(WRKLOC(s.dataset, W, int32_t(k)));
            widths_.push_back(WRKWID(s.dataset, W, int32_t(k)));
            reclen = std::max(reclen, locations_.back() + widths_.back() - 1);
        }
        record_.assign(size_t(reclen), ' ');
    }
    // The cases of the pass, each read from its working record; see take_cases.
    template <typename Take>
    CasesEnd take(CaseRecord needs, Take&& take_case) {
        return take_cases(s_.dataset, TextRef(record_.data(), int32_t(record_.size())),
                          s_.case_limit > 0 ? s_.case_limit : -1, needs, W_,
                          [&](const char* working) {
                              working_ = working;
                              return take_case();
                          });
    }
    // The 4-byte word of reading position k: a real, or the first 4 characters of a text.
    float word(int32_t k) const {
        char bytes[4] = {' ', ' ', ' ', ' '};
        const size_t at = size_t(locations_[size_t(k - 1)] - 1);
        std::memcpy(bytes, working_ + at, size_t(std::min(widths_[size_t(k - 1)], 4)));
        return load_f32(bytes);
    }
    // The value of list entry i (0-based in vl).
    float entry(int32_t i) const { return word(s_.position[size_t(i)]); }

private:
    const FactorRun& s_;
    Workspace& W_;
    std::vector<int32_t> locations_, widths_;
    std::vector<char> record_;
    const char* working_ = nullptr;  // the case's working record
};

struct PassState {
    std::vector<double> x;
    float w = 1;
    int32_t read = 0;
    int32_t valid = 0;
    int32_t bad_weights = 0;
};

// The weight test and the missing-data test of the case in values; x filled by position.
bool valid_case(const FactorRun& s, const CaseValues& values, PassState& p) {
    for (int32_t q = 0; q < s.nv; ++q) p.x[size_t(q)] = values.entry(s.ntran + s.order[size_t(q)]);
    p.w = 1;
    if (s.weight != 0) {
        const int32_t wp = s.position[size_t(s.ntran + 1 + s.nv)];
        p.w = values.word(wp);
        const double md1 = s.md1[size_t(wp - 1)], md2 = s.md2[size_t(wp - 1)];
        if (!(p.w > 0) || p.w == md1 || (md2 >= 0 && !(p.w < md2))) {
            ++p.bad_weights;
            return false;
        }
    }
    if (s.md_handling == kNoCheck) return true;
    const int32_t tested = s.md_handling == kPrincipalOnly ? s.npv : s.nv;
    for (int32_t q = 0; q < tested; ++q)
        if (is_missing(s, p.x[size_t(q)], s.position[size_t(s.ntran + s.order[size_t(q)])]))
            return false;
    return true;
}

// Reads the cases under the pass limits, calling each for every valid case (needs: what each
// reads of the case). Result 0 done, 1 a read failure.
template <typename Each>
int32_t read_cases(FactorRun& s, Workspace& W, PassState& p, bool report, CaseRecord needs,
                   Each each) {
    CaseValues values(s, W);
    p.x.assign(size_t(s.nv), 0);
    p.read = p.valid = p.bad_weights = 0;
    const CasesEnd end = values.take(needs, [&] {
        ++p.read;
        if (!valid_case(s, values, p)) return true;
        ++p.valid;
        each(values);
        return true;
    });
    if (end == CasesEnd::Failed) return 1;
    if (report) {
        if (end == CasesEnd::EndOfData) {
            program::show(program::Printing::Layout, msg::kFacCasesRead, {p.read});
        } else {
            program::show(program::Printing::Layout, msg::kFacCaseLimit, {s.case_limit});
        }
    }
    return 0;
}

void write_case_record(FactorRun& s, Workspace& W, const CaseValues& values, const PassState& p,
                       double r) {
    for (int32_t k = 1; k <= s.id_words(); ++k)
        s.copied.push_back(copied_value(s.dataset, s.position[size_t(k - 1)], W));
    std::vector<float> record;
    record.reserve(size_t(s.case_words()));
    for (int32_t i = 0; i <= s.ntran; ++i) record.push_back(values.entry(i));
    record.push_back(p.w);
    record.push_back(float(r));
    for (const double v : p.x) record.push_back(float(v));
    s.cases.append(record);
}

int32_t data_pass(FactorRun& s, Workspace& W) {
    PassState p;
    if (read_cases(s, W, p, true, CaseRecord::Fields, [](const CaseValues&) {}) != 0) return 1;
    s.ncase = p.valid;
    if (p.bad_weights > 0)
        program::show(program::Printing::Layout, msg::kFacBadWeights, {p.bad_weights});
    if (const int32_t bad = DSNBAD(s.dataset, W); bad > 0)
        program::show(program::Printing::Layout, msg::kFacBadValues, {bad});
    s.npcase = s.ncase - s.nsca;
    if (s.npcase <= 0)
        return program::fail_phase(program::Printing::Layout, msg::kFacNoPrincipalCase);
    if (const int32_t bad = CLSDS(s.dataset, 0, W); bad != 0)
        program::show(program::Printing::Layout, msg::kFacBadDataCases, {bad});

    Accumulator sums(s.nv, s.npv);
    const bool keep = s.statdata > 1 || s.needobs != 0 || s.writ > kNoOutput;
    s.cases.reset(s.case_words());
    s.copied.clear();
    int32_t i = 0;
    // The identifiers written are copied from the case buffer of each case.
    const CaseRecord needs = keep ? CaseRecord::CaseBuffer : CaseRecord::Fields;
    const int32_t result = read_cases(s, W, p, false, needs, [&](const CaseValues& values) {
        ++i;
        std::vector<bool> skipped(size_t(s.nv), false);
        if (s.md_handling == kPrincipalOnly)
            for (int32_t q = s.npv; q < s.nv; ++q)
                skipped[size_t(q)] =
                    is_missing(s, p.x[size_t(q)], s.position[size_t(s.ntran + s.order[size_t(q)])]);
        const double r = sums.add_case(p.x, skipped, p.w, i <= s.npcase, s.kind == kCrsp);
        if (keep) write_case_record(s, W, values, p, r);
    });
    if (result != 0) return 1;
    sums.finish(s);
    program::show(program::Printing::Layout, msg::kFacValidCases, {s.ncase, s.tw});
    return 0;
}

}  // namespace

int32_t FACOMP(FactorRun& s, Workspace& W) {
    if (s.analysis_count <= 1) {
        build_reading_list(s);
        complete_plot_requests(s);
        if (open_dataset(s, W) != 0) return 1;
        if (s.case_limit == 0) return 0;
        PRTLIN(std::string_view("1"));
        if (data_pass(s, W) != 0) return 1;
        if (print_statistics(s) != 0) return 1;
    }
    if (form_matrix(s) != 0) return 1;
    print_matrix(s);
    return 0;
}

}  // namespace korva::factor
