// AGGREG's opening of its input dataset: every requested variable in character working form,
// the alphabetic check of the aggregated variables, and the working fields of the ID,
// transferred and aggregated variables in sorted order.
#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"

namespace korva::aggreg {

namespace {

using program::Printing;

// Keep names, copy the records built for recode variables to the dictionary work file (the
// output dictionary fetches them), list the dictionary under its own title.
constexpr std::string_view kOpenOptions = "111011";
constexpr int32_t kTypeAlphabetic = 1;

void place_fields(AggregState& s, Workspace& W) {
    int32_t ids = 0, transfers = 0, aggregated = 0;
    for (int32_t k = 1; k <= s.total; ++k) {
        const int16_t kind = s.kinds[size_t(k - 1)];
        const int32_t location = WRKLOC(s.dataset, W, k);
        const int32_t width = WRKWID(s.dataset, W, k);
        if (kind == kIdKind) {
            s.id_location[size_t(ids)] = location;
            s.id_width[size_t(ids++)] = width;
        } else if (kind == kTransferKind) {
            s.transfer_location[size_t(transfers)] = location;
            s.transfer_width[size_t(transfers++)] = width;
        } else {
            s.kinds[size_t(k - 1)] = int16_t(width);
            Aggregated& a = s.aggregated[size_t(aggregated++)];
            a.number = s.variables[size_t(k - 1)];
            a.entry = k;
            a.location = location;
            a.width = width;
            a.decimals = WRKDEC(s.dataset, W, k);
            a.md1 = VARMD1(s.dataset, W, k);
            a.md2 = VARMD2(s.dataset, W, k);
            a.recode = a.number < 0;
        }
    }
}

}  // namespace

int32_t AGGOPN(AggregState& s, Workspace& W) {
    if (s.input_listing != 0) {
        program::open_section(msg::kAggInputDictionary);
    }
    int32_t dataset = dataset_suffix(s.input_suffix);
    int32_t length = 0;
    int32_t recode = 0;
    int32_t count = s.total;
    OPNDIC(dataset, kOpenOptions, s.input_listing, length, count, s.variables, 'C', s.bad_data, 0,
           s.filter, recode, W);
    if (dataset < 0) return 1;
    s.dataset = dataset;
    SETDIC(s.dataset, s.record_length, W);
    s.record.assign(size_t(s.record_length), kBlank);
    for (int32_t k = 1; k <= s.total; ++k) {
        if (s.kinds[size_t(k - 1)] <= 0 || VARTYP(s.dataset, W, k) != kTypeAlphabetic) continue;
        program::fail(Printing::Paged, msg::kAggAlphabetic, {s.variables[size_t(k - 1)]});
        return 1;
    }
    if (s.case_limit == 0) {
        program::show(Printing::Paged, msg::kAggNothingDone);
        CLSDS(s.dataset, 1, W);
        return 2;
    }
    place_fields(s, W);
    return 0;
}

}  // namespace korva::aggreg
