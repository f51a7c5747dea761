// SRCOUT: the output dataset of a grown tree, one case per used case in input order: the
// identifier, the final group the splits lead the case to, and per result set the observed
// value with its calculated value, its residual or both; the weight last. The dictionary is
// written record by record from T-record images; the values come from the case vectors the
// data pass kept on unit 10.
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/dd_files.h"
#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_fields.h"
#include "engine/core/unit_table.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/vizodu/vizodu_blocks.h"
#include "engine/programs/vizodu/vizodu_work_files.h"

namespace korva::vizodu {

namespace {

constexpr std::string_view kPrefixCodeTooWide = "0***E* SRC102 --- ";
constexpr int32_t kTextRecords = 0;  // DDOPEN kind of the output files
constexpr int32_t kOutput = 0;
constexpr int32_t kLookUpOnly = -1;
constexpr int32_t kAlphabetic = 1, kRealType = 3;
constexpr int32_t kCodeColumns = 7;
constexpr float kLargestCode = 1.2e9f;  // larger codes are the absent markers
constexpr int32_t kGroupWidth = 3;
constexpr int32_t kValueWidth = 7;
constexpr int32_t kBinaryWidth = 7;  // the digits field of a binary value
// An alphabetic identifier comes from one 4-byte word of the case vector, so no more than 4
// characters are there to write.
constexpr int32_t kAlphabeticIdWidth = 4;
constexpr size_t kNameWidth24 = 24;

// One output variable: the fields of its T record.
struct OutputVariable {
    FixedText<kNameWidth24> name;
    int32_t type = 0, width = 0, decimals = 0;
    FixedText<kCodeColumns> md1, md2;
    FixedText<4> reference;
    FixedText<3> study;
    int32_t location = 0;
};

std::string blanks(size_t n) { return std::string(n, ' '); }

// SRCMDT: a code at or below 1.2e9, times 10^decimals, as a 7-digit zero-filled integer; a
// larger one (the absent marker) leaves the text blank. False when a code needs more digits.
bool SRCMDT(float md1, float md2, OutputVariable& v, int32_t decimals) {
    // The codes are scaled because the text has no decimal point: 99 with 2 decimals becomes 9900,
    // written 0009900.
    const float scale = float(std::pow(10.0, double(decimals)));
    for (auto [code, text] : {std::pair{md1, &v.md1}, std::pair{md2, &v.md2}}) {
        // Blanked before the test, so an absent code leaves blanks and not an earlier text.
        text->ref().fill(' ');
        if (!(code <= kLargestCode)) continue;
        FixedText<8> field;
        int32_t status = 0;
        I2FLD(RDRFLD(code * scale), field.ref(), 2, kCodeColumns, status);
        if (status != 0) return false;
        text->ref().assign(field.view().sub(2, kCodeColumns));
    }
    return true;
}

// build_variables fixes the fields, their columns and the record length; write_dictionary and
// write_data both rely on them. The order of vars_ is the order in which write_data fills the
// line, so the two must change together.
class OutputDataset {
public:
    OutputDataset(Run& s, Workspace& W) : s_(s), W_(W) {}

    int32_t run() {
        // Both names and all missing-data codes are checked before either output file is opened,
        // so a refused run writes no output.
        if (!names_defined()) return 1;
        if (!build_variables()) return code_too_wide();
        write_dictionary();
        return write_data();
    }

private:
    // Looks up both names without allocating anything; unit 0 means the name is not defined, and
    // the first such name ends the check with its message.
    bool names_defined() {
        for (const std::string_view prefix : {"DICT", "DATA"}) {
            const DdName name = program::dataset_ddname(prefix, s_.output_suffix.view());
            int32_t unit = 0, reclen = 0;
            FileName file;
            ALLUN(name, unit, file, reclen, kLookUpOnly);
            if (unit == 0) {
                EBEGIN(2);
                print_message(msg::kNameNotDefined, {name.str()});
                EEND();
                return false;
            }
        }
        return true;
    }

    int32_t code_too_wide() {
        EBEGIN(2);
        print_prefixed(kPrefixCodeTooWide, msg::kVizMissingCodeTooWide);
        EEND();
        return 1;
    }

    std::string name_of(int32_t k) const { return s_.names[size_t(k - 1)]; }

