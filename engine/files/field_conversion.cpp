// Field conversion between the record field types; see field_conversion.h. Runs once per
// requested variable of every case read, so it keeps to fixed tables and stack buffers.
#include "engine/files/field_conversion.h"

#include <algorithm>
#include <cmath>

#include "engine/files/decimal_text.h"
#include "engine/files/little_endian.h"

namespace korva {

namespace {

using field_conversion_detail::kMaxDecimals;
using field_conversion_detail::kPow10Real;
constexpr int64_t kPow10[kMaxDecimals + 1] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

// 10^n for any n, exact from the table where it reaches.
double pow10_real(int64_t n) {
    return (n >= 0 && n <= kMaxDecimals) ? kPow10Real[n] : std::pow(10.0, static_cast<double>(n));
}

// The strict integer scan of text(1:width), refused when the field is not inside the text.
template <class Add>
bool scan_strict(TextView text, int width, bool& negative, Add add) {
    negative = false;
    if (width <= 0 || text.size() < width) return false;
    return field_conversion_detail::scan_strict(text.data(), width, negative, add);
}

// The real scan: true with value in v on success.
bool scan_real(TextView text, int width, double& v) {
    const TextView f = text.sub(1, width);
    if (width <= 0 || f.size() < width) return false;
    const int last = f.trimmed_size();
    int p = 1;
    while (p <= last && f(p) == kBlank) ++p;
    if (p > last) return false;
    bool negative = false;
    if (is_sign(f(p))) {
        if (p == last) return false;
        negative = f(p) == '-';
        ++p;
    }
    double value = 0.0;
    int digits = 0;
    int after_point = 0;
    bool point = false;
    int64_t exponent = 0;
    for (; p <= last; ++p) {
        const char c = f(p);
        if (is_digit(c)) {
            value = value * 10.0 + (c - '0');
            ++digits;
            if (point) ++after_point;
        } else if (c == '.' && !point) {
            // A point needs a digit somewhere beside it: "5." and ".5" read, "-." does not.
            if (p == last && digits == 0) return false;
            point = true;
        } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && p < last && digits > 0) {
            int32_t status = 0;
            exponent = CHRINT(f.sub(p + 1, last - p), last - p, status);
            if (status != 0) return false;
            break;
        } else {
            return false;  // a blank between digits, a second point, a letter
        }
    }
    if (digits == 0) return false;
    v = value / pow10_real(after_point) * pow10_real(exponent);
    if (negative) v = -v;
    return true;
}

// Right-justifies k into out with leading blanks; false when it needs more than its size.
bool write_integer(int64_t k, TextRef out) {
    char digits[kDecimalChars];
    const int n = decimal_text(k, digits);
    if (n > out.size()) return false;
    const int lead = out.size() - n;
    out.sub(1, lead).fill(kBlank);
    out.sub(lead + 1, n).assign(TextView(digits, n));
    return true;
}

// Inserts the decimal point before the last td characters of a right-justified number,
// whose field has at least td + 1 columns.
void insert_point(TextRef out, int td) {
    const int w = out.size();
    const int at = w - td;  // column of the point
    if (out(1) != kBlank) {
        out.fill('*');  // no column is free for the point
        return;
    }
    for (int c = 1; c < at; ++c) out.set(c, out(c + 1));
    out.set(at, '.');
    bool minus = false;
    for (int c = at + 1; c <= w; ++c) {
        if (out(c) == '-') minus = true;
        if (out(c) == kBlank || out(c) == '-') out.set(c, '0');
    }
    if (minus) {
        if (at < 2) {
            out.fill('*');
        } else {
            out.set(at - 1, '-');
        }
    }
}

// Stores k into the target field; false when the target type cannot take it.
bool write_target(int64_t k, TextRef out, int td, char tt) {
    if (tt == 'I') {
        const int w = out.size();
        if (w > 8) return false;
        if (w < 4) {
            // Values beyond the width's range are held at its bound rather than cut to bytes.
            const int64_t top = (int64_t{1} << (8 * w - 1)) - 1;
            k = std::clamp(k, -top - 1, top);
        }
        store_le(out.data(), static_cast<uint64_t>(k), w);
        return true;
    }
    const bool point = tt == 'D' && td >= 1;
    if (point && out.size() - td < 1) return false;  // the point would fall before column 1
    if (!write_integer(k, out)) {
        out.fill('*');
        return true;
    }
    if (point) insert_point(out, td);
    return true;
}

bool write_real(double v, TextRef out) {
    if (out.size() == 8) {
        store_f64(out.data(), v);
    } else if (out.size() == 4) {
        store_f32(out.data(), static_cast<float>(v));
    } else {
        return false;
    }
    return true;
}

bool decimals_ok(int d) { return d >= 0 && d <= kMaxDecimals; }

// The value read from a source field: an integer with decimals, or a real at face value.
struct SourceValue {
    bool is_integer = false;
    int64_t k = 0;
    int decimals = 0;
    double v = 0.0;
};

bool read_source(TextView f, int sd, char st, SourceValue& out) {
    const int w = f.size();
    int32_t status = 0;
    switch (st) {
        case 'F':
            if (w == 8) {
                out.v = load_f64(f.data());
            } else if (w == 4) {
                out.v = load_f32(f.data());
            } else {
                return false;
            }
            return true;
        case 'I':
            if (w < 1 || w > 4 || !decimals_ok(sd)) return false;
            out = {true, BININT(f), sd, 0.0};
            return true;
        case 'C':
            if (w < 10) {
                const int32_t k = CHRINT(f, w, status);
                if (status == 0) {
                    if (!decimals_ok(sd)) return false;
                    out = {true, k, sd, 0.0};
                    return true;
                }
            } else {
                const double d = CHRDBL(f, w, status);
                if (status == 0) {
                    if (!decimals_ok(sd)) return false;
                    out.v = d / kPow10Real[sd];
                    return true;
                }
            }
            return scan_real(f, w, out.v);
        case 'D':
            return scan_real(f, w, out.v);
        default:
            return false;
    }
}

bool convert(TextView f, int sd, char st, TextRef out, int td, char tt) {
    SourceValue s;
    if (!read_source(f, sd, st, s)) return false;
    if (s.is_integer) return field_conversion_detail::write_digits(s.k, s.decimals, out, td, tt);
    if (tt == 'F') return write_real(s.v, out);
    if (!decimals_ok(td)) return false;
    int64_t k = 0;
    if (!scaled_real_integer(s.v * kPow10Real[td], k)) return false;
    return write_target(k, out, td, tt);
}

bool has_fill(TextView fill) {
    for (int p = 1; p <= std::min(fill.size(), 4); ++p) {
        if (fill(p) != kNul) return true;
    }
    return false;
}

}  // namespace

