// ZOVURUZ's keyword table, DSPARM (reading and checking the parameter statement into DSCTL,
// with the option lines), and the definition tests DSDISJ and DSRNGV.
#include <algorithm>
#include <array>
#include <span>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/option_lines.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/common_keywords.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/statement_values.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {

namespace {

// The rows stand in the order of Entry below, which numbers them from 1, and the words of PRIN and
// MDHA in the order of PrintWord and MissingWord. GR01 to GR20 must stay together, because
// read_groups steps through them by number.
constexpr auto kTable = program::keyword_table(
    program::case_limit_keyword(kNotGiven),
    program::word_set_keyword("MDHA", {"SAMP", "GROU", "ANAL"}),
    program::integer_keyword("IDVA", 1, 0),
    program::integer_keyword("SAVA", 1, 0),
    program::integer_keyword("BASA", 2, kNotGiven),
    program::integer_keyword("TESA", 2, kNotGiven),
    program::integer_keyword("ANSA", 2, kNotGiven),
    program::integer_keyword("GRVA", 1, 0),
    program::integer_keyword("GR01", 2, kNotGiven),
    program::integer_keyword("GR02", 2, kNotGiven),
    program::integer_keyword("GR03", 2, kNotGiven),
    program::integer_keyword("GR04", 2, kNotGiven),
    program::integer_keyword("GR05", 2, kNotGiven),
    program::integer_keyword("GR06", 2, kNotGiven),
    program::integer_keyword("GR07", 2, kNotGiven),
    program::integer_keyword("GR08", 2, kNotGiven),
    program::integer_keyword("GR09", 2, kNotGiven),
    program::integer_keyword("GR10", 2, kNotGiven),
    program::integer_keyword("GR11", 2, kNotGiven),
    program::integer_keyword("GR12", 2, kNotGiven),
    program::integer_keyword("GR13", 2, kNotGiven),
    program::integer_keyword("GR14", 2, kNotGiven),
    program::integer_keyword("GR15", 2, kNotGiven),
    program::integer_keyword("GR16", 2, kNotGiven),
    program::integer_keyword("GR17", 2, kNotGiven),
    program::integer_keyword("GR18", 2, kNotGiven),
    program::integer_keyword("GR19", 2, kNotGiven),
    program::integer_keyword("GR20", 2, kNotGiven),
    program::word_set_keyword("PRIN", {"DICT", "CDIC", "DATA", "GROU", "OUTD", "OUTC"}),
    program::integer_keyword("STEP", 1, 0),
    program::missing_codes_keyword(
        {.both = kBothCodes, .md1 = kMd1Only, .md2 = kMd2Only, .none = kNoCodes}),
    program::input_suffix_keyword(),
    program::bad_data_keyword(),
    program::weight_keyword(),
    program::integer_keyword("VARS", kMaxAnalysis, 0),
    program::output_suffix_keyword(),
    program::word_set_keyword("WRIT", {"DATA"}),
    program::integer_keyword("TRAN", kMaxTransferred, 0),
    program::integer_keyword("MEMO", 1, 0));
// ePrin skips the 20 group entries: eGr01 is 9, so ePrin is 29 and eMemo 39.
enum Entry : int32_t {
    eMaxc = 1, eMdha, eIdva, eSava, eBasa, eTesa, eAnsa, eGrva, eGr01,
    ePrin = eGr01 + kMaxGroups, eStep, eMdva, eInfi, eBadd, eWeig, eVars, eOutf, eWrit, eTran,
    eMemo, kEntries = eMemo
};
// Compares the count alone, so a change of order has to be made in both kTable and Entry.
static_assert(kEntries == 39);
enum PrintWord : int32_t { pDict, pCdic, pData, pGrou, pOutd, pOutc };
enum MissingWord : int32_t { mSamp, mGrou, mAnal };
constexpr int32_t kValueWords = 1300;
// Room for two suffixes of four characters: the input suffix at offset 0, the output suffix at 4.
constexpr int32_t kStringChars = 8;

using Statement = program::StatementValues;

// A sample or group definition: the entry's two values.
Definition definition(const Statement& p, int32_t entry) {
    // The second value is the upper bound; when it is kNotGiven, the first is a single code.
    return {p.value(entry), p.value(entry, 1)};
}

std::string identifier(int32_t number) {
    return number != 0 ? program::variable_identifier(number) : std::string(5, ' ');
}

void print_list(std::span<const int16_t> list) {
    PRTVLS(list, 1, int32_t(list.size()));
}

// Collects errors: each check opens its own block and is counted.
struct Checks {
    // Stays set once a check has failed, so DSPARM can go on to report further errors and refuse
    // the run at the end.
    bool error = false;
    void error_line(int32_t number, std::initializer_list<FormatValue> items = {}) {
        fail(number, items);
        error = true;
    }
};

// Changes the record as well as printing: with kNoCodes the three flags are cleared, whatever MDHA
// asked for. The flags and md_code must be set before the call.
void print_missing_flags(DsctlRecord& c) {
    if (c.md_code == kNoCodes) c.md_sample = c.md_group = c.md_analysis = false;
    if (!c.md_sample && !c.md_group && !c.md_analysis) {
        show(msg::kZovNoMissingChecks);
        return;
    }
    show(msg::kZovMissingChecks);
    if (c.md_sample) show(msg::kZovMissingSample);
    if (c.md_group) show(msg::kZovMissingGroup);
    if (c.md_analysis) show(msg::kZovMissingAnalysis);
}

// One sample's line: not given, a range or a code.
void print_sample(const Definition& d, const std::string& sample_id, int32_t none, int32_t range,
                  int32_t code) {
    if (!d.given())
        show(none);
    else if (!d.single())
        show(range, {d.low, std::string_view(sample_id), d.high});
    else
        show(code, {d.low, std::string_view(sample_id)});
}

void read_samples(DsctlRecord& c, const Statement& p, Checks& checks) {
    c.sample_var = p.value(eSava);
    c.basic = definition(p, eBasa);
    c.test = definition(p, eTesa);
    c.anonymous = definition(p, eAnsa);
    // Without a sample variable its identifier shows as blanks.
    const std::string sample_id = identifier(c.sample_var);
    // Without a sample variable a missing BASA is no error and a warning is enough; with one, BASA
    // is required. The test and anonymous definitions are listed in both cases.
    if (c.sample_var == 0) {
        warn(msg::kZovNoSampleVariable);
    } else if (!c.basic.given()) {
        checks.error_line(msg::kZovNoBasicSample);
    } else if (!c.basic.single()) {
        show(msg::kZovBasicRange, {c.basic.low, std::string_view(sample_id), c.basic.high});
    } else {
        show(msg::kZovBasicCode, {c.basic.low, std::string_view(sample_id)});
    }
    print_sample(c.test, sample_id, msg::kZovNoTestSample, msg::kZovTestRange, msg::kZovTestCode);
    print_sample(c.anonymous, sample_id, msg::kZovNoAnonymousSample, msg::kZovAnonymousRange,
                 msg::kZovAnonymousCode);
}

void read_groups(DsctlRecord& c, const Statement& p, Checks& checks) {
    c.group_var = p.value(eGrva);
    if (c.group_var == 0) {
        checks.error_line(msg::kZovNoGroupVariable);
        return;
    }
    // Only given definitions are stored, without gaps: GR01, GR03 and GR07 become groups 1, 2 and
    // 3 but keep their keyword names as labels.
    c.ng = 0;
    for (int32_t nn = 1; nn <= kMaxGroups; ++nn) {
        const Definition d = definition(p, eGr01 + nn - 1);
        if (!d.given()) continue;
        c.groups[size_t(c.ng)] = d;
        c.labels[size_t(c.ng)] = std::string("GR") + char('0' + nn / 10) + char('0' + nn % 10);
        ++c.ng;
    }
    if (c.ng <= 1) {
        checks.error_line(msg::kZovTooFewGroups);
        return;
    }
    const std::string group_id = identifier(c.group_var);
    show(msg::kZovGroups);
    for (int32_t k = 1; k <= c.ng; ++k) {
        const Definition& d = c.groups[size_t(k - 1)];
        const std::string_view label = c.labels[size_t(k - 1)];
        if (d.single())
            show(msg::kZovGroupCode, {k, label, std::string_view(group_id), d.low});
        else
            show(msg::kZovGroupRange, {k, label, d.low, std::string_view(group_id), d.high});
    }
    // Every range is tested before the pairs are compared, because DSDISJ relies on upper bounds
    // lying above lower ones. The numbers reported are those after closing the gaps, as in the
    // list above.
    bool empty_range = false;
    for (int32_t k = 1; k <= c.ng; ++k) {
        const Definition& d = c.groups[size_t(k - 1)];
        if (!DSRNGV(d.low, d.high)) {
            checks.error_line(msg::kZovEmptyRange, {k});
            empty_range = true;
        }
    }
    if (empty_range) return;
    for (int32_t k = 1; k <= c.ng; ++k)
        for (int32_t m = k + 1; m <= c.ng; ++m) {
            const Definition& a = c.groups[size_t(k - 1)];
            const Definition& b = c.groups[size_t(m - 1)];
            if (!DSDISJ(a.low, a.high, b.low, b.high)) checks.error_line(msg::kZovOverlap, {k, m});
        }
}

// The read list; false when VARS is empty (reported).
bool build_read_list(DsctlRecord& c, const Statement& p, Checks& checks) {
    // Sets the order of the read list: weight, identifier and sample variable when given, then the
    // group variable, then VARS. Weight 5, no identifier, sample 7, group 9 and VARS 11, 12 give
    // 5, 7, 9, 11, 12, with the analysis variables starting at position 4.
    c.vlst.clear();
    for (const int32_t v : {c.weight_var, c.id_var, c.sample_var})
        if (v != 0) c.vlst.push_back(int16_t(v));
    c.vlst.push_back(int16_t(c.group_var));
    const std::vector<int32_t> vars = p.leading(eVars, kMaxAnalysis);
    c.nvar = int32_t(vars.size());
    // False makes DSPARM leave at once, while the errors of the other checks are collected.
    if (c.nvar == 0) {
        checks.error_line(msg::kZovNoVariables);
        return false;
    }
    for (const int32_t v : vars) c.vlst.push_back(int16_t(v));
    // Fixed before transfers are added, so ntot marks where the variables read only for transfer
    // begin.
    c.ntot = int32_t(c.vlst.size());
    show(msg::kZovVariables);
    print_list(std::span<const int16_t>(c.vlst).subspan(size_t(c.first_analysis() - 1)));
    // A STEP above the number of variables is cut to it; without STEP, the kMaxAnalysis set in
    // DSPARM comes down to nvar here.
    c.step_limit = std::min(c.step_limit, c.nvar);
    // Covers the whole list, so the group variable, for one, may not also stand in VARS. One
    // report is enough, and returning true lets the transfer list still be checked.
    for (int32_t i = 0; i < c.ntot; ++i)
        for (int32_t j = i + 1; j < c.ntot; ++j)
            if (c.vlst[size_t(i)] == c.vlst[size_t(j)]) {
                checks.error_line(msg::kZovTwice);
                return true;
            }
    return true;
}

void read_transfers(DsctlRecord& c, const Statement& p, Checks& checks) {
    const std::vector<int32_t> tran = p.leading(eTran, kMaxTransferred);
    c.ntran = int32_t(tran.size());
    c.tlst.clear();
    c.nextra = 0;
    if (tran.empty()) {
        // Not an error: the output then carries just the fields ZOVURUZ adds.
        warn(msg::kZovNoTransfer);
        return;
    }
    show(msg::kZovTransfer);
    PRTVLL(tran, 1, c.ntran);
    // Both conditions are looked for over the whole list and reported once each; either one leaves
    // tlst empty.
    bool not_positive = false, twice = false;
    for (size_t i = 0; i < tran.size(); ++i) {
        not_positive = not_positive || tran[i] <= 0;
        for (size_t j = i + 1; j < tran.size(); ++j) twice = twice || tran[i] == tran[j];
    }
    if (not_positive) checks.error_line(msg::kZovTransferNotPositive);
    if (twice) checks.error_line(msg::kZovTransferTwice);
    if (not_positive || twice) return;
    for (const int32_t v : tran) {
        // Only the first ntot entries are searched; the extras need no search, since repeated
        // numbers were refused above. The end is taken anew each time because push_back can move
        // the vector.
        const auto end = c.vlst.begin() + c.ntot;
        const auto at = std::find(c.vlst.begin(), end, int16_t(v));
        if (at != end) {
            // Positions count from 1. With vlst 5, 7, 9, 11, 12 and TRAN 9, 20, 12, 30, tlst
            // becomes 3, 6, 5, 7, and 20 and 30 are appended to vlst.
            c.tlst.push_back(int32_t(at - c.vlst.begin()) + 1);
            continue;
        }
        c.vlst.push_back(int16_t(v));
        ++c.nextra;
        c.tlst.push_back(c.ntot + c.nextra);
    }
}

}  // namespace