    // The input variable's fields: name, card columns, MD codes; its type, width, decimals.
    bool input_variable(int32_t k, OutputVariable& v, bool codes) {
        v.name.ref().assign(TextView(name_of(k)));
        DictRecord card;
        GTCARD(s_.dataset, W_, k, card.ref());
        // The reference and study fields are taken from the same card columns into which
        // write_dictionary puts them.
        v.reference.ref().assign(card.view().sub(59, 4));
        v.study.ref().assign(card.view().sub(73, 3));
        const int32_t type = VARTYP(s_.dataset, W_, k);
        // A binary value is written as its digits: a character number of 7 columns.
        const bool binary = type == 2 || type == kRealType;
        v.type = type == kAlphabetic ? kAlphabetic : 0;
        v.width = binary ? kBinaryWidth : VARWID(s_.dataset, W_, k);
        v.decimals = VARDEC(s_.dataset, W_, k);
        // Without codes nothing can fail, so the result is then true and may be ignored.
        if (!codes) return true;
        // The dictionary access returns the code's 32 bits as an integer; the bits are
        // reinterpreted as a real, not converted.
        return SRCMDT(std::bit_cast<float>(VARMD1(s_.dataset, W_, k)),
                      std::bit_cast<float>(VARMD2(s_.dataset, W_, k)), v, v.decimals);
    }

    // d of the calculated values and residuals, from the dependent's input field.
    int32_t result_decimals(int32_t k) const {
        const int32_t decimals = VARDEC(s_.dataset, W_, k);
        const int32_t width = VARTYP(s_.dataset, W_, k) == kRealType ? kBinaryWidth : VARWID(s_.dataset, W_, k);
        int32_t d = decimals - width + 6;
        if (decimals > 0 && decimals < d) d = decimals;
        return std::max(d, 0);
    }

    // Counted back from the end past the predictors: with 10 variables and 4 predictors the
    // identifier is number 6.
    int32_t id_position() const { return s_.nvar() - s_.npred(); }
    bool one_category_variable() const { return s_.analysis == kChi && s_.ndep == 1; }

    // Puts the variables in the order identifier, group, result sets, weight, then lays them end
    // to end. It returns false as soon as a missing-data code does not fit, and vars_ is then
    // incomplete.
    bool build_variables() {
        OutputVariable id;
        if (!input_variable(id_position(), id, s_.id_type != kAlphabetic)) return false;
        if (id.type == kAlphabetic) id.width = std::min(id.width, kAlphabeticIdWidth);
        if (s_.id_type == kRealType) id.decimals = 0;
        vars_.push_back(id);

        OutputVariable group;
        group.name.ref().assign(TextView(message_text(msg::kVizGroupVariableName)));
        group.width = kGroupWidth;
        group.md1.ref().assign(TextView(std::string_view("    999")));
        vars_.push_back(group);

        for (int32_t j = 1; j <= s_.nout; ++j) {
            // Only CHI with several dependents has a variable of its own for each result set;
            // otherwise all sets come from the first variable.
            const int32_t k = s_.analysis == kChi && s_.ndep > 1 ? j : 1;
            OutputVariable observed;
            if (one_category_variable()) {
                input_variable(k, observed, false);
                observed.type = 0;
                // The observed value is 1 for the case's own category and 0 for the others, so one
                // column is enough.
                observed.width = 1;
                observed.decimals = 0;
                std::string code = std::to_string(s_.codes[size_t(j)]);
                if (code.size() > 2) code = "**";
                // 15 characters of the name, 3 of the marker and 2 of the code fill columns 1 to
                // 20. The last four stay blank for the suffix that result puts there.
                std::string name = std::string(observed.name.str()).substr(0, 15) + " C=" +
                                   std::string(2 - code.size(), ' ') + code + blanks(4);
                observed.name.ref().assign(TextView(name));
            } else if (!input_variable(k, observed, true)) {
                return false;
            }
            vars_.push_back(observed);
            const int32_t d = result_decimals(k);
            // A write choice of 1 leaves out the calculated value and 2 the residual; other
            // choices give both. write_data makes the same two tests, and a difference would shift
            // every later field.
            if (s_.write != 1) vars_.push_back(result(observed, " cal", d));
            if (s_.write != 2) vars_.push_back(result(observed, " res", d));
        }
        if (s_.iweig != 0) {
            OutputVariable weight;
            if (!input_variable(s_.iweig, weight, true)) return false;
            vars_.push_back(weight);
        }
        // Columns count from 1 without gaps: widths 4, 3 and 7 start at 1, 5 and 8 and give a
        // length of 14.
        int32_t location = 1;
        for (OutputVariable& v : vars_) {
            v.location = location;
            location += v.width;
        }
        length_ = location - 1;
        return true;
    }

