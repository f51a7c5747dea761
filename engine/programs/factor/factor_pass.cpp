// FACTOR's data pass (FACOMP's first analysis): the reading list, the plot requests, the open of
// the input dataset, the counting pass and the accumulating pass that fills the sums and cross
// products and the case records; then, in every analysis, the analysed matrix and its listing.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/files/cache_lines_apart.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/missing_bounds.h"
#include "engine/programs/common/prepared_cases.h"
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
    s.recoded = recode != 0;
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

// Where a reading position's 4-byte word lies in the working record, and how many of its bytes
// the field fills (a narrower text is padded with blanks).
struct WordPlace {
    size_t at = 0;
    size_t bytes = 4;
};

// The missing-data test of one analysed variable, its codes fetched once for the pass.
program::MissingBounds missing_test(const FactorRun& s, int32_t reading_position) {
    return program::missing_bounds(s.md1[size_t(reading_position - 1)],
                                   s.md2[size_t(reading_position - 1)],
                                   s.md_codes == kBoth || s.md_codes == kMd1Only,
                                   s.md_codes == kBoth || s.md_codes == kMd2Only);
}

// What a case is to the pass: valid, or left out for its weight or a missing value.
enum class CaseUse : int32_t { Valid, BadWeight, Missing };

// One case of the reading list in working form: its working record, or the words the read
// threads took of it (after the case's use, one 4-byte word for each reading position).
class CaseValues {
public:
    CaseValues(const FactorRun& s, Workspace& W) : s_(s), W_(W) {
        int32_t reclen = 0;
        for (size_t k = 1; k <= s.reading.size(); ++k) {
            const int32_t location = WRKLOC(s.dataset, W, int32_t(k));
            const int32_t width = WRKWID(s.dataset, W, int32_t(k));
            record_places_.push_back({size_t(location - 1), size_t(std::min(width, 4))});
            word_places_.push_back({4 * k, 4});
            reclen = std::max(reclen, location + width - 1);
        }
        record_.assign(size_t(reclen), ' ');
    }
    // The cases of the pass, each read from its working record or its words (kWorked: the
    // cases taken ahead are words); see take_cases.
    template <bool kWorked, typename Take>
    CasesEnd take(CaseRecord needs, Take&& take_case) {
        return take_cases(s_.dataset, TextRef(record_.data(), int32_t(record_.size())),
                          s_.case_limit > 0 ? s_.case_limit : -1, needs, W_,
                          [&](const char* working) {
                              working_ = working;
                              if constexpr (kWorked) in_words_ = working != record_.data();
                              return take_case();
                          });
    }
    // Whether the case came as its words, and its use then.
    bool in_words() const { return in_words_; }
    const char* working() const { return working_; }
    CaseUse use() const { return CaseUse(load_i32(working_)); }
    // The 4-byte word of reading position k: a real, or the first 4 characters of a text.
    float word(int32_t k) const { return word_at(place(k)); }
    // The value of list entry i (0-based in vl).
    float entry(int32_t i) const { return word(s_.position[size_t(i)]); }
    const WordPlace& place(int32_t k) const {
        return in_words_ ? word_places_[size_t(k - 1)] : record_places_[size_t(k - 1)];
    }
    const WordPlace& record_place(int32_t k) const { return record_places_[size_t(k - 1)]; }
    float word_at(const WordPlace& place) const { return word_in(working_, place); }
    static float word_in(const char* working, const WordPlace& place) {
        if (place.bytes == 4) return load_f32(working + place.at);
        char bytes[4] = {' ', ' ', ' ', ' '};
        std::memcpy(bytes, working + place.at, place.bytes);
        return load_f32(bytes);
    }
    // The bytes of a case's words.
    int32_t word_bytes() const { return 4 * int32_t(record_places_.size() + 1); }

private:
    const FactorRun& s_;
    Workspace& W_;
    std::vector<WordPlace> record_places_, word_places_;
    std::vector<char> record_;
    const char* working_ = nullptr;  // the case's working record or words
    bool in_words_ = false;
};

// What the pass reads of each case, settled once: the reading position of each analysed
// variable (by position) and of the weight, and their missing-data tests.
struct PassLayout {
    ApartVector<int32_t> x_positions;
    ApartVector<program::MissingBounds> x_missing;
    bool weighted = false;
    int32_t weight_position = 0;
    double weight_md1 = 0, weight_md2 = 0;
    int32_t tested = 0;  // leading variables a valid case needs valid

