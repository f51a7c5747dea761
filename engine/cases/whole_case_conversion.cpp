// The whole-case conversion; see whole_case_conversion.h. Two window fields are checked and
// combined at once by the field scan's pair reading (one vector register where the processor
// has SSE2): a pair of plain unsigned numbers, the usual fields of survey data, is read there;
// any other pair goes to the scalar window scan, which decides every field as CasePlan::convert
// does.
#include "engine/cases/whole_case_conversion.h"

#include "engine/files/field_conversion.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

namespace {

constexpr uint64_t kBlankWindow = 0x2020202020202020;

// The window scan's integer, its sign applied; false when the window holds no strict integer.
// Out of line: the usual fields are read by the pair scan, this only for signs and faults.
[[gnu::noinline]] bool scan_integer(uint64_t x, int32_t& k) {
    uint32_t value = 0;
    bool negative = false;
    if (!fileformat::scan_window(x, value, negative)) return false;
    k = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

}  // namespace

WholeCaseConversion::WholeCaseConversion(const CasePlan& plan) {
    for (int32_t k = 1; k <= plan.count(); ++k) {
        const PlannedEntry e = plan.entry(k);
        switch (e.kind) {
            case PlannedEntry::kNotRead:
                break;
            case PlannedEntry::kDigit:
                digits_.push_back({e.window, e.target, e.decimals});
                break;
            case PlannedEntry::kWindow: {
                const uint64_t keep = fileformat::window_keep(e.pad);
                windows_.push_back(
                    {keep, kBlankWindow & ~keep, e.window, e.target, e.decimals, e.shift});
                break;
            }
            default:
                converts_ = false;
                break;
        }
    }
}

bool WholeCaseConversion::convert_pair(const Window& a, const Window& b, const char* buffer,
                                       char* record) const {
    const uint64_t xa = a.of(buffer), xb = b.of(buffer);
    // Two plain unsigned numbers, the usual fields, are read side by side; any other pair
    // window by window.
    uint32_t va = 0, vb = 0;
    if (fileformat::scan_unsigned_window_pair(xa, xb, va, vb)) {
        store_scaled_real(record + a.target, static_cast<int32_t>(va), a.decimals);
        store_scaled_real(record + b.target, static_cast<int32_t>(vb), b.decimals);
        return true;
    }
    int32_t ka = 0, kb = 0;
    if (!scan_integer(xa, ka) || !scan_integer(xb, kb)) return false;
    store_scaled_real(record + a.target, ka, a.decimals);
    store_scaled_real(record + b.target, kb, b.decimals);
    return true;
}

bool WholeCaseConversion::convert(const char* buffer, char* record) const {
    if (!converts_) return false;
    for (const Digit& d : digits_) {
        const unsigned digit = static_cast<unsigned char>(buffer[d.at]) - unsigned{'0'};
        if (digit > 9) return false;
        store_scaled_real(record + d.target, static_cast<int32_t>(digit), d.decimals);
    }
    const size_t n = windows_.size();
    size_t i = 0;
    for (; i + 1 < n; i += 2)
        if (!convert_pair(windows_[i], windows_[i + 1], buffer, record)) return false;
    if (i < n) {
        const Window& w = windows_[i];
        const uint64_t x = w.of(buffer);
        // A plain unsigned number, the usual field, by the pair scan's quicker road (the
        // window twice); any other by the window scan.
        uint32_t v = 0, same = 0;
        int32_t k = 0;
        if (fileformat::scan_unsigned_window_pair(x, x, v, same)) {
            k = static_cast<int32_t>(v);
        } else if (!scan_integer(x, k)) {
            return false;
        }
        store_scaled_real(record + w.target, k, w.decimals);
    }
    return true;
}

}  // namespace korva
