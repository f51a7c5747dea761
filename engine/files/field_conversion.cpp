// Field conversion between the record field types; see field_conversion.h. Runs once per
// requested variable of every case read, so it keeps to fixed tables and stack buffers.
#include "engine/files/field_conversion.h"

#include <algorithm>
#include <cmath>

#include "engine/files/decimal_text.h"
#include "engine/files/little_endian.h"

namespace korva {

namespace {

using fileformat::kMaxDecimals;
using fileformat::kPow10;
using fileformat::kPow10Real;

// The field text(1:width) as the file format's rule reads it; empty when it is not inside text.
std::string_view field_of(TextView text, int width) {
    if (width <= 0 || text.size() < width) return {};
    return std::string_view(text.data(), static_cast<std::size_t>(width));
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
        case 'C': {
            fileformat::FieldNumber n;
            if (fileformat::read_field_number(field_of(f, w), sd, n) != fileformat::NumberRefusal::kNone)
                return false;
            out = {n.is_integer, n.integer, n.decimals, n.value};
            return true;
        }
        case 'D':
            return fileformat::scan_written_number(field_of(f, w), out.v);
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
    const std::string_view f = field_of(text, width);
    const bool ok = !f.empty() && fileformat::scan_strict(f.data(), width, negative, [&](unsigned d) {
        value = value * 10u + d;
    });
    status = ok ? 0 : -1;
    if (!ok) return kBadIntScan;
    return static_cast<int32_t>(negative ? 0u - value : value);
}

double CHRDBL(TextView text, int width, int32_t& status) {
    double v = 0.0;
    const bool ok = fileformat::scan_strict_real(field_of(text, width), v);
    status = ok ? 0 : -1;
    return ok ? v : kBadRealScan;
}

double TXTREA(TextView text, int width, int32_t& status) {
    double v = 0.0;
    const bool ok = fileformat::scan_written_number(field_of(text, width), v);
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