    explicit PassLayout(const FactorRun& s) {
        for (int32_t q = 0; q < s.nv; ++q) {
            const int32_t k = s.position[size_t(s.ntran + s.order[size_t(q)])];
            x_positions.push_back(k);
            x_missing.push_back(missing_test(s, k));
        }
        if (s.weight != 0) {
            const int32_t k = s.position[size_t(s.ntran + 1 + s.nv)];
            weighted = true;
            weight_position = k;
            weight_md1 = s.md1[size_t(k - 1)];
            weight_md2 = s.md2[size_t(k - 1)];
        }
        tested = s.md_handling == kNoCheck ? 0 : s.md_handling == kPrincipalOnly ? s.npv : s.nv;
    }
};

// Where a case's analysed values and weight lie: in its working record, or in its words.
struct CasePlaces {
    ApartVector<WordPlace> x;
    WordPlace weight;
    CasePlaces(const PassLayout& layout, const std::vector<WordPlace>& places) {
        for (const int32_t k : layout.x_positions) x.push_back(places[size_t(k - 1)]);
        if (layout.weighted) weight = places[size_t(layout.weight_position - 1)];
    }
};

// A case's analysed values into x (by position) and its weight into w, from its record or
// words (working) at places.
template <typename Value>
[[gnu::always_inline]] inline void load_case(const PassLayout& layout, const CasePlaces& places, const char* working, Value* x,
               float& w) {
    const size_t nv = places.x.size();
    for (size_t q = 0; q < nv; ++q) x[q] = CaseValues::word_in(working, places.x[q]);
    w = layout.weighted ? CaseValues::word_in(working, places.weight) : 1;
}

// A case's analysed values into x (by position) and its weight into w, from its record or
// words (working) at places, with its use: the weight test, then the missing-data test of the
// leading values, each tested as it is loaded.
template <typename Value>
[[gnu::always_inline]] inline CaseUse load_judged_case(const PassLayout& layout,
                                                       const CasePlaces& places,
                                                       const char* working, Value* __restrict x,
                                                       float& w) {
    const size_t nv = places.x.size(), tested = size_t(layout.tested);
    bool missing = false;
    for (size_t q = 0; q < nv; ++q) {
        const float v = CaseValues::word_in(working, places.x[q]);
        x[q] = v;
        if (q < tested) missing |= layout.x_missing[q].missing(v);
    }
    w = 1;
    if (layout.weighted) {
        w = CaseValues::word_in(working, places.weight);
        const double md1 = layout.weight_md1, md2 = layout.weight_md2;
        if (!(w > 0) || w == md1 || (md2 >= 0 && !(w < md2))) return CaseUse::BadWeight;
    }
    return missing ? CaseUse::Missing : CaseUse::Valid;
}

struct PassState {
    std::vector<double> x;
    std::vector<unsigned char> skipped;  // supplementary values left out of their sums
    float w = 1;
    int32_t read = 0;
    int32_t valid = 0;
    int32_t bad_weights = 0;
    bool quiet = true;  // the pass printed nothing
};

// The read threads' work on a case of a whole line: its use, then the words of its reading
// positions.
CaseWork words_of_cases(const PassLayout& layout, const std::vector<WordPlace>& record_places) {
    // The read threads read it on every case: apart from what the pass's thread writes.
    struct alignas(kCacheLine) Work {
        PassLayout layout;
        CasePlaces places;
        ApartVector<WordPlace> words;
    };
    auto work = std::make_shared<const Work>(
        Work{layout, CasePlaces(layout, record_places),
             ApartVector<WordPlace>(record_places.begin(), record_places.end())});
    // The callable too, read on every line, where the std::function keeps it.
    return ApartCallable{[work](const char* working, std::string_view, char* result) {
        std::array<float, kMaxVariables> x;
        float w = 1;
        store_i32(result,
                  int32_t(load_judged_case(work->layout, work->places, working, x.data(), w)));
        for (size_t k = 0; k < work->words.size(); ++k)
            store_f32(result + 4 * (k + 1), CaseValues::word_in(working, work->words[k]));
        return true;
    }};
}

// Where the listing stands: every line printed moves it.
std::pair<int32_t, int32_t> listing_place() { return {PAGCOM.current_page, PAGCOM.line_counter}; }

