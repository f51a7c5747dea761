// Field-to-number conversions of fixed-column text (CVT). The status of the last conversion is
// library-wide (KORVAC.cvt_status), so conversions are not reentrant.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvac {

class CVT {
public:
    // Outcome of the last conversion.
    enum Status { kConverted = 0, kForeignCharacters = 1, kOutOfRange = 2, kBlank = 3 };

    // Value returned by FtoDouble and FtoLong for a field that cannot be converted; also the
    // dictionaries' marker of an absent first missing-data code.
    static constexpr double kDoubleError = 1.5e9;
    static constexpr std::int32_t kLongError = 1500000000;
    // Longest field accepted (the scratch copy's capacity).
    static constexpr int kMaxFieldLength = 29;

    // The field of record from start (0-based), at most length characters (ending early at the
    // end of record or a NUL), as a floating-point number; kDoubleError on any failure.
    static double FtoDouble(std::string_view record, int start, int length);
    // As FtoDouble, as a base-10 32-bit integer; kLongError on any failure.
    static std::int32_t FtoLong(std::string_view record, int start, int length);
    // FtoLong cut to 16 bits: 0 for a failure or a value outside -32768..32767.
    static std::int32_t FtoShort(std::string_view record, int start, int length);
    // Status of the last conversion.
    static int LastStatus();
};

}  // namespace korvac