bool field_conversion_detail::write_digits(int64_t k, int sd, TextRef out, int td, char tt) {
    if (tt == 'F') return write_real(static_cast<double>(k) / kPow10Real[sd], out);
    if (!decimals_ok(td)) return false;
    if (td > sd) {
        k *= kPow10[td - sd];
    } else if (td < sd) {
        // Halves are rounded away from zero.
        const int64_t h = 5 * kPow10[sd - td - 1];
        k = (k < 0 ? k - h : k + h) / kPow10[sd - td];
    }
    // A rescaled value outside 32 bits is refused rather than wrapped.
    if (k > INT32_MAX || k < INT32_MIN) return false;
    return write_target(k, out, td, tt);
}

int32_t CHRINT(TextView text, int width, int32_t& status) {
    uint32_t value = 0;  // wide fields wrap, as integer digit accumulation does
    bool negative = false;
    const bool ok =
        scan_strict(text, width, negative, [&](unsigned d) { value = value * 10u + d; });
    status = ok ? 0 : -1;
    if (!ok) return kBadIntScan;
    return static_cast<int32_t>(negative ? 0u - value : value);
}

double CHRDBL(TextView text, int width, int32_t& status) {
    double value = 0.0;
    bool negative = false;
    const bool ok =
        scan_strict(text, width, negative, [&](unsigned d) { value = value * 10.0 + d; });
    status = ok ? 0 : -1;
    if (!ok) return kBadRealScan;
    return negative ? -value : value;
}

double TXTREA(TextView text, int width, int32_t& status) {
    double v = 0.0;
    const bool ok = scan_real(text, width, v);
    status = ok ? 0 : -1;
    return ok ? v : kBadRealScan;
}

int32_t BININT(TextView field) {
    const int w = field.size();
    if (w < 1 || w > 4) return 0;
    return static_cast<int32_t>(load_le_signed(field.data(), w));
}

void CNVFLD(TextView src, int sl, int sw, int sd, char st, TextRef dst, int tl, int tw, int td,
            char tt, TextView fill, int32_t& status) {
    status = 0;
    const TextRef out = dst.sub(tl, tw);
    if (tw <= 0 || out.size() != tw) {
        status = -1;  // the target is not inside its record: nothing may be written
        return;
    }
    const TextView f = src.sub(sl, sw);
    const bool inside = sw > 0 && f.size() == sw;
    if (inside && st == 'A') {
        out.assign(f);
        return;
    }
    if (inside && st == 'C' && tt == 'C' && sw == tw && sd == td) {
        out.assign(f);
        return;
    }
    if (inside && convert(f, sd, st, out, td, tt)) return;
    status = -1;
    if (has_fill(fill)) {
        out.assign(fill.sub(1, tw));
        status = 0;
    }
}

}  // namespace korva
