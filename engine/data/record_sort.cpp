// IDSORT: argument checks that stop the engine, then the diminishing-gap exchange sort whose
// gaps are 2^k - 1 from just below half the next power of two down to 1.
#include "engine/data/record_sort.h"

#include <cstdint>
#include <utility>

#include "engine/core/message_numbers.h"
#include "engine/files/contract.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/formatted_io.h"
#include "engine/files/little_endian.h"
#include "engine/files/service_seam.h"
#include "platform/console.h"

namespace korva {
namespace {

[[noreturn]] void bad_arguments() {
    console_line(SERVICES.message_text(msg::kSortArguments));
    ABEND();
}

void check_arguments(int idlen, int idpos, int reclen, int idtype) {
    if (idtype < kSortKeyText || idtype > kSortKeyReal) bad_arguments();
    if (reclen <= 0) bad_arguments();
    if (idlen <= 0 || idlen > reclen) bad_arguments();
    if (idpos <= 0) bad_arguments();
    if (static_cast<int64_t>(idpos) + idlen - 1 > reclen) bad_arguments();
    if (idtype == kSortKeyInteger && idlen != 2 && idlen != 4) {
        write_console_items({" IDTYPE=", idtype, " IDLEN=", idlen});
        bad_arguments();
    }
    if (idtype == kSortKeyReal && idlen != 4 && idlen != 8) bad_arguments();
}

// The records with their key description; record numbers are 1-based.
class SortedRecords {
public:
    SortedRecords(std::span<std::byte> records, int idlen, int idpos, int reclen, int idtype,
                  std::span<std::byte> companion, int m)
        : records_(records),
          companion_(companion),
          key_offset_(static_cast<size_t>(idpos - 1)),
          idlen_(idlen),
          reclen_(static_cast<size_t>(reclen)),
          idtype_(idtype),
          m_(m > 0 ? static_cast<size_t>(m) : 0) {}

    // Whether record a may stay before record b: key(a) <= key(b). A comparison with a NaN
    // is false, so it counts as out of order.
    bool in_order(int64_t a, int64_t b) const {
        const std::byte* ka = key(a);
        const std::byte* kb = key(b);
        switch (idtype_) {
            case kSortKeyText:
                for (int i = 0; i < idlen_; ++i)
                    if (ka[i] != kb[i]) return ka[i] < kb[i];
                return true;
            case kSortKeyInteger:
                return load_le_signed(ka, idlen_) <= load_le_signed(kb, idlen_);
            default:
                return idlen_ == 4 ? load_f32(ka) <= load_f32(kb) : load_f64(ka) <= load_f64(kb);
        }
    }

    void exchange(int64_t a, int64_t b) {
        swap_bytes(records_, a, b, reclen_);
        if (m_ > 0) swap_bytes(companion_, a, b, m_);
    }

private:
    const std::byte* key(int64_t i) const {
        return records_.data() + static_cast<size_t>(i - 1) * reclen_ + key_offset_;
    }
    static void swap_bytes(std::span<std::byte> area, int64_t a, int64_t b, size_t length) {
        std::byte* ra = area.data() + static_cast<size_t>(a - 1) * length;
        std::byte* rb = area.data() + static_cast<size_t>(b - 1) * length;
        for (size_t i = 0; i < length; ++i) std::swap(ra[i], rb[i]);
    }

    std::span<std::byte> records_;
    std::span<std::byte> companion_;
    size_t key_offset_;
    int idlen_;
    size_t reclen_;
    int idtype_;
    size_t m_;
};

}  // namespace

void IDSORT(std::span<std::byte> records, int n, int idlen, int idpos, int reclen, int idtype,
            std::span<std::byte> companion, int m) {
    check_arguments(idlen, idpos, reclen, idtype);
    if (n < 2) return;
    const auto count = static_cast<size_t>(n);
    if (records.size() / static_cast<size_t>(reclen) < count ||
        (m > 0 && companion.size() / static_cast<size_t>(m) < count)) {
        contract_fault("IDSORT arrays");
    }
    SortedRecords sorted(records, idlen, idpos, reclen, idtype, companion, m);
    int64_t p = 1;
    while (p < n) p *= 2;
    for (int64_t gap = p / 2 - 1 > 1 ? p / 2 - 1 : 1; gap >= 1; gap /= 2) {
        for (int64_t i = 1; i <= n - gap; ++i) {
            if (sorted.in_order(i, i + gap)) continue;
            sorted.exchange(i, i + gap);
            // The step back after an exchange is one record, not one gap.
            for (int64_t j = i - 1; j >= 1 && !sorted.in_order(j, j + gap); --j)
                sorted.exchange(j, j + gap);
        }
    }
}

}  // namespace korva
