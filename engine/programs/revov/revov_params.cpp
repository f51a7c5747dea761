// read_parameters: REVOV's keyword table, the reading and checking of the parameter
// statement into the run's parameters, the variable lists, and the option lines.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/keyword_reader.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_fields.h"
#include "engine/core/print_service.h"
#include "engine/core/text_edit.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_run.h"

namespace korva::revov {

namespace {

// Turns the parameter statement into the run's Parameters. RDPARM reads the statement against the
// keyword table, and read_parameters copies each value out by its entry number. check_counts then
// checks the group counts and builds olist and vlist, print_options lists the choices and refuses
// those that do not fit together, and check_variables looks for variables used twice. That order
// matters, because the last two read the lists that check_counts builds. A non-zero result from
// either of the first two checks ends the reading with 1.
constexpr auto kTable = program::keyword_table(
    program::input_suffix_keyword(),
    program::output_suffix_keyword(),
    program::bad_data_keyword(),
    program::choice_keyword("MDHA", {{"ALL", kAll}, {"QUAN", kQuan}, {"QUAL", kQual}}),
    program::missing_codes_keyword({.both = kBoth, .md1 = kMd1, .md2 = kMd2, .none = kNone}),
    program::integer_keyword("INIG", 1, 0),
    program::integer_keyword("FING", 1, 1),
    program::weight_keyword(),
    program::bare_keyword({{"", 0}, {"REDU", 1}}),
    program::integer_keyword("ITER", 1, 5),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "OUTD", "OUTC", "GRAP", "ROWP", "DIST",
        "INIT", "TABL"}),
    program::choice_keyword("INIT", {{"STEP", kStep}, {"RAND", kRand}, {"KEY", kKey},
        {"INCO", kInco}}),
    program::integer_keyword("STEP", 1, 5),
    program::integer_keyword("NCAS", 1, 0),
    program::integer_keyword("KEY", 1, 0),
    program::integer_keyword("LEVE", kLevels, 0),
    program::integer_keyword("", 1, 0),
    program::word_set_keyword("WRIT", {"DATA", "CONF"}),
    program::choice_keyword("DTYP", {{"CITY", kCity}, {"EUCL", kEucl}, {"CHI", kChi}}),
    program::choice_keyword("REGR", {{"DISP", 1}, {"DIST", 2}}),
    program::word_set_keyword("", {"QNA", "QNP", "QLA", "QLP"}),
    program::output_buffer_keyword(),
    program::integer_keyword("IDVA", 1, 0),
    program::integer_keyword("TRAN", kMaxTransferred, 0),
    program::case_limit_keyword(),
    program::integer_keyword("AQNT", kMaxListed, 0),
    program::integer_keyword("AQLT", kMaxListed, 0),
    program::integer_keyword("PQNT", kMaxListed, 0),
    program::integer_keyword("PQLT", kMaxListed, 0));
// The numbers start at 1 and follow the order of kTable, so a keyword added to the table needs its
// enumerator at the same place. eRedu, eBlank and eQset have no assertion of their own below; the
// asserted entries on both sides of each hold them in position.
enum Entry : int32_t {
    eInfi = 1, eOutf, eBadd, eMdha, eMdva, eInig, eFing, eWeig, eRedu, eIter, ePrin, eInit,
    eStep, eNcas, eKey, eLeve, eBlank, eWrit, eDtyp, eRegr, eQset, eMaxb, eIdva, eTran, eMaxc,
    eAqnt, eAqlt, ePqnt, ePqlt, kEntries = ePqlt
};
// The entries named as the table lists them.
static_assert(kTable.entry_number("INFI") == eInfi);
static_assert(kTable.entry_number("OUTF") == eOutf);
static_assert(kTable.entry_number("BADD") == eBadd);
static_assert(kTable.entry_number("MDHA") == eMdha);
static_assert(kTable.entry_number("MDVA") == eMdva);
static_assert(kTable.entry_number("INIG") == eInig);
static_assert(kTable.entry_number("FING") == eFing);
static_assert(kTable.entry_number("WEIG") == eWeig);
static_assert(kTable.entry_number("ITER") == eIter);
static_assert(kTable.entry_number("PRIN") == ePrin);
static_assert(kTable.entry_number("INIT") == eInit);
static_assert(kTable.entry_number("STEP") == eStep);
static_assert(kTable.entry_number("NCAS") == eNcas);
static_assert(kTable.entry_number("KEY") == eKey);
static_assert(kTable.entry_number("LEVE") == eLeve);
static_assert(kTable.entry_number("WRIT") == eWrit);
static_assert(kTable.entry_number("DTYP") == eDtyp);
static_assert(kTable.entry_number("REGR") == eRegr);
static_assert(kTable.entry_number("MAXB") == eMaxb);
static_assert(kTable.entry_number("IDVA") == eIdva);
static_assert(kTable.entry_number("TRAN") == eTran);
static_assert(kTable.entry_number("MAXC") == eMaxc);
static_assert(kTable.entry_number("AQNT") == eAqnt);
static_assert(kTable.entry_number("AQLT") == eAqlt);
static_assert(kTable.entry_number("PQNT") == ePqnt);
static_assert(kTable.entry_number("PQLT") == ePqlt);

