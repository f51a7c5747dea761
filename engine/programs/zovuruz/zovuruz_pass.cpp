// ZOVURUZ's data pass (DSDATA): the open of the input dataset, the case loop that drops
// unusable cases and puts the others into the basic, test and anonymous samples, the grouping
// of the samples into the order the analyses read, and the output records of the cases; with
// the missing-value test DSMISS and the membership test DSNOTM.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {

namespace {

constexpr std::string_view kNoIdentifier = "DISC";
constexpr float kEqualCode = 1e-5f;     // a value this close to MD1 is missing
constexpr float kEqualGroup = 1e-7f;    // a value this close to a single code belongs to it

// One case of the read list in working form.
class CaseValues {
public:
    CaseValues(int32_t dataset, int32_t entries, Workspace& W) : dataset_(dataset), W_(W) {
        int32_t length = 1;
        for (int32_t k = 1; k <= entries; ++k) {
            location_.push_back(WRKLOC(dataset, W, k));
            width_.push_back(WRKWID(dataset, W, k));
            length = std::max(length, location_.back() + width_.back() - 1);
        }
        record_.assign(size_t(length), ' ');
    }
    // 0 a case, 1 end of data, above 1 a failure.
    int32_t read() {
        int32_t status = 0;
        RDCASE(dataset_, TextRef(record_.data(), int32_t(record_.size())), status, W_);
        return status;
    }
    // The 4-byte word of position k (from 1): a real, or the first 4 characters of a text.
    float word(int32_t k) const {
        char bytes[4] = {' ', ' ', ' ', ' '};
        std::memcpy(bytes, field(k), size_t(std::min(width_[size_t(k - 1)], 4)));
        return load_f32(bytes);
    }
    // The first count characters of the text at position k, blank-padded to 4.
    std::string text(int32_t k, int32_t count) const {
        std::string t(field(k), size_t(std::min({count, width_[size_t(k - 1)], 4})));
        t.resize(4, ' ');
        return t;
    }

private:
    const char* field(int32_t k) const { return record_.data() + location_[size_t(k - 1)] - 1; }

