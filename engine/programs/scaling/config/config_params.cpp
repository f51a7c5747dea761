// CONFIG's parameter statement: its keyword table, the flags it sets and the option lines.
#include <array>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/config/config_run.h"
#include "engine/programs/scaling/config/config_print.h"

namespace korva::config {

namespace {

// The order of the entries carries meaning: Entry numbers the keywords by it, and CFPARM reads
// WRIT's words by literal place, CONF as 0 and DIST as 1. A PRIN word may move, since its offset
// is looked up by name.
constexpr auto kTable = program::keyword_table(
    program::word_set_keyword("PRIN", {"ALL", "CENT", "NORM", "PRIN", "SCAL", "DIST", "VARI",
        "SORT", "PLOT"}),
    program::word_set_keyword("WRIT", {"CONF", "DIST"}),
    program::bare_keyword({{"", 0}, {"TRAN", 1}}),
    program::choice_keyword("MATR", {{"STAN", 0}, {"NONS", 1}}),
    program::integer_keyword("DSEQ", 1, 1));
// Numbered from 1. TRAN has no assertion of its own, but WRIT at 2 and MATR at 4 leave it 3.
// kEntries takes the last number and sizes slots, so a keyword added at the end must move it too.
enum Entry : int32_t { ePrin = 1, eWrit, eTran, eMatr, eDseq, kEntries = eDseq };
// The entries named as the table lists them.
static_assert(kTable.entry_number("PRIN") == ePrin);
static_assert(kTable.entry_number("WRIT") == eWrit);
static_assert(kTable.entry_number("MATR") == eMatr);
static_assert(kTable.entry_number("DSEQ") == eDseq);

constexpr int32_t pAll = kTable.offset("PRIN", "ALL"), pCent = kTable.offset("PRIN", "CENT"),
                  pNorm = kTable.offset("PRIN", "NORM"), pPrin = kTable.offset("PRIN", "PRIN"),
                  pScal = kTable.offset("PRIN", "SCAL"), pDist = kTable.offset("PRIN", "DIST"),
                  pVari = kTable.offset("PRIN", "VARI"), pSort = kTable.offset("PRIN", "SORT"),
                  pPlot = kTable.offset("PRIN", "PLOT");
// Nine PRIN words, two WRIT words and one value each for TRAN, MATR and DSEQ: 9 + 2 + 3 = 14. A
// word or keyword added to the table must raise it.
constexpr int32_t kValueWords = 14;

}  // namespace

bool CFPARM(ConfigRun& run) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 4> strings{};
    program::show(program::Printing::Layout, msg::kCfgParameters);
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) fail(run, msg::kCfgParameterErrors);
    if (result == 2) fail(run, msg::kCfgNoParameters);
    // The lookups below index values through slots, so they must wait for a result of 0.
    if (result != 0) return false;

    // A slot holds the place, from 1, of its entry's first word in values, and k counts on from
    // there: with WRIT's slot at 10, k = 1 reads values[10], the DIST word.
    auto value = [&](int32_t entry, int32_t k = 0) {
        return values[size_t(slots[size_t(entry - 1)] - 1 + k)];
    };
    Parameters& p = run.p;
    // ALL is folded into the eight print flags here, so a later phase tests just its own flag. The
    // WRIT flags do not follow it.
    const bool all = value(ePrin, pAll) != 0;
    auto on = [&](int32_t w) { return all || value(ePrin, w) != 0; };
    p.cent = on(pCent);
    p.norm = on(pNorm);
    p.prin = on(pPrin);
    p.scal = on(pScal);
    p.dist = on(pDist);
    p.vari = on(pVari);
    p.sort = on(pSort);
    p.plot = on(pPlot);
    p.write_configuration = value(eWrit, 0) != 0;
    p.write_distances = value(eWrit, 1) != 0;
    p.transformations = value(eTran) == 1;
    p.no_labels = value(eMatr) == 1;
    p.sequence = value(eDseq);

    program::show(program::Printing::Layout, msg::kCfgOptions);
    // The order here is the order of the lines in the listing. The line for the distance file is
    // shown apart, after the one about labels.
    const std::pair<bool, int32_t> lines[] = {
        {p.cent, msg::kCfgOptionCentre},        {p.norm, msg::kCfgOptionNormalise},
        {p.prin, msg::kCfgOptionPrincipal},     {p.scal, msg::kCfgOptionScalar},
        {p.dist, msg::kCfgOptionDistances},     {p.vari, msg::kCfgOptionVarimax},
        {p.transformations, msg::kCfgOptionTransform}, {p.sort, msg::kCfgOptionSort},
        {p.plot, msg::kCfgOptionPlot}, {p.write_configuration, msg::kCfgOptionWriteConfiguration},
    };
    for (const auto& [given, number] : lines)
        if (given) program::show(program::Printing::Layout, number);
    program::show(program::Printing::Layout,
                  p.no_labels ? msg::kCfgNoLabels : msg::kCfgStandardLabels);
    if (p.write_distances) program::show(program::Printing::Layout, msg::kCfgOptionWriteDistances);
    program::show(program::Printing::Layout, msg::kCfgSequence, {p.sequence});
    return true;
}

}  // namespace korva::config