// Offsets of the words within PRIN, taken from the table by name, so the order of the words there
// can change without touching the reads in read_parameters.
constexpr int32_t pDict = kTable.offset("PRIN", "DICT"), pCdic = kTable.offset("PRIN", "CDIC"),
                  pOutd = kTable.offset("PRIN", "OUTD"), pOutc = kTable.offset("PRIN", "OUTC"),
                  pGrap = kTable.offset("PRIN", "GRAP"), pRowp = kTable.offset("PRIN", "ROWP"),
                  pDist = kTable.offset("PRIN", "DIST"), pInit = kTable.offset("PRIN", "INIT"),
                  pTabl = kTable.offset("PRIN", "TABL");
constexpr int32_t kValueWords = 2154;
// Room for two suffixes of four characters: INFI at 0 and OUTF at 4.
constexpr int32_t kStringChars = 8;

using Statement = program::StatementValues;

std::string identifier(int32_t number) { return program::variable_identifier(number); }

// Tests the number in the 16-bit form in which the lists store it: 40000 becomes -25536 and is
// refused, as is 0.
bool positive16(int32_t v) { return int16_t(v) > 0; }

// Checks of step 7 (the group counts), 9 (the output list) and 10 (the variable lists).
int32_t check_counts(Parameters& p, const Statement& st) {
    if (p.inig > kMaxGroups)
        return program::fail_phase(program::Printing::Layout, msg::kRevTooManyInitial, {p.inig});
    // An INIG of 3 with a FING of 5 fails, since merging can only lower the number of groups. A
    // zero INIG passes here; print_options refuses it for the starts that need a count.
    if (p.inig > 0 && p.inig < p.fing)
        return program::fail_phase(program::Printing::Layout, msg::kRevInitialBelowFinal,
                                   {p.inig, p.fing});
    if (p.writ_data) {
        if (p.idva == 0)
            return program::fail_phase(program::Printing::Layout, msg::kRevNoIdentifier);
        if (!positive16(p.idva))
            return program::fail_phase(program::Printing::Layout, msg::kRevBadIdentifier, {p.idva});
        // The identifier has to be the first entry: print_options lists the transferred variables
        // from the second one on.
        p.olist.push_back(int16_t(p.idva));
        for (int32_t k = 0; k < kMaxTransferred; ++k) {
            const int32_t v = st.value(eTran, k);
            // The first zero ends the list, so values after it are not read.
            if (v == 0) break;
            // Repeats are dropped without a message, so each variable is written once. With
            // identifier 5 and TRAN values 7, 5, 7, 9 the output list is 5, 7, 9.
            if (v == p.idva ||
                std::find(p.olist.begin(), p.olist.end(), int16_t(v)) != p.olist.end())
                continue;
            if (!positive16(v))
                return program::fail_phase(program::Printing::Layout, msg::kRevBadTransferred, {v});
            p.olist.push_back(int16_t(v));
        }
    }
    const auto aqnt = st.leading<int16_t>(eAqnt, kMaxListed),
               pqnt = st.leading<int16_t>(ePqnt, kMaxListed);
    const auto aqlt = st.leading<int16_t>(eAqlt, kMaxListed),
               pqlt = st.leading<int16_t>(ePqlt, kMaxListed);
    // The order of vlist is fixed: weight, key, active and passive quantitative, then active and
    // passive qualitative. It differs from the order of the keywords, and print_options finds each
    // list by adding up the counts before it, so a change here must be matched there.
    if (p.weight != 0) p.vlist.push_back(int16_t(p.weight));
    if (p.key_flag() != 0) p.vlist.push_back(int16_t(p.key));
    for (const auto* l : {&aqnt, &pqnt, &aqlt, &pqlt}) p.vlist.insert(p.vlist.end(), l->begin(), l->end());
    p.n_aqnt = int32_t(aqnt.size());
    p.n_pqnt = int32_t(pqnt.size());
    p.n_aqlt = int32_t(aqlt.size());
    p.n_pqlt = int32_t(pqlt.size());
    // The limit applies to the whole of vlist, weight and key included, not to each list alone.
    if (int32_t(p.vlist.size()) > kMaxListed)
        return program::fail_phase(program::Printing::Layout, msg::kRevTooManyVariables,
                                   {int32_t(p.vlist.size())});
    // Passive variables alone are not enough, as at least one active variable of either kind is
    // required.
    if (p.n_aqnt + p.n_aqlt == 0)
        return program::fail_phase(program::Printing::Layout, msg::kRevNoActive);
    return 0;
}