    int32_t dataset_;
    Workspace& W_;
    std::vector<int32_t> location_, width_;
    std::vector<char> record_;
};

// An accepted case before grouping.
struct StagedCase {
    int32_t seq = 0;
    float w = 1;
    std::string id;
    float group = 0;
    int32_t sample = kBasic;
};

struct Pass {
    std::vector<StagedCase> staged;
    std::vector<float> x;  // NVAR values per staged case
    int32_t read = 0;
    int32_t bad_weights = 0;
    double total_weight = 0;
    bool id_alphabetic = false;
    int32_t id_width = 4;
};

bool inside(const Definition& d, float v) { return DSNOTM(v, d.low, d.high, d.single()) == 0; }

bool missing_at(const ZovuruzRun& s, int32_t k, float v) {
    return DSMISS(s.ctl.md_code, v, s.md1[size_t(k - 1)], s.md2[size_t(k - 1)]) == 1;
}

std::string numeric_identifier(float value) {
    std::vector<std::string> records;
    const double whole = std::trunc(double(value));
    const FormatValue v[] = {whole >= -2e9 && whole <= 2e9 ? int32_t(whole) : int32_t(99999)};
    format_write("(I4)", v, records);
    return records.empty() ? std::string("****") : records[0];
}

// The sample of a case by its sample value: test before anonymous, then basic; 0 dropped.
int32_t sample_of(const DsctlRecord& c, float value) {
    if (c.sample_var == 0) return kBasic;
    if (c.test.given() && inside(c.test, value)) return kTest;
    if (c.anonymous.given() && inside(c.anonymous, value)) return kAnonymous;
    return inside(c.basic, value) ? kBasic : 0;
}

// Takes the case in values into the pass when it is usable.
void accept_case(ZovuruzRun& s, const CaseValues& values, Pass& p, Workspace& W) {
    const DsctlRecord& c = s.ctl;
    float w = 1;
    if (c.weight_var != 0) {
        w = values.word(c.weight_position());
        if (!(w > 0) || missing_at(s, c.weight_position(), w)) {
            ++p.bad_weights;
            return;
        }
    }
    StagedCase k;
    k.w = w;
    if (c.id_var == 0)
        k.id = kNoIdentifier;
    else if (p.id_alphabetic)
        k.id = values.text(c.id_position(), p.id_width);
    else
        k.id = numeric_identifier(values.word(c.id_position()));
    float sample_value = 0;
    if (c.sample_var != 0) {
        sample_value = values.word(c.sample_position());
        if (c.md_sample && missing_at(s, c.sample_position(), sample_value)) return;
    }
    k.group = values.word(c.group_position());
    if (c.md_group && missing_at(s, c.group_position(), k.group)) return;
    const size_t at = p.x.size();
    for (int32_t j = 0; j < c.nvar; ++j) {
        const int32_t pos = c.first_analysis() + j;
        const float v = values.word(pos);
        if (c.md_analysis && missing_at(s, pos, v)) {
            p.x.resize(at);
            return;
        }
        p.x.push_back(v);
    }
    k.sample = sample_of(c, sample_value);
    if (k.sample == 0) {
        p.x.resize(at);
        return;
    }
    k.seq = int32_t(p.staged.size()) + 1;
    if (c.write) {
        const float code = c.output_missing();
        for (const int32_t pos : c.tlst) {
            s.out_records.push_back(values.word(pos));
            s.copied.push_back(copied_value(s.dataset, pos, W));
        }
        s.out_records.insert(s.out_records.end(), {code, code, float(k.sample), code, code});
    }
    (k.sample == kBasic ? s.nb : k.sample == kTest ? s.nt : s.na) += 1;
    p.total_weight += w;
    p.staged.push_back(std::move(k));
}

// The group (from 1) whose definition holds the value, 0 none.
int32_t group_of(const DsctlRecord& c, float value) {
    for (int32_t g = 1; g <= c.ng; ++g)
        if (inside(c.groups[size_t(g - 1)], value)) return g;
    return 0;
}

// Copies the grouped cases of a sample into the analysis order, group by group in reading
// order, and sets their original group.
void group_sample(ZovuruzRun& s, const Pass& p, int32_t sample,
                  std::array<int32_t, kMaxGroups>& counts) {
    const DsctlRecord& c = s.ctl;
    std::vector<std::vector<int32_t>> members(static_cast<size_t>(c.ng));
    for (size_t i = 0; i < p.staged.size(); ++i) {
        if (p.staged[i].sample != sample) continue;
        if (const int32_t g = group_of(c, p.staged[i].group); g > 0)
            members[size_t(g - 1)].push_back(int32_t(i));
    }
    for (int32_t g = 1; g <= c.ng; ++g) {
        for (const int32_t i : members[size_t(g - 1)]) {
            const StagedCase& k = p.staged[size_t(i)];
            s.cases.add(k.seq, k.id, {p.x.data() + size_t(i) * size_t(c.nvar), size_t(c.nvar)},
                        k.w);
            s.set_output(s.cases.count() - 1, 0, float(g));
        }
        counts[size_t(g - 1)] = int32_t(members[size_t(g - 1)].size());
    }
}

void group_cases(ZovuruzRun& s, const Pass& p) {
    s.cases.start(s.ctl.nvar);
    s.basic_counts.fill(0);
    s.test_counts.fill(0);
    group_sample(s, p, kBasic, s.basic_counts);
    group_sample(s, p, kTest, s.test_counts);
    for (size_t i = 0; i < p.staged.size(); ++i) {
        const StagedCase& k = p.staged[i];
        if (k.sample != kAnonymous) continue;
        s.cases.add(k.seq, k.id, {p.x.data() + i * size_t(s.ctl.nvar), size_t(s.ctl.nvar)}, k.w);
    }
}

// Opens the dataset and checks the variable types; result 1 when it cannot be used.
int32_t open_input(ZovuruzRun& s, Pass& p, Workspace& W) {
    DsctlRecord& c = s.ctl;
    const int32_t entries = c.ntot + c.nextra;
    int32_t reclen = 0;
    const int32_t dataset =
        program::open_real_input(c.input_suffix, c.dict_listing, msg::kZovDictionarySection,
                                 c.vlst, entries, c.bad_data, c.filter, reclen, W);
    if (dataset < 0) return 1;
    s.dataset = dataset;
    s.dataset_open = true;
    for (int32_t k = 1; k <= entries; ++k) {
        if (VARTYP(dataset, W, k) != 1) continue;
        if (k != c.id_position() && k <= c.ntot) return fail(msg::kZovAlphabetic);
    }
    if (c.id_var != 0) {
        p.id_alphabetic = VARTYP(dataset, W, c.id_position()) == 1;
        p.id_width = std::min(VARWID(dataset, W, c.id_position()), 4);
    }
    s.md1.resize(size_t(entries));
    s.md2.resize(size_t(entries));
    for (int32_t k = 1; k <= entries; ++k) {
        s.md1[size_t(k - 1)] = std::bit_cast<float>(VARMD1(dataset, W, k));
        s.md2[size_t(k - 1)] = std::bit_cast<float>(VARMD2(dataset, W, k));
    }
    return 0;
}

}  // namespace

