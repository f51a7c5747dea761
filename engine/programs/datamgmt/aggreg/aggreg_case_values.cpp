// AGGREG's values of one case: an aggregated value and a numeric ID field read from their
// character fields as whole numbers, and the same made on the read threads of each case of a
// whole line, so that the pass takes them ready.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/field_conversion.h"
#include "engine/files/little_endian.h"
#include "engine/programs/datamgmt/aggreg/aggreg_state.h"

namespace korva::aggreg {

namespace {

constexpr int32_t kTypeAlphabetic = 1;  // VARTYP of an alphabetic variable

// An ID or transferred field: where the line holds it and where the record does.
struct CopiedField {
    int32_t location, width;                  // in the line
    int32_t working_location, working_width;  // in the record
    bool numeric_id;
};

}  // namespace

int32_t field_value(const Aggregated& v, TextView record, int32_t& value) {
    char whole[4] = {};
    int32_t status = -1;
    CNVFLD(record, v.location, v.width, v.decimals, 'C', TextRef(whole, 4), 1, 4, v.decimals, 'I',
           TextView(), status);
    value = load_i32(whole);
    return status;
}

bool holds_number(TextView field) {
    char whole[4] = {};
    int32_t status = 0;
    CNVFLD(field, 1, field.size(), 0, 'C', TextRef(whole, 4), 1, 4, 0, 'I', TextView(), status);
    return status == 0;
}

int32_t whole_case_bytes(const AggregState& s) {
    return s.record_length + 4 * s.aggregated_count;
}

CaseWork whole_case_work(const AggregState& s, Workspace& W) {
    auto copied = std::make_shared<std::vector<CopiedField>>();
    for (int32_t k = 1; k <= s.total; ++k) {
        if (s.kinds[size_t(k - 1)] > 0) continue;
        copied->push_back({VARLOC(s.dataset, W, k), VARWID(s.dataset, W, k),
                           WRKLOC(s.dataset, W, k), WRKWID(s.dataset, W, k),
                           s.kinds[size_t(k - 1)] == kIdKind &&
                               VARTYP(s.dataset, W, k) != kTypeAlphabetic});
    }
    auto aggregated = std::make_shared<std::vector<Aggregated>>(
        s.aggregated.begin(), s.aggregated.begin() + s.aggregated_count);
    const int32_t length = s.record_length;
    return [copied, aggregated, length](const char* working, std::string_view line, char* result) {
        std::memcpy(result, working, size_t(length));
        const TextRef record(result, length);
        // The copied values, as read_case takes them from the case buffer.
        for (const CopiedField& f : *copied) {
            const TextRef field = record.sub(f.working_location, f.working_width);
            field.fill(kBlank);
            const int32_t n = std::min(f.width, f.working_width);
            field.sub(1, n).assign(std::string_view(line.data() + f.location - 1, size_t(n)));
            if (f.numeric_id && !holds_number(TextView(field))) return false;
        }
        char* values = result + length;
        for (const Aggregated& v : *aggregated) {
            int32_t value = 0;
            if (field_value(v, TextView(record), value) != 0) return false;
            store_i32(values, value);
            values += 4;
        }
        return true;
    };
}

}  // namespace korva::aggreg