// first counts from 0, while PRTVLS gets positions that count from 1 with the last one included:
// first 2 and count 3 print positions 3 to 5. An empty list prints neither heading nor line.
void print_list(const Parameters& p, int32_t number, int32_t first, int32_t count) {
    if (count == 0) return;
    program::show(program::Printing::Layout, number);
    PRTVLS(p.vlist, first + 1, first + count);
}

// Option lines and the checks among them (steps 12 to 22).
int32_t print_options(const Parameters& p) {
    program::show(program::Printing::Line, msg::kRevOptions);
    OPTRUN(p.dict_print, 0, p.maxc, 0, p.writ_data ? (p.out_dict_print ? 1 : 0) : 0);
    OPTBAD(p.bad_data);
    OPTMDV(p.md_codes, TextView(std::string_view("1234")));
    if (p.md_codes != kNone) {
        // Indexed by md_handling, so the order has to follow the values of kQual, kQuan and kAll.
        // The leading 0 only fills the unused place and is not a message.
        constexpr int32_t kLines[] = {0, msg::kRevMissingQual, msg::kRevMissingQuan,
                                      msg::kRevMissingAll};
        program::show(program::Printing::Layout, kLines[p.md_handling]);
    }
    PAGBRK();
    // The count is listed before it is checked, so the listing shows the value that was refused.
    program::show(program::Printing::Layout, msg::kRevInitialGroups, {p.inig});
    if ((p.init == kStep || p.init == kRand) && p.inig < 1)
        return program::fail_phase(program::Printing::Line, msg::kRevNoInitialGroups);
    program::show(program::Printing::Layout, msg::kRevFinalGroups, {p.fing});
    // A start from a key or a configuration passes whatever the counts. Otherwise a FING of 0 is
    // accepted only with more than one initial group: INIG 4 passes, INIG 1 fails.
    if (!(p.init == kKey || p.init == kInco || p.fing > 0 || p.inig > 1))
        return program::fail_phase(program::Printing::Line, msg::kRevBadFinalGroups);
    // Indexed by p.init from 0, so the messages must keep the order of the values kStep, kRand,
    // kKey and kInco.
    constexpr int32_t kStarts[] = {msg::kRevStartStep, msg::kRevStartRandom, msg::kRevStartKey,
                                   msg::kRevStartConfiguration};
    program::show(program::Printing::Line, kStarts[p.init]);
    if (p.init == kStep) program::show(program::Printing::Layout, msg::kRevStep, {p.step});
    if (p.init == kRand) {
        program::show(program::Printing::Layout, msg::kRevDrawnAmong, {p.ncas});
        // Tested before the comparison with inig so that a missing NCAS gets its own message
        // instead of being reported as too few cases.
        if (p.ncas == 0) return program::fail_phase(program::Printing::Line, msg::kRevNoDrawCases);
        // Fewer cases than groups cannot give different case numbers for every group.
        if (p.ncas < p.inig)
            return program::fail_phase(program::Printing::Layout, msg::kRevTooFewDrawCases,
                                       {p.ncas, p.inig});
    }
    if (p.init == kKey) {
        if (p.key == 0) return program::fail_phase(program::Printing::Line, msg::kRevNoKey);
        program::show(program::Printing::Layout, msg::kRevKeyVariable,
                      {std::string_view(identifier(p.key))});
    }
    if (p.weight != 0)
        program::show(program::Printing::Layout, msg::kRevWeightVariable,
                      {std::string_view(identifier(p.weight))});
    program::show(program::Printing::Layout, msg::kRevIterations, {p.iter});
    program::show(program::Printing::Line, p.redu ? msg::kRevReduction : msg::kRevNoReduction);
    // Here the values start at 1, unlike those of kStarts, hence the filler in front.
    constexpr int32_t kDistances[] = {0, msg::kRevCityBlock, msg::kRevEuclidean, msg::kRevChiSquare};
    program::show(program::Printing::Line, kDistances[p.dtyp]);
    // The criterion matters only if groups are to be merged. The values are those that TYDIST and
    // TYMERG test: 2 compares plain distances, 1 the weighted form.
    if (p.fing != p.inig)
        program::show(program::Printing::Line,
                      p.regr == 1 ? msg::kRevRegroupDispersion : msg::kRevRegroupDistance);
    program::show(program::Printing::Line, msg::kRevPrintHeading);
    program::show(program::Printing::Line, msg::kRevPrintStandard);
    const std::pair<bool, int32_t> prints[] = {{p.prin_grap, msg::kRevPrintGraphics},
                                               {p.prin_rowp, msg::kRevPrintRowPercent},
                                               {p.prin_dist, msg::kRevPrintDistances},
                                               {p.prin_init, msg::kRevPrintInitial},
                                               {p.prin_tabl, msg::kRevPrintTables}};
    for (const auto& [given, number] : prints)
        if (given) program::show(program::Printing::Line, number);
    std::vector<FormatValue> levels;
    // Levels count up to the first zero: 5, 1, 0, 10 lists 5 and 1.
    for (const int32_t v : p.levels) {
        if (v == 0) break;
        levels.push_back(v);
    }
    if (levels.empty())
        program::show(program::Printing::Layout, msg::kRevNoLevels);
    else
        program::show(program::Printing::Layout, msg::kRevLevels, levels);
    if (p.writ_data) {
        program::show(program::Printing::Line, msg::kRevWriteData);
        program::show(program::Printing::Layout, msg::kRevIdentifier,
                      {std::string_view(identifier(p.idva))});
        // The identifier always holds the first place, so only a size above 1 means that there are
        // transferred variables.
        if (p.olist.size() > 1) {
            program::show(program::Printing::Line, msg::kRevTransferred);
            PRTVLS(p.olist, 2, int32_t(p.olist.size()));
        }
    }
    if (p.writ_conf) program::show(program::Printing::Line, msg::kRevWriteConfiguration);
    // Start of the analysis variables in vlist, after the weight and the key where given. With
    // both given, 3 active and 2 passive quantitative variables, the four lists start at 2, 5, 7
    // and 7 plus the active qualitative count.
    const int32_t first = p.special();
    print_list(p, msg::kRevActiveQuantitative, first, p.n_aqnt);
    print_list(p, msg::kRevPassiveQuantitative, first + p.n_aqnt, p.n_pqnt);
    print_list(p, msg::kRevActiveQualitative, first + p.nqn(), p.n_aqlt);
    print_list(p, msg::kRevPassiveQualitative, first + p.nqn() + p.n_aqlt, p.n_pqlt);
    return 0;
}

