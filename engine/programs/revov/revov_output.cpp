// The output dataset of REVOV. The input dataset is opened a second time with the step's
// filter, RECODE program and bad-data choice, so that it delivers the cases of the data pass in
// the same order; each output case reads it forward to its own delivery number (its case's
// number among those read from the data file), which keeps identifiers and transferred values
// with their cases when the data pass left cases out, and when BADD=SKIP passes over other
// cases in the variables each opening reads.
#include "engine/programs/revov/revov_output.h"

#include <bit>
#include <cmath>
#include <string>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/output_dataset.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/revov/revov_lines.h"

namespace korva::revov {

namespace {

constexpr int32_t kFieldWidth = 9;
constexpr int32_t kMissingCode = 9999999;
constexpr double kLargestField = 999999999;  // 9 digits
constexpr double kNoCode = 1.2e9;            // codes above this mean none

std::string variable_names(int32_t ng) {
    std::string names = "GROUP   NUMBER";
    names.resize(kNameChars, ' ');
    for (int32_t g = 1; g <= ng; ++g) {
        char name[32];
        std::snprintf(name, sizeof name, "  %02d.   GROUP   DISTANCE", g % 100);
        names += name;
    }
    return names;
}

// A copied variable's missing-data code in the output's integer form.
int32_t copied_code(int32_t word, bool text, int32_t decimals) {
    if (text) return word;
    const float code = std::bit_cast<float>(word);
    if (!(std::fabs(code) < kNoCode)) return code > 0 ? int32_t(std::min<double>(code, 2.0e9)) : word;
    return copied_integer(code, decimals);
}

}  // namespace

std::optional<int32_t> distance_field(float d) {
    const double units = std::trunc(double(d) * 10000.0);
    if (!(std::fabs(units) <= kLargestField)) return std::nullopt;
    return int32_t(units);
}

int32_t copied_integer(double v, int32_t decimals) {
    // Every value is scaled to its decimals, large ones too, so that it reads back as itself.
    const double scaled = std::round(v * std::pow(10.0, decimals));
    if (!(std::fabs(scaled) < kNoCode)) return std::fabs(v) < kNoCode ? int32_t(std::round(v)) : 0;
    return int32_t(scaled);
}

void OutputDataset::open(const Parameters& p, int32_t ng, Workspace& W) {
    W_ = &W;
    ng_ = ng;
    nout_ = int32_t(p.olist.size());
    suffix_ = std::string(p.outf.str());
    if (nout_ < 1) {
        failed_ = true;
        program::fail(program::Printing::Layout, msg::kRevNoOutputList);
        return;
    }
    std::vector<int16_t> list(p.olist);
    dataset_ = dataset_suffix(p.infi.view());
    int32_t length = 0, nv = nout_, bad = p.bad_data, recode = 0;
    OPNDIC(dataset_, TextView(std::string_view("111011")), 0, length, nv, list, 'F', bad, 0,
           p.filter, recode, W);
    if (dataset_ <= 0) {
        failed_ = true;
        return;
    }
    int32_t reclen = 0;
    SETDIC(dataset_, reclen, W);
    const std::string names = variable_names(ng);
    APOUT(dataset_, W, ng + 1, kFieldWidth, 0, kMissingCode, kMissingCode, -1, 0, TextView(names));
    std::vector<int32_t> md1, md2;
    int32_t width = 4;
    for (int32_t k = 1; k <= nout_; ++k) {
        const bool text = VARTYP(dataset_, W, k) == 1;
        const int32_t decimals = text ? 0 : VARDEC(dataset_, W, k);
        text_.push_back(text);
        decimals_.push_back(decimals);
        locations_.push_back(WRKLOC(dataset_, W, k));
        width = std::max(width, locations_.back() + 3);
        md1.push_back(copied_code(VARMD1(dataset_, W, k), text, decimals));
        md2.push_back(copied_code(VARMD2(dataset_, W, k), text, decimals));
    }
    record_.assign(size_t(std::max(width, length + 4)), ' ');
    if (p.out_dict_print) open_named_section(msg::kRevOutputDictionarySection);
    int32_t status = 0;
    APDICT(dataset_, W, status, list, nout_, list, nout_, md1, md2, p.maxb, p.out_dict_print ? 1 : -1,
           p.outf.view());
    if (status != 0) {
        CLSDS(dataset_, 1, W);
        failed_ = true;
        return;
    }
    values_.assign(size_t(nout_ + 1 + ng), 0);
    open_ = true;
}

void OutputDataset::stop() {
    APCLOS();
    take_pass_counts_as_said(dataset_, *W_);
    CLSDS(dataset_, 1, *W_);
    open_ = false;
    failed_ = true;
}

void OutputDataset::write(const CaseAssignment& a) {
    if (!open_) return;
    Workspace& W = *W_;
    // A case the recode releases again is delivered again at the same number: each
    // assignment takes a delivery of its own.
    while (delivered_ < a.delivery || (delivered_ == a.delivery && taken_)) {
        int32_t status = 0;
        RDCASE(dataset_, TextRef(record_.data(), int32_t(record_.size())), status, W);
        if (status != 0) {
            stop();
            return;
        }
        delivered_ = DSNRD(dataset_, W);
        taken_ = false;
    }
    if (delivered_ != a.delivery) {
        // Passed over for bad data in a variable the output alone reads.
        ++passed_over_;
        return;
    }
    taken_ = true;
    for (int32_t k = 1; k <= nout_; ++k) {
        const char* at = record_.data() + locations_[size_t(k - 1)] - 1;
        if (text_[size_t(k - 1)]) {
            values_[size_t(k - 1)] = load_i32(at);
            continue;
        }
        // The field's exact number where the reader has one, so an identifier keeps its digits.
        const std::optional<double> exact = copied_value(dataset_, k, W);
        const double v = exact ? *exact : double(load_f32(at));
        values_[size_t(k - 1)] = copied_integer(v, decimals_[size_t(k - 1)]);
    }
    values_[size_t(nout_)] = a.group;
    for (int32_t g = 1; g <= ng_; ++g) {
        int32_t& out = values_[size_t(nout_ + g)];
        // Groups the iterations ended without have no distance.
        if (size_t(g) > a.costs.size()) {
            out = kMissingCode;
            continue;
        }
        const std::optional<int32_t> field = distance_field(a.costs[size_t(g - 1)]);
        if (!field) ++outside_;
        out = field ? *field : kMissingCode;
    }
    int32_t status = 0;
    APCASE(values_, status);
    if (status != 0) {
        stop();
        return;
    }
    ++written_;
}

void OutputDataset::close() {
    if (closed_) return;
    closed_ = true;
    if (open_) {
        // The data pass said what BADD=SKIP passed over; the cases this reading passes over
        // besides are said below.
        take_pass_counts_as_said(dataset_, *W_);
        CLSDS(dataset_, 1, *W_);
        APCLOS();
        open_ = false;
        program::show(program::Printing::Layout, msg::kRevCasesWritten,
                      {written_, std::string_view(suffix_)});
    }
    if (passed_over_ > 0)
        program::show_in_block(1, program::Printing::Layout, msg::kRevCasesNotWritten,
                               {passed_over_, std::string_view(suffix_)});
    if (outside_ > 0)
        program::show_in_block(1, program::Printing::Layout, msg::kRevDistancesOutsideField,
                               {outside_});
    if (failed_)
        program::fail(program::Printing::Layout, msg::kRevOutputFailed,
                      {std::string_view(suffix_)});
}

}  // namespace korva::revov
