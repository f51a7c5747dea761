// RANK's data pass: the limits, the dataset opened for integer values (converted on the read
// threads where they read the case), every case turned into a weighted rank vector on the case
// work file (choice codes register the alternatives in order of first appearance), the
// alternatives named, and the analyses called over the ranked cases.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/case_runs.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/step_failure.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/rank/rank_state.h"

namespace korva::rank {

namespace {

constexpr int32_t kAlphabetic = 1;
// Width of a name in the listing, the A8 of the name formats.
constexpr int32_t kNameLength = 8;
// Length of the field VARNAM fills; the name is cut to kNameLength afterwards.
constexpr int32_t kVariableNameLength = 24;

// Missing-data codes of one list variable.
struct Codes {
    // Matches one exact value.
    int32_t md1 = 0;
    // A bound, not a single value: from 0 up it covers v >= md2. Below 0 it covers v <= md2, which
    // only choice_ranks has to test, as the rank and weight checks already turn away values below
    // 1.
    int32_t md2 = 0;
};

// Cases read are those used, those rejected for their weight and, with choice codes, those without
// a valid choice.
struct PassCounts {
    int32_t read = 0;
    int32_t used = 0;
    int32_t weight_rejects = 0;
};

bool within_limits(const RankRun& s) {
    const int32_t listed = int32_t(s.variables.size());
    if (listed > kMaxListed) return false;
    // Without a weight the whole list is data, so it is held to the number of alternatives.
    if (!s.weighted() && listed > kMaxAlternatives) return false;
    if (s.data_kind == kChoiceCodes &&
        (s.alternatives_asked <= 0 || s.alternatives_asked > kMaxAlternatives))
        return false;
    // With rank data n is the data count and the upper bound holds of itself; with choice codes it
    // keeps a case from listing more choices than there are alternatives.
    return s.data_count > 0 && s.data_count <= s.n;
}

bool md1_applies(int32_t choice) { return choice == kMd1Only || choice == kBoth; }
bool md2_applies(int32_t choice) { return choice == kMd2Only || choice == kBoth; }

// A data error of one case in a level-1 error block; the first opens the data errors' section,
// named by the kind of that first error.
void data_error(RankRun& s, int32_t section, int32_t number, std::initializer_list<FormatValue> items) {
    // The flag is kept in the run, so the section is opened once for all the cases and later
    // errors go under it whatever their kind.
    if (!s.data_error_section) {
        s.data_error_section = true;
        program::open_section(section);
        HBEGIN(2);
        program::show(program::Printing::Direct, msg::kRnkDataErrors);
        HEND();
    }
    program::show_error(1, number, items);
}

// Shared by three cases: a code of zero or less, a code repeated within the case, and a new code
// with no free entry left.
void invalid_choice(RankRun& s, int32_t v, int32_t case_number) {
    data_error(s, msg::kRnkInvalidChoiceSection, msg::kRnkInvalidChoice, {v, case_number});
}

// The ranks of a case of choice codes; false when it has no valid choice.
bool choice_ranks(RankRun& s, std::span<const int32_t> values, const std::vector<Codes>& codes,
                  int32_t case_number, std::vector<float>& ranks) {
    const int32_t n = s.n;
    // One mark for each alternative, fresh for every case, to catch a code given twice; chosen
    // keeps the order of the choices, which gives the strict ranks.
    std::vector<bool> marked(size_t(n), false);
    std::vector<int32_t> chosen;
    for (size_t k = 0; k < values.size(); ++k) {
        const int32_t v = values[k];
        const Codes& c = codes[k];
        // Missing codes are dropped before the test for v <= 0, so a missing code of zero or below
        // is not reported as an error.
        if (md1_applies(s.missing) && v == c.md1) continue;
        if (md2_applies(s.missing) && (c.md2 >= 0 ? v >= c.md2 : v <= c.md2)) continue;
        // Zero must not reach the search below: a free entry has code 0 and would match it.
        if (v <= 0) {
            invalid_choice(s, v, case_number);
            continue;
        }
        // The table lasts over the cases, so a code registered by one case is found by the later
        // ones.
        const auto known = std::find_if(s.alternatives.begin(), s.alternatives.end(),
                                        [v](const Alternative& a) { return a.code == v; });
        int32_t a = int32_t(known - s.alternatives.begin());
        if (known == s.alternatives.end()) {
            const auto free = std::find_if(s.alternatives.begin(), s.alternatives.end(),
                                           [](const Alternative& x) { return x.code == 0; });
            // The table is full: this is a further distinct code beyond the n asked for. It gets
            // two messages and the case goes on without it.
            if (free == s.alternatives.end()) {
                data_error(s, msg::kRnkTooManyCodesSection, msg::kRnkTooManyCodes,
                           {v, case_number});
                invalid_choice(s, v, case_number);
                continue;
            }
            // The entry stays taken for the rest of the run. It cannot be marked yet in this case,
            // so only known codes need the test for repeats.
            free->code = v;
            a = int32_t(free - s.alternatives.begin());
        } else if (marked[size_t(a)]) {
            invalid_choice(s, v, case_number);
            continue;
        }
        marked[size_t(a)] = true;
        chosen.push_back(a);
    }
    const int32_t h = int32_t(chosen.size());
    // The case then adds nothing to the weight or to the cases used.
    if (h == 0) {
        data_error(s, msg::kRnkNoChoiceSection, msg::kRnkNoValidChoice, {case_number});
        return false;
    }
    // Integer division, as the ranks of a choice list are whole places.
    std::fill(ranks.begin(), ranks.end(), float((n + h + 1) / 2));
    // The h choices share places 1..h and the others the places after them. With n = 5 and h = 2
    // the others get (5+2+1)/2 = 4, the middle of 3, 4 and 5. The chosen get 1 and 2 when strict,
    // and both (2+1)/2 = 1 when weak.
    for (int32_t j = 1; j <= h; ++j)
        ranks[size_t(chosen[size_t(j - 1)])] = float(s.preference == kStrict ? j : (h + 1) / 2);
    return true;
}

// Takes each value as the rank of the alternative in the same place of the list. There are n
// values, so the reused ranks vector is overwritten in full.
void rank_values(const RankRun& s, std::span<const int32_t> values,
                 const std::vector<Codes>& codes, std::vector<float>& ranks) {
    for (size_t i = 0; i < values.size(); ++i) {
        const int32_t v = values[i];
        const Codes& c = codes[i];
        // A value outside 1..n or missing puts the alternative last: with n = 4, a 0, a 7 or a
        // missing code becomes rank 4.
        const bool out = v < 1 || v > s.n || (md1_applies(s.missing) && v == c.md1) ||
                         (md2_applies(s.missing) && c.md2 >= 0 && v >= c.md2);
        ranks[i] = float(out ? s.n : v);
    }
}

// The weight of a case, or 0 when it is rejected (whatever MDVA says).
float case_weight(const RankRun& s, int32_t w, const Codes& c) {
    if (!s.weighted()) return 1.0f;
    // Zero can stand for a rejection because an accepted weight is at least 1.
    if (w <= 0 || w == c.md1 || (c.md2 >= 0 && w >= c.md2)) return 0.0f;
    return float(w);
}

// Reads the cases into s.cases; false on a read error.
bool read_cases(RankRun& s, Workspace& W, PassCounts& counts) {
    // Prepares the missing codes and field offsets once, then lets take_cases hand each case to
    // take_case, which weighs it, ranks it and adds it to the work file.
    const int32_t listed = int32_t(s.variables.size());
    std::vector<Codes> codes(static_cast<size_t>(listed));
    std::vector<int32_t> locations(static_cast<size_t>(listed));
    for (int32_t p = 1; p <= listed; ++p) {
        codes[size_t(p - 1)] = Codes{VARMD1(s.dataset, W, p), VARMD2(s.dataset, W, p)};
        // WRKLOC counts from 1; the offsets used below count from 0.
        locations[size_t(p - 1)] = WRKLOC(s.dataset, W, p) - 1;
    }
    // Leaves out the weight's codes, so that entry k belongs to data value k.
    const std::vector<Codes> data_codes(codes.begin() + (s.first_data() - 1), codes.end());
    // The read threads convert the whole numbers of each case of a whole line.
    const bool worked = open_worked_cases(
        s.dataset, 4 * listed,
        [locations](const char* working, std::string_view, char* result) {
            // Packs the values in list order, four bytes each, so value p of a converted case lies
            // at 4 * p. Copying bytes works wherever the field starts in the record.
            for (size_t p = 0; p < locations.size(); ++p)
                std::memcpy(result + 4 * p, working + locations[p], 4);
            return true;
        },
        W);
    // At least one character long, so there is a buffer to hand over even when the record length
    // is 0.
    std::vector<char> record(size_t(std::max(s.record_length, 1)), ' ');
    std::vector<int32_t> values(size_t(listed), 0);
    std::vector<float> ranks(size_t(s.n), 0.0f);
    bool written = true;
    // Returns true to go on to the next case, also for a rejected one, and false only when the
    // work file could not be written.
    auto take_case = [&](const char* working) {
        ++counts.read;
        // A case that arrives in record itself has not been through the conversion above and is
        // read at its original offsets; any other pointer is a converted case, provided that
        // conversion was set up.
        const bool made = worked && working != record.data();
        for (int32_t p = 0; p < listed; ++p)
            values[size_t(p)] = load_i32(working + (made ? 4 * p : locations[size_t(p)]));
        // Without a weight variable values[0] is a data value, but case_weight then returns 1
        // without looking at it.
        const float w = case_weight(s, values[0], codes[0]);
        if (w == 0) {
            ++counts.weight_rejects;
            return true;
        }
        const std::span<const int32_t> data =
            std::span<const int32_t>(values).subspan(size_t(s.first_data() - 1));
        if (s.data_kind == kRankData) {
            rank_values(s, data, data_codes, ranks);
        } else if (!choice_ranks(s, data, data_codes, counts.read, ranks)) {
            return true;
        }
        // Added only once the case has its ranks, so the total covers just the cases that go to
        // the work file.
        s.total_weight += w;
        // Kept outside the lambda so that a failed write can be told from an ordinary end after
        // the loop.
        written = s.cases.add(w, ranks);
        ++counts.used;
        return written;
    };
    const CasesEnd end = take_cases(s.dataset, TextRef(record.data(), int(record.size())),
                                    s.case_limit, CaseRecord::Fields, W, take_case);
    // A failed write also stops the reading, so it is dealt with before the reason for the end is
    // looked at. The work file has to be finished before the analyses use it.
    if (!written || !s.cases.finish()) end_step();
    if (end == CasesEnd::Failed) return false;
    program::show(program::Printing::Direct,
                  end == CasesEnd::EndOfData ? msg::kRnkEndOfData : msg::kRnkCaseLimit,
                  {counts.read});
    return true;
}

// Runs after the cases are read because choice codes are known only then. Rank data takes the
// variables' names, choice codes take the code labels of the first data variable.
void name_alternatives(RankRun& s, Workspace& W) {
    for (int32_t a = 0; a < s.n; ++a) {
        Alternative& alt = s.alternatives[size_t(a)];
        if (s.data_kind == kRankData) {
            FixedText<kVariableNameLength> name;
            VARNAM(s.dataset, W, s.first_data() + a, name.ref());
            alt.name = std::string(name.str()).substr(0, kNameLength);
        } else {
            // Code labels are looked up by 16-bit codes; a code beyond them has no label.
            const bool labelled = alt.code >= INT16_MIN && alt.code <= INT16_MAX;
            alt.name = labelled ? std::string(CODLAB(s.dataset, W, s.first_data(),
                                                     int16_t(alt.code)).str())
                                : std::string();
        }
        // Cuts or pads each name to 8 characters, so that names line up under the codes; an
        // alternative without a label gets blanks.
        alt.name.resize(size_t(kNameLength), ' ');
    }
}

}  // namespace

// One call may give several records, as the format starts a new line whenever its items run over;
// they are written in order to the results.
void put(std::string_view format, std::span<const FormatValue> values) {
    std::vector<std::string> records;
    format_write(format, values, records);
    for (const std::string& r : records) write_unit_record(kResultsUnit, r);
}

// The tag and its parent come from TAGNEW and are needed by SECOUT, so the order of the two calls
// matters.
void open_subsection(std::string_view name) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(4, tag, parent);
    SECOUT(tag, 4, parent, name, 0, 0);
}