int32_t check_variables(const Parameters& p) {
    // Leaves out the weight and the key at the front of vlist; otherwise the weight would be found
    // in its own entry and refused every time. It also means that the key may be an analysis
    // variable too.
    const auto analysis = std::span<const int16_t>(p.vlist).subspan(size_t(p.special()));
    const auto in_lists = [&](int32_t v) {
        return std::find(analysis.begin(), analysis.end(), int16_t(v)) != analysis.end();
    };
    if (p.weight != 0 && p.weight == p.idva)
        return program::fail_phase(program::Printing::Layout, msg::kRevWeightIsIdentifier);
    if (p.weight != 0 && in_lists(p.weight))
        return program::fail_phase(program::Printing::Layout, msg::kRevWeightInList);
    // Applies whenever IDVA is given, even if WRIT=DATA is not.
    if (p.idva != 0 && in_lists(p.idva))
        return program::fail_phase(program::Printing::Layout, msg::kRevIdentifierInList);
    // The four lists are compared as one, so a variable given as both active and passive is
    // refused just like one repeated within a list.
    for (size_t i = 0; i < analysis.size(); ++i)
        for (size_t j = i + 1; j < analysis.size(); ++j)
            if (analysis[i] == analysis[j])
                return program::fail_phase(program::Printing::Layout, msg::kRevDuplicate,
                                           {analysis[i]});
    return 0;
}

}  // namespace