    // Takes only the name from the observed variable and overwrites its columns 21 to 24 with the
    // suffix. The type stays 0, a character number, and no reference or study is carried over.
    static OutputVariable result(const OutputVariable& observed, std::string_view suffix, int32_t d) {
        OutputVariable v;
        v.name = observed.name;
        v.name.ref().sub(21, 4).assign(TextView(suffix));
        v.width = kValueWidth;
        v.decimals = d;
        v.md1.ref().assign(TextView(std::string_view("9999999")));
        return v;
    }

    // Writes a first record that carries the number of variables, then one T record per variable
    // in the order of vars_. Each is built as a binary image and turned into card text by TRCTXT
    // before it is written.
    void write_dictionary() {
        DdfcbRecord file;
        int32_t maximum = kDictRecordWidth, length = 0;
        DDOPEN(program::dataset_ddname("DICT", s_.output_suffix.view()), file, maximum, length,
               kTextRecords, kOutput);
        DictRecord binary, card;
        DRCSET(binary.ref(), 1, 1, int32_t(vars_.size()), 1);
        DRCBLD(binary, card.ref());
        DDWRITE(file, card, kDictRecordWidth);
        for (size_t i = 0; i < vars_.size(); ++i) {
            const OutputVariable& v = vars_[i];
            DictRecord image;
            image.ref().fill(' ');
            image.set(1, 'T');
            // Offsets from data() count from 0 and the positions of set and sub from 1, so this
            // fills positions 3 and 4, and offset 30 below is position 31.
            store_i16(image.data() + 2, int16_t(i + 1));
            // Type and decimals go in as byte values, not as digit characters.
            image.set(5, char(v.type));
            image.set(6, '\0');
            image.ref().sub(7, kNameWidth).assign(v.name.view());
            store_i16(image.data() + 30, int16_t(v.location));
            store_i16(image.data() + 32, int16_t(v.width));
            image.set(35, char(v.decimals));
            image.ref().sub(41, kCodeColumns).assign(v.md1.view());
            image.ref().sub(48, kCodeColumns).assign(v.md2.view());
            image.ref().sub(59, 4).assign(v.reference.view());
            image.ref().sub(73, 3).assign(v.study.view());
            TRCTXT(image, card.ref());
            DDWRITE(file, card, kDictRecordWidth);
        }
        DDCLOSE(file);
    }

    // The value into its field as character digits; a value that does not fit shows asterisks.
    void put_value(std::string& line, const OutputVariable& v, float value) {
        // The conversion takes its source as bytes, so the value is first laid down as a 4-byte
        // real.
        char source[4];
        store_f32(source, value);
        const std::string fill(size_t(v.width), '*');
        int32_t status = 0;
        CNVFLD(TextView(source, 4), 1, 4, 0, 'F', TextRef(line), v.location, v.width, v.decimals, 'C',
               TextView(fill), status);
        // The asterisk fill shows in the field's first column, so that column tells whether the
        // value was too wide. The count is of fields, not of cases.
        if (line[size_t(v.location - 1)] == '*') ++too_wide_;
    }

    // The identifier's field zero-filled, a minus sign moved to its first column.
    static void zero_fill(std::string& line, const OutputVariable& v) {
        const size_t first = size_t(v.location - 1), end = first + size_t(v.width);
        size_t i = first;
        while (i < end && line[i] == ' ') line[i++] = '0';
        if (i < end && line[i] == '-' && i > first) {
            line[i] = '0';
            line[first] = '-';
        }
    }

    // Replays the splits in order. The first applies to every case, a later one only to a case now
    // in the group it divides, so a split must come after the one that made its group. If split 1
    // sends a case to group 3, a split of group 2 is passed over and one of group 3 moves it on.
    // Without splits the result is 0.
    int32_t final_group(const CaseRecord& c) const {
        int32_t g = 0;
        for (int32_t t = 1; t <= s_.nsplit; ++t) {
            const SplitRecord& r = s_.finals[size_t(t)];
            if (t != 1 && r.group != g) continue;
            const int32_t v = c.half(s_.predictors[size_t(r.predictor - 1)].half);
            bool first = false;
            // The split lists code indexes while the case vector holds the code value, so each
            // index is looked up first. A code that isn't listed sends the case to the second
            // group.
            for (int32_t i = 0; i < r.m && !first; ++i) first = s_.codes[size_t(r.codes[size_t(i)])] == v;
            g = first ? r.first : r.second;
        }
        return g;
    }