// Runs the whole pass: limits, input, cases, names, then the analyses. The number of alternatives
// is set first, because the limits, the table and the work file are all based on it.
void RNKDAT(RankRun& s, Workspace& W) {
    // Choice codes take the number from NALT, since the codes themselves are not known yet; with
    // rank data each data variable is an alternative.
    s.n = s.data_kind == kChoiceCodes ? s.alternatives_asked : s.data_count;
    if (!within_limits(s)) program::fail_step(program::Printing::Direct, msg::kRnkLimits);
    // The entries start empty, and choice_ranks relies on code 0 to find the free ones.
    s.alternatives.assign(size_t(s.n), Alternative{});
    s.cases.n = s.n;
    s.cases.open(kCaseUnit);
    const int32_t listed = int32_t(s.variables.size());
    const int32_t dataset =
        program::open_input(s.suffix, s.dictionary_print, msg::kRnkDictionarySection, s.variables,
                            listed, 'I', s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) end_step();
    s.dataset = dataset;
    s.dataset_open = true;
    // A case limit of 0 stops here, after the input has been opened but before a case is read.
    if (s.case_limit == 0) {
        program::show(program::Printing::Direct, msg::kRnkParametersOnly);
        return;
    }
    // Covers the weight as well as the data, since the values are all read as whole numbers.
    for (int32_t p = 1; p <= listed; ++p)
        if (VARTYP(dataset, W, p) == kAlphabetic)
            program::fail_step(program::Printing::Direct, msg::kRnkAlphabetic);
    for (int32_t k = 0; k < 4; ++k) write_unit_record(kResultsUnit, std::string_view(" "));
    // With rank data the variable number serves as the code, so no entry has to be registered
    // while reading.
    if (s.data_kind == kRankData)
        for (int32_t a = 0; a < s.n; ++a)
            s.alternatives[size_t(a)].code = s.variables[size_t(s.first_data() - 1 + a)];
    PassCounts counts;
    if (!read_cases(s, W, counts)) end_step();
    if (const int32_t bad = DSNBAD(dataset, W); bad > 0)
        program::show(program::Printing::Direct, msg::kRnkBadValues, {bad});
    if (counts.weight_rejects > 0)
        program::show(program::Printing::Direct, msg::kRnkWeightRejects, {counts.weight_rejects});
    // The count is taken before the dataset is closed.
    const int32_t read = DSNRD(dataset, W);
    CLSDS(dataset, 0, W);
    if (read != 0) program::show(program::Printing::Direct, msg::kRnkCasesRead, {read});
    program::show(program::Printing::Direct, msg::kRnkCasesUsed, {counts.used});
    name_alternatives(s, W);
    // Accepted weights are at least 1, so a total of 0 means that no case was used and there is
    // nothing to analyse.
    if (s.total_weight <= 0) program::fail_step(program::Printing::Direct, msg::kRnkNoWeight);
    // The two results are kept in separate statements so that a failed ordering does not skip the
    // classification; the step ends only after both have had their turn. With no ordering asked
    // for, this one counts as done.
    const bool ordered = s.methods <= 0 || RNKORD(s);
    const bool classified = !s.classify || RNKCLS(s);
    if (!ordered || !classified) end_step();
}

}  // namespace korva::rank