int32_t read_parameters(Parameters& p) {
    std::vector<int32_t> slots(kEntries), v(kValueWords);
    std::array<char, kStringChars> strings{};
    // Blanks mark a suffix as not given; the text lambda below depends on this to choose the
    // default.
    strings.fill(' ');
    PRMRST();
    const int32_t result = RDPARM(kTable.words(), slots, kEntries, 0, v, strings);
    // A result of 1 ends the run without a further message from here, while 2 is reported as
    // missing parameters.
    if (result == 1) return 1;
    if (result == 2) return program::fail_phase(program::Printing::Layout, msg::kRevNoParameters);
    const Statement st(slots, v);
    // Takes the four characters at start only if the entry has a positive value and they are not
    // all blank; otherwise the fallback, already padded to four characters, is used.
    const auto text = [&](int32_t entry, int32_t start, FixedText<4>& out, std::string_view fallback) {
        const TextView given(strings.data() + start, 4);
        if (st.value(entry) > 0 && given.str().find_first_not_of(' ') != std::string_view::npos)
            out.ref().assign(given);
        else
            out.ref().assign(TextView(fallback));
    };
    text(eInfi, 0, p.infi, "IN  ");
    text(eOutf, 4, p.outf, "OUT ");
    p.bad_data = st.value(eBadd);
    p.md_handling = st.value(eMdha);
    p.md_codes = st.value(eMdva);
    p.inig = st.value(eInig);
    p.fing = st.value(eFing);
    p.weight = st.value(eWeig);
    p.redu = st.value(eRedu) == 1;
    p.iter = st.value(eIter);
    p.prin_grap = st.value(ePrin, pGrap) != 0;
    p.prin_rowp = st.value(ePrin, pRowp) != 0;
    p.prin_dist = st.value(ePrin, pDist) != 0;
    p.prin_init = st.value(ePrin, pInit) != 0;
    p.prin_tabl = st.value(ePrin, pTabl) != 0;
    // CDIC outranks DICT: with both words given the value is 2, with DICT alone 1, with neither 0.
    p.dict_print = st.value(ePrin, pCdic) != 0 ? 2 : st.value(ePrin, pDict) != 0 ? 1 : 0;
    // Either word turns on the same flag; no difference between OUTD and OUTC is kept.
    p.out_dict_print = st.value(ePrin, pOutd) != 0 || st.value(ePrin, pOutc) != 0;
    p.init = st.value(eInit);
    p.step = st.value(eStep);
    p.ncas = st.value(eNcas);
    p.key = st.value(eKey);
    // Unused places are copied too; print_options stops at the first zero.
    for (int32_t k = 0; k < kLevels; ++k) p.levels[size_t(k)] = st.value(eLeve, k);
    // WRIT is read by plain position, 0 for DATA and 1 for CONF, so these two words cannot be
    // reordered in the table without changing the reads here.
    p.writ_data = st.value(eWrit, 0) != 0;
    p.writ_conf = st.value(eWrit, 1) != 0;
    p.dtyp = st.value(eDtyp);
    p.regr = st.value(eRegr);
    p.maxb = st.value(eMaxb);
    p.idva = st.value(eIdva);
    p.maxc = st.value(eMaxc);
    // Has to come first, since it fills vlist, olist and the four counts that the next two calls
    // read.
    if (check_counts(p, st) != 0) return 1;
    if (print_options(p) != 0) return 1;
    return check_variables(p);
}

}  // namespace korva::revov
