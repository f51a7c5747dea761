// ONEWAY's keyword tables and statements: the run title and filter, the global statement with
// its option lines, and the analysis statements, every one of them read and checked before
// the run fails on an erroneous one.
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/correlation/oneway/oneway_state.h"

namespace korva::oneway {

namespace {

constexpr int32_t kGlobalTable[] = {
    kKwText,   key_word("INFI"), 4,
    kKwChoice, key_word("BADD"), 4, key_word("STOP"), 1, key_word("SKIP"), 2, key_word("MD1"), 3,
    key_word("MD2"), 4,
    kKwSet,    key_word("PRIN"), 2, key_word("DICT"), key_word("CDIC"),
    kKwInts,   key_word("MAXC"), 1, -999999,
};
constexpr int32_t kGlobalEntries = 4;
constexpr int gInfi = 0, gBadd = 1, gDict = 2, gCdic = 3, gMaxc = 4;

constexpr int32_t kAnalysisTable[] = {
    kKwInts,   key_word("WEIG"), 1, 0,
    kKwReals,  key_word("F1"), 3, real_word(0.0f),
    kKwReals,  key_word("F2"), 3, real_word(0.0f),
    kKwChoice, key_word("MDHA"), 2, key_word("DELE"), 0, key_word("KEEP"), 1,
    kKwChoice, key_word("MDVA"), 4, key_word("BOTH"), kBoth, key_word("MD1"), kMd1Only,
    key_word("MD2"), kMd2Only, key_word("NONE"), kNone,
    kKwInts,   key_word("CONV"), kMaxListed, 0,
    kKwInts,   key_word("DEPV"), kMaxListed, 0,
};
constexpr int32_t kAnalysisEntries = 7;
constexpr int aWeig = 0, aF1 = 1, aF2 = 4, aMdha = 7, aMdva = 8, aConv = 9,
              aDepv = aConv + kMaxListed;
constexpr int kAnalysisValues = aDepv + kMaxListed;

std::vector<int32_t> listed(std::span<const int32_t> values) {
    std::vector<int32_t> out;
    for (int32_t v : values) {
        if (v == 0) break;
        out.push_back(v);
    }
    return out;
}

RangeFilter range(std::span<const int32_t> words) {
    return RangeFilter{int32_t(word_real(words[0])), word_real(words[1]), word_real(words[2])};
}

int32_t read_global(OnewayRun& s, Workspace& W) {
    int32_t status = 0;
    RDFILT(s.title.ref(), W, s.filter, status);
    if (status != 0) return kStepFailed;
    program::show(program::Printing::Direct, msg::kOneTitle, {s.title.str()});
    program::show(program::Printing::Direct, msg::kOneParameters);
    std::array<int32_t, kGlobalEntries> slots{};
    std::array<int32_t, 5> v{};
    std::array<char, 4> strings{};
    const int32_t result = program::read_parameters(kGlobalTable, slots, v, strings);
    if (result == 1) return kStepFailed;
    if (result == 2) return program::fail(program::Printing::Direct, msg::kOneNoParameters);
    s.suffix.ref().assign(v[gInfi] > 0 ? TextView(strings.data(), 4)
                                       : TextView(std::string_view("IN")));
    s.bad_data = v[gBadd];
    s.dictionary_print = v[gCdic] != 0 ? 2 : v[gDict] != 0 ? 1 : 0;
    s.case_limit = v[gMaxc];
    program::show(program::Printing::Direct, msg::kOneOptions);
    OPTRNU(kResultsUnit, s.dictionary_print, s.suffix.view(), s.case_limit, 0, 0);
    OPTBDU(kResultsUnit, s.bad_data);
    program::show(program::Printing::Direct, msg::kOneAnalyses);
    return 0;
}

}  // namespace

int32_t ONEPRM(OnewayRun& s, Workspace& W) {
    if (int32_t rc = read_global(s, W)) return rc;
    bool erroneous = false;
    for (;;) {
        std::array<int32_t, kAnalysisEntries> slots{};
        std::array<int32_t, kAnalysisValues> v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kAnalysisTable, slots, v, strings);
        if (result == 2) break;
        if (result == 1) {
            erroneous = true;
            continue;
        }
        Analysis a;
        a.weight = v[aWeig];
        a.f1 = range(std::span<const int32_t>(v).subspan(aF1, 3));
        a.f2 = range(std::span<const int32_t>(v).subspan(aF2, 3));
        a.keep_missing_controls = v[aMdha];
        a.missing = v[aMdva];
        a.controls = listed(std::span<const int32_t>(v).subspan(aConv, kMaxListed));
        a.dependents = listed(std::span<const int32_t>(v).subspan(aDepv, kMaxListed));
        if (a.controls.empty()) {
            program::show_error(2, msg::kOneNoControl);
            erroneous = true;
        } else if (a.dependents.empty()) {
            program::show_error(2, msg::kOneNoDependent);
            erroneous = true;
        } else {
            s.analyses.push_back(std::move(a));
        }
    }
    if (erroneous) return kStepFailed;
    if (s.analyses.empty()) return program::fail(program::Printing::Direct, msg::kOneNoStatement);
    return 0;
}

}  // namespace korva::oneway
