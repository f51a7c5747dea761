// ZOVURUZ's output dataset: the transferred variables, then the original and the assigned
// group, the sample type and, with more than two groups, the first two canonical scores.
// Declared and its dictionary written in the data pass, its cases written after a successful
// analysis; a score the 7-column field cannot hold is written as the missing code and counted
// in a warning, so that no case is lost.
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/output_dataset.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva::zovuruz {

namespace {

constexpr int32_t kGroupNames = 3;
constexpr int32_t kScoreNames = 5;
constexpr std::string_view kNames[kScoreNames] = {"Original group", "Assigned group",
                                                  "Sample type", "Factor-1", "Factor-2"};
constexpr int32_t kTwoWidth = 2, kTwoDecimals = 0;
constexpr int32_t kMultiWidth = 7, kMultiDecimals = 4;
constexpr int32_t kMaxRecordLength = 3600;
// The score field's range in units of its last decimal; its top value is the missing code.
constexpr double kLowestScore = -999999;
constexpr double kHighestScore = 9999998;

// The word of a score as the field holds it; a score outside becomes the missing code.
int32_t score_word(float value, int32_t& outside) {
    if (value == kMultiMissing) return std::bit_cast<int32_t>(value);
    const double units = std::nearbyint(double(value) * 1e4);
    if (!(units >= kLowestScore && units <= kHighestScore)) {
        ++outside;
        return std::bit_cast<int32_t>(kMultiMissing);
    }
    return std::bit_cast<int32_t>(value);
}

}  // namespace

int32_t start_output(ZovuruzRun& s, Workspace& W) {
    const DsctlRecord& c = s.ctl;
    const bool two = c.ng == 2;
    const int32_t count = two ? kGroupNames : kScoreNames;
    std::string names;
    for (int32_t k = 0; k < count; ++k) {
        std::string name(kNames[size_t(k)]);
        name.resize(kNameWidth, ' ');
        names += name;
    }
    APOUT(s.dataset, W, count, two ? kTwoWidth : kMultiWidth, two ? kTwoDecimals : kMultiDecimals,
          std::bit_cast<int32_t>(c.output_missing()), kBlankWord, 1, 0, TextView(names));
    if (c.out_dict_listing != 0) open_section(msg::kZovOutputDictionarySection);
    std::vector<int16_t> transfer;
    std::vector<int32_t> md1, md2;
    for (const int32_t pos : c.tlst) {
        transfer.push_back(c.vlst[size_t(pos - 1)]);
        md1.push_back(VARMD1(s.dataset, W, pos));
        md2.push_back(VARMD2(s.dataset, W, pos));
    }
    int32_t result = 0;
    APDICT(s.dataset, W, result, transfer, c.ntran, c.vlst, int32_t(c.vlst.size()), md1, md2,
           kMaxRecordLength, c.out_dict_listing, c.output_suffix);
    if (result != 0) return fail(msg::kZovDictionaryFailed);
    s.output_open = true;
    return 0;
}

int32_t write_output(ZovuruzRun& s) {
    const DsctlRecord& c = s.ctl;
    const int32_t words = c.output_words();
    const int32_t records = int32_t(s.out_records.size() / size_t(words));
    const float missing = c.output_missing();
    const bool scores = c.ng > 2;
    const int32_t fields = c.ntran + (scores ? kScoreNames : kGroupNames);
    std::vector<int32_t> values(static_cast<size_t>(fields));
    int32_t written = 0;
    for (int32_t seq = 1; seq <= records; ++seq) {
        const std::span<const float> r = s.out_record(seq);
        if (r[size_t(c.ntran)] == missing && r[size_t(c.ntran + 2)] != float(kAnonymous)) continue;
        for (int32_t k = 0; k < c.ntran + kGroupNames; ++k)
            values[size_t(k)] = std::bit_cast<int32_t>(r[size_t(k)]);
        if (scores)
            for (int32_t k = c.ntran + kGroupNames; k < fields; ++k)
                values[size_t(k)] = score_word(r[size_t(k)], s.scores_outside);
        const std::span<const std::optional<double>> copied(
            s.copied.data() + size_t(seq - 1) * size_t(c.ntran), size_t(c.ntran));
        int32_t result = 0;
        APCASE(values, copied, result);
        if (result != 0) return fail(msg::kZovCaseNotWritten);
        ++written;
    }
    show(msg::kZovWritten, {written, c.output_suffix.str()});
    if (s.scores_outside > 0) warn(msg::kZovScoresOutside, {s.scores_outside});
    return 0;
}

void close_datasets(ZovuruzRun& s, Workspace& W) {
    if (s.output_open) APCLOS();
    s.output_open = false;
    s.out_records.clear();
    s.copied.clear();
    if (s.dataset_open) CLSDS(s.dataset, 1, W);
    s.dataset_open = false;
}

}  // namespace korva::zovuruz