// Reads the cases under the pass limits, calling each for every valid case (needs: what each
// reads of the case). Result 0 done, 1 a read failure.
template <typename Each>
int32_t read_cases(FactorRun& s, Workspace& W, PassState& p, bool report, CaseRecord needs,
                   Each each) {
    CaseValues values(s, W);
    const PassLayout layout(s);
    std::vector<WordPlace> record_places, word_places;
    for (size_t k = 1; k <= s.reading.size(); ++k) {
        record_places.push_back(values.record_place(int32_t(k)));
        word_places.push_back({4 * k, 4});
    }
    const CasePlaces in_record(layout, record_places), in_words(layout, word_places);
    p.x.assign(size_t(s.nv), 0);
    p.read = p.valid = p.bad_weights = 0;
    const auto place = listing_place();
    // The read threads judge each case of a whole line and take its words: the pass adds.
    const bool worked = needs == CaseRecord::Fields && program::cases_prepared_ahead() &&
                        open_worked_cases(s.dataset, values.word_bytes(),
                                          words_of_cases(layout, record_places), W);
    // Each case, of its words or its record; the pass's own reading compiled apart.
    const auto take_each = [&](auto worked_cases) {
        return values.template take<decltype(worked_cases)::value>(needs, [&] {
            ++p.read;
            CaseUse use = CaseUse::Valid;
            if (values.in_words()) {
                use = values.use();
                if (use == CaseUse::Valid)
                    load_case(layout, in_words, values.working(), p.x.data(), p.w);
            } else {
                use = load_judged_case(layout, in_record, values.working(), p.x.data(), p.w);
            }
            if (use == CaseUse::BadWeight) ++p.bad_weights;
            if (use != CaseUse::Valid) return true;
            ++p.valid;
            each(values, layout);
            return true;
        });
    };
    const CasesEnd end = worked ? take_each(std::true_type{}) : take_each(std::false_type{});
    p.quiet = listing_place() == place;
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

// Appends the case record of a valid case: its identifier and transferred words, weight, row
// total and values; with copies, the exact values of the first words from the case buffer.
void write_case_record(FactorRun& s, Workspace& W, const CaseValues& values, const PassState& p,
                       double r, bool copies, std::vector<float>& record) {
    if (copies)
        for (int32_t k = 1; k <= s.id_words(); ++k)
            s.copied.push_back(copied_value(s.dataset, s.position[size_t(k - 1)], W));
    record.clear();
    for (int32_t i = 0; i <= s.ntran; ++i) record.push_back(values.entry(i));
    record.push_back(p.w);
    record.push_back(float(r));
    for (const double v : p.x) record.push_back(float(v));
    s.cases.append(record);
}

// The sums of the valid cases and, when kept, their case records.
struct Accumulation {
    FactorRun& s;
    Workspace& W;
    PassState& p;
    bool keep, copies;
    Accumulator sums;
    std::vector<float> record;
    int32_t i = 0;

    Accumulation(FactorRun& run, Workspace& w, PassState& state, bool keeps, bool copied)
        : s(run), W(w), p(state), keep(keeps), copies(copied),
          sums(run.nv, run.npv, (run.statdata & 1) != 0,
               (run.statdata & 1) != 0 || run.analyses[kCrsp],
               run.md_handling == kPrincipalOnly && run.nv > run.npv) {
        s.cases.reset(s.case_words());
        s.copied.clear();
        p.skipped.assign(size_t(s.nv), 0);
    }
    void add(const CaseValues& values, const PassLayout& layout) {
        ++i;
        if (s.md_handling == kPrincipalOnly)
            for (int32_t q = s.npv; q < s.nv; ++q)
                p.skipped[size_t(q)] = layout.x_missing[size_t(q)].missing(float(p.x[size_t(q)]));
        const bool principal = i <= s.npcase;
        // Without a case record the row total is not needed.
        if (!keep && principal && sums.hold(p.x.data(), p.w)) return;
        const double r = sums.add_case(p.x, p.skipped, p.w, principal, s.kind == kCrsp);
        if (keep) write_case_record(s, W, values, p, r, copies, record);
    }
};

int32_t data_pass(FactorRun& s, Workspace& W) {
    PassState p;
    const bool keep = s.statdata > 1 || s.needobs != 0 || s.writ > kNoOutput;
    // The identifiers written are copied from the case buffer of each case.
    const bool copies = s.writ == kObservations || s.writ == kBothOutputs;
    const CaseRecord needs = copies ? CaseRecord::CaseBuffer : CaseRecord::Fields;
    // Without supplementary cases every valid case is principal, so the counting pass can
    // accumulate too: its sums are those a second pass would make. A second pass is read
    // when the first printed anything (bad data said case by case) or a recode program
    // runs, so that the listing stays what two passes print.
    const bool one_pass = s.nsca == 0 && !s.recoded;
    s.npcase = std::numeric_limits<int32_t>::max();
    auto first = std::make_unique<Accumulation>(s, W, p, keep, copies);
    const auto counting = [&](const CaseValues& values, const PassLayout& layout) {
        if (one_pass) first->add(values, layout);
    };
    if (read_cases(s, W, p, true, one_pass ? needs : CaseRecord::Fields, counting) != 0)
        return 1;
    const bool again = !one_pass || !p.quiet;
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

    if (again) {
        first.reset();
        Accumulation second(s, W, p, keep, copies);
        const auto accumulating = [&](const CaseValues& values, const PassLayout& layout) {
            second.add(values, layout);
        };
        if (read_cases(s, W, p, false, needs, accumulating) != 0) return 1;
        second.sums.finish(s);
    } else {
        first->sums.finish(s);
    }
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