// True when no value fits both definitions. A range includes its lower bound but not its upper
// one, so 1-5 and 5-9 are disjoint, as are the code 5 and 1-5, while the code 1 and 1-5 are not.
bool DSDISJ(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
    const bool single1 = hi1 == kNotGiven, single2 = hi2 == kNotGiven;
    // Single codes are sorted out first, because kNotGiven must not enter the comparisons as an
    // upper bound.
    if (single1 && single2) return lo1 != lo2;
    if (single1) return lo1 < lo2 || lo1 >= hi2;
    if (single2) return lo2 < lo1 || lo2 >= hi1;
    return lo1 >= hi2 || lo2 >= hi1;
}

// Equal bounds fail: with the upper bound excluded, 3-3 would hold no value. A single code passes.
bool DSRNGV(int32_t lo, int32_t hi) { return hi == kNotGiven || hi > lo; }

// The order matters: WRIT decides which output options are read, and the weight, identifier,
// sample and group variables must be in the record before build_read_list lines them up.
int32_t DSPARM(ZovuruzRun& s) {
    DsctlRecord& c = s.ctl;
    show(msg::kZovParameters);
    std::array<int32_t, kEntries> slots{};
    std::vector<int32_t> values(kValueWords);
    std::array<char, kStringChars> strings{};
    const int32_t result = program::read_parameters(kTable.words(), slots, values, strings);
    if (result == 1) return 1;
    if (result == 2) return fail(msg::kZovNoParameters);
    const Statement p(slots, values);

    c.write = p.value(eWrit) != 0;
    c.input_suffix = program::suffix_parameter(strings, p.value(eInfi), 0, "IN  ");
    if (c.write) c.output_suffix = program::suffix_parameter(strings, p.value(eOutf), 4, "OUT ");
    c.case_limit = p.value(eMaxc);
    c.bad_data = p.value(eBadd);
    c.md_code = p.value(eMdva);
    // Zero, the default, and negative values both select kDefaultMemo.
    c.memo = p.value(eMemo) > 0 ? p.value(eMemo) : kDefaultMemo;
    show(msg::kZovOptions);
    // CDIC wins when DICT is given too; the value is 0 when neither is.
    c.dict_listing = p.value(ePrin, pCdic) != 0 ? 2 : p.value(ePrin, pDict) != 0 ? 1 : 0;
    if (c.write)
        c.out_dict_listing = p.value(ePrin, pOutc) != 0 ? 2 : p.value(ePrin, pOutd) != 0 ? 1 : 0;
    OPTRNU(kResultsUnit, c.dict_listing, c.input_suffix, c.case_limit, 0, c.out_dict_listing);
    OPTBDU(kResultsUnit, c.bad_data);
    OPTMDU(kResultsUnit, c.md_code, TextView(std::string_view("3124")));
    c.md_sample = p.value(eMdha, mSamp) != 0;
    c.md_group = p.value(eMdha, mGrou) != 0;
    c.md_analysis = p.value(eMdha, mAnal) != 0;
    print_missing_flags(c);

    c.id_var = p.value(eIdva);
    if (c.id_var == 0)
        warn(msg::kZovNoIdentifier);
    else
        show(msg::kZovIdentifier, {std::string_view(identifier(c.id_var))});
    Checks checks;
    read_samples(c, p, checks);
    read_groups(c, p, checks);
    // A negative number counts as no weight, and 0 keeps the weight out of the read list.
    c.weight_var = std::max(p.value(eWeig), 0);
    if (c.weight_var > 0) show(msg::kZovWeight, {c.weight_var});
    c.print_data = p.value(ePrin, pData) != 0;
    c.print_groups = p.value(ePrin, pGrou) != 0;
    if (c.print_data) show(msg::kZovPrintData);
    if (c.print_groups) show(msg::kZovPrintGroups);
    c.step_limit = p.value(eStep);
    if (c.step_limit <= 0) {
        warn(msg::kZovNoStepLimit);
        c.step_limit = kMaxAnalysis;
    } else {
        show(msg::kZovStepLimit, {c.step_limit});
    }
    if (!build_read_list(c, p, checks)) return 1;
    if (c.write) read_transfers(c, p, checks);
    return checks.error ? 1 : 0;
}

}  // namespace korva::zovuruz