int32_t DSMISS(int32_t code, float value, float md1, float md2) {
    const bool e1 = std::fabs(value - md1) < kEqualCode;
    const bool e2 = md2 < 0 ? value <= md2 : value >= md2;
    switch (code) {
        case kMd2Only: return e2 ? 1 : 0;
        case kBothCodes: return e1 || e2 ? 1 : 0;
        case kNoCodes: return 0;
        default: return e1 ? 1 : 0;
    }
}

int32_t DSNOTM(float value, int32_t low, int32_t high, bool single) {
    if (single) return std::fabs(value - float(low)) < kEqualGroup ? 0 : 1;
    return value < float(low) || value >= float(high) ? 1 : 0;
}

int32_t DSDATA(ZovuruzRun& s, Workspace& W) {
    DsctlRecord& c = s.ctl;
    Pass p;
    if (open_input(s, p, W) != 0) return 1;
    if (c.case_limit == 0) {
        show(msg::kZovNoCases);
        return 0;
    }
    if (c.write && start_output(s, W) != 0) return 1;
    print_layout("(1X///)");
    s.nb = s.nt = s.na = 0;
    CaseValues values(s.dataset, c.ntot + c.nextra, W);
    bool limit_reached = false;
    for (;;) {
        const int32_t status = values.read();
        if (status == 1) break;
        if (status > 1) return 1;
        ++p.read;
        accept_case(s, values, p, W);
        if (c.case_limit > 0 && p.read >= c.case_limit) {
            limit_reached = true;
            break;
        }
    }
    show(limit_reached ? msg::kZovCaseLimit : msg::kZovEndOfData, {p.read});
    if (const int32_t bad = DSNBAD(s.dataset, W); bad > 0) show(msg::kZovBadFilter, {bad});
    if (p.bad_weights > 0) show(msg::kZovBadWeights, {p.bad_weights});
    show(msg::kZovAccepted, {int32_t(p.staged.size())});
    if (!(p.total_weight > 0)) return fail(msg::kZovNoWeight);

    group_cases(s, p);
    show(msg::kZovSamples, {s.nb, s.nt, s.na});
    s.nb = s.nt = 0;
    for (int32_t g = 0; g < c.ng; ++g) {
        s.nb += s.basic_counts[size_t(g)];
        s.nt += s.test_counts[size_t(g)];
    }
    const int32_t bad = CLSDS(s.dataset, c.write ? 0 : 1, W);
    if (!c.write) s.dataset_open = false;
    if (bad > 0) show(msg::kZovBadDataCases, {bad});
    show(msg::kZovGrouped, {s.nb, s.nt, s.na});
    s.var_labels.clear();
    for (int32_t j = 0; j < c.nvar; ++j) {
        std::vector<std::string> records;
        const FormatValue v[] = {int32_t(c.vlst[size_t(c.first_analysis() - 1 + j)])};
        format_write("(I4)", v, records);
        s.var_labels.push_back(records.empty() ? std::string("****") : records[0]);
    }
    return 0;
}

Block ZovuruzRun::basic_block(int32_t g) const {
    int32_t first = 0;
    for (int32_t h = 1; h < g; ++h) first += basic_counts[size_t(h - 1)];
    return {first, basic_counts[size_t(g - 1)]};
}

Block ZovuruzRun::test_block(int32_t g) const {
    int32_t first = nb;
    for (int32_t h = 1; h < g; ++h) first += test_counts[size_t(h - 1)];
    return {first, test_counts[size_t(g - 1)]};
}

}  // namespace korva::zovuruz
