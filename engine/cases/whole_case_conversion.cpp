// The whole-case conversion; see whole_case_conversion.h. Two window fields are checked and
// combined at once by the field scan's pair reading (one vector register where the processor
// has SSE2): a pair of plain unsigned numbers, the usual fields of survey data, is read there;
// any other by the pair reading with signs, which decides every field as the window scan of
// CasePlan::convert does. A window left over after the pairs is read as a pair of itself.
#include "engine/cases/whole_case_conversion.h"

#include "engine/files/field_conversion.h"
#include "platform/fileformat/numeric_field.h"

namespace korva {

namespace {

constexpr uint64_t kBlankWindow = 0x2020202020202020;

// Two windows' integers, signs applied, as the window scan reads them: the usual fields' pair
// reading first, then (out of line: signs and faults alone come here) the one with signs.
[[gnu::noinline]] bool scan_signed_pair(uint64_t xa, uint64_t xb, int32_t& ka, int32_t& kb) {
    return fileformat::scan_window_pair(xa, xb, ka, kb);
}
[[gnu::always_inline]] inline bool scan_pair(uint64_t xa, uint64_t xb, int32_t& ka, int32_t& kb) {
    uint32_t va = 0, vb = 0;
    if (!fileformat::scan_unsigned_window_pair(xa, xb, va, vb))
        return scan_signed_pair(xa, xb, ka, kb);
    ka = static_cast<int32_t>(va);
    kb = static_cast<int32_t>(vb);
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
    int32_t ka = 0, kb = 0;
    if (!scan_pair(a.of(buffer), b.of(buffer), ka, kb)) return false;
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
        int32_t k = 0, same = 0;
        if (!scan_pair(x, x, k, same)) return false;
        store_scaled_real(record + w.target, k, w.decimals);
    }
    return true;
}

}  // namespace korva
