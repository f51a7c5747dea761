// Filter evaluation over the compiled tables: each term is examined at most once, the terms of
// a failed AND group are skipped, and the first satisfied group decides.

#include "engine/data/filter_evaluation.h"

#include <array>
#include <cstring>

#include "engine/data/compiled_filter.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/field_conversion.h"

namespace korva {

namespace {

// Whether x matches one of the items first..first+count-1 (a range is a '1' item followed by
// its high bound: a value above the low bound arms the flag and one below the high bound
// then matches, so both ends are included).
bool term_matches(float x, int first, int count) {
    bool range = false;
    for (int i = first; i < first + count; ++i) {
        const float v = FLTCOM.value(i);
        switch (FLTCOM.kind(i)) {
            case '2':
                if (x < v) return true;
                break;
            case '3':
                if (x > v) return true;
                break;
            default:
                if (x == v) return true;
                if (x > v) {
                    range = FLTCOM.kind(i) == '1';
                } else if (x < v && range) {
                    return true;
                }
                break;
        }
    }
    return false;
}

}  // namespace

bool FLTEVL(std::span<const float> values) {
    const bool include = FLTCOM.type() != 'E';
    bool group = true;
    int item = 1;
    const int terms = FLTCOM.term_count();
    for (int t = 1; t <= terms; ++t) {
        const int count = FLTCOM.item_count(t);
        const bool ends_group = FLTCOM.connector(t) == 'O';
        if (group) {
            const float x =
                static_cast<size_t>(t) <= values.size() ? values[static_cast<size_t>(t - 1)] : 0.0f;
            if (term_matches(x, item, count)) {
                if (ends_group) return include;
            } else {
                group = ends_group;
            }
        } else {
            group = ends_group;
        }
        item += count;
    }
    return !include;
}

bool FLTAPP(std::span<const unsigned char> compiled, Workspace& W, int32_t dataset,
            TextView record) {
    std::memcpy(FLTCOM.bytes.data(), compiled.data(),
                std::min<size_t>(compiled.size(), FLTCOM.bytes.size()));
    std::array<float, kFilterTerms> values{};
    for (int t = 1; t <= FLTCOM.term_count() && t <= kFilterTerms; ++t) {
        const int k = FLTCOM.var_index(t);
        const char type = static_cast<char>(WRKTYP(dataset, W, k));
        char out[4];
        std::memcpy(out, &values[static_cast<size_t>(t - 1)], 4);
        int32_t status = 0;
        CNVFLD(record, WRKLOC(dataset, W, k), WRKWID(dataset, W, k), WRKDEC(dataset, W, k), type,
               TextRef(out, 4), 1, 4, 0, type == 'A' ? 'A' : 'F', TextView(), status);
        std::memcpy(&values[static_cast<size_t>(t - 1)], out, 4);
    }
    return FLTEVL(values);
}

}  // namespace korva