    // Observed values and residuals of one case in its final group (null when none).
    void results(const CaseRecord& c, const GroupRecord* h, std::vector<float>& observed,
                 std::vector<float>& residual) const {
        observed.assign(size_t(s_.nout), 0.0f);
        residual.assign(size_t(s_.nout), 0.0f);
        if (s_.analysis != kChi) {
            const float y = c.word(1);
            observed[0] = y;
            // Without a final group the residual stays equal to y, so the calculated value, formed
            // later as observed less residual, is 0.
            residual[0] = y;
            if (h != nullptr)
                residual[0] = s_.analysis == kMean ? y - h->word[3]
                                                   : y - (c.word(5) * h->word[7] + h->word[8]);
            return;
        }
        float sum = 0;
        if (s_.ndep > 1)
            for (int32_t j = 1; j <= s_.ndep; ++j) sum += c.word(j);
        for (int32_t j = 1; j <= s_.nout; ++j) {
            const size_t i = size_t(j - 1);
            // The category's share of the group's weight, or 0 without a final group.
            const float p = h != nullptr ? h->word[size_t(j + 2)] / h->word[2] : 0.0f;
            if (s_.ndep == 1) {
                // The whole 32-bit code, as the data pass compares it.
                observed[i] = c.word_i32(1) == s_.codes[size_t(j)] ? 1.0f : 0.0f;
                // With a share of 0.3 in the group, a case in the category has residual 0.7 and a
                // case outside it -0.3; both give the calculated value 0.3.
                residual[i] = observed[i] - p;
            } else {
                observed[i] = c.word(j);
                residual[i] = c.word(j) / sum - p;
            }
        }
    }

    // Reads the kept case vectors one by one until the end of the file and writes one line for
    // each. A failed read is kept apart from the end, so a damaged file ends the phase with an
    // error and not with a short dataset.
    int32_t write_data() {
        DdfcbRecord file;
        int32_t maximum = length_, reclen = 0;
        DDOPEN(program::dataset_ddname("DATA", s_.output_suffix.view()), file, maximum, reclen,
               kTextRecords, kOutput);
        UOPEN(kCaseVectorUnit, 'R', 'U');
        CaseRecord c;
        c.bytes.assign(size_t(s_.reclen), 0);
        std::string text, line;
        std::vector<float> observed, residual;
        for (;;) {
            const WorkRead got = SRCWKR(kCaseVectorUnit, c.bytes, text);
            if (got == WorkRead::End) break;
            if (got == WorkRead::Failed) {
                DDCLOSE(file);
                return program::fail_phase(program::Printing::Paged, msg::kVizWorkFileUnreadable,
                                           {kCaseVectorUnit});
            }
            const int32_t g = final_group(c);
            // The range is tested before the group table is indexed, as group 0 stands for a case
            // without splits. A group with status 1 or more is not used for calculated values.
            const GroupRecord* h = g >= 1 && g <= s_.ngroup && s_.groups[size_t(g)].status < 1
                                       ? &s_.groups[size_t(g)] : nullptr;
            results(c, h, observed, residual);
            line.assign(size_t(length_), ' ');
            // v runs through vars_ in the order in which build_variables filled it; each value
            // written must move it by one.
            size_t v = 0;
            const OutputVariable& id = vars_[v++];
            if (id.type == kAlphabetic) {
                // The characters are copied as they stand in the identifier's word, since a
                // numeric conversion would destroy them. The identifier is the first field, hence
                // position 0.
                line.replace(0, size_t(id.width), reinterpret_cast<const char*>(c.bytes.data()) +
                                                      4 * size_t(s_.iidva - 1), size_t(id.width));
            } else {
                put_value(line, id, c.word(s_.iidva));
                zero_fill(line, id);
            }
            put_value(line, vars_[v++], float(g));
            for (size_t j = 0; j < size_t(s_.nout); ++j) {
                put_value(line, vars_[v++], observed[j]);
                // results returns no calculated value; it is recovered here as observed less
                // residual.
                if (s_.write != 1) put_value(line, vars_[v++], observed[j] - residual[j]);
                if (s_.write != 2) put_value(line, vars_[v++], residual[j]);
            }
            if (s_.iweig != 0) put_value(line, vars_[v++], c.word(s_.iweig));
            DDWRITE(file, TextView(line), length_);
        }
        UCLOSE(kCaseVectorUnit, 'D');
        DDCLOSE(file);
        // Values that were too wide are reported once as a total and do not make the phase fail.
        if (too_wide_ > 0)
            program::show(program::Printing::Layout, msg::kVizOutputValuesTooWide, {too_wide_});
        return 0;
    }

    Run& s_;
    Workspace& W_;
    std::vector<OutputVariable> vars_;
    int32_t length_ = 0;
    int32_t too_wide_ = 0;
};

}  // namespace

int32_t SRCOUT(Run& s, Workspace& W) { return OutputDataset(s, W).run(); }

}  // namespace korva::vizodu
