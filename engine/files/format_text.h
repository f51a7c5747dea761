// Format texts: the column-format notation in which the engine lays out listing lines,
// console lines and fixed-column records, and reads fixed-column records. The items are
// r Iw[.m], r Fw.d, r Ew.d, r Dw.d (E with D as the exponent letter), r Gw.d, r Aw, A, nX, Tn,
// /, 'text' (with '' for an apostrophe), nHtext, the scale factor nP (until the next P) and
// r( ... ) groups; writing stops at the next data item or the closing parenthesis once the
// values run out, and leftover values revert to the last top-level group. A number too wide
// for its field is written with fewer decimals, else fewer exponent digits, else whole in a
// wider field after a blank: only a value that is not defined (or a text under a numeric item)
// writes asterisks.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korva {

// One data value of a formatted write.
struct FormatValue {
    enum class Kind { Integer, Real, Text, Undefined };
    FormatValue(std::int32_t v) : kind(Kind::Integer), integer(v) {}
    FormatValue(std::int64_t v) : kind(Kind::Integer), integer(v) {}
    FormatValue(std::int16_t v) : kind(Kind::Integer), integer(v) {}
    FormatValue(float v) : kind(Kind::Real), real(v) {}
    FormatValue(double v) : kind(Kind::Real), real(v) {}
    FormatValue(std::string_view v) : kind(Kind::Text), text(v) {}
    FormatValue(const char* v) : kind(Kind::Text), text(v) {}

    // A statistic that has no value (no finite one): a numeric item writes asterisks across
    // its field, the mark of no value. A value too wide for its field is written whole instead.
    static FormatValue undefined() {
        FormatValue v(std::int32_t{0});
        v.kind = Kind::Undefined;
        return v;
    }
    // The value, or no value when it is not a finite number (a division by zero, say).
    static FormatValue of_finite(double v) { return std::isfinite(v) ? FormatValue(v) : undefined(); }

    Kind kind;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

// One data item filled by a formatted read.
struct FormatTarget {
    enum class Kind { Int16, Int32, Real32, Real64, Text };
    FormatTarget(std::int16_t& v) : kind(Kind::Int16), where(&v) {}
    FormatTarget(std::int32_t& v) : kind(Kind::Int32), where(&v) {}
    FormatTarget(float& v) : kind(Kind::Real32), where(&v) {}
    FormatTarget(double& v) : kind(Kind::Real64), where(&v) {}
    FormatTarget(std::span<char> v) : kind(Kind::Text), where(nullptr), text(v) {}

    Kind kind;
    void* where;
    std::span<char> text;
};

enum class FormatStatus {
    Ok,
    BadFormat,  // the format text does not follow the notation
    BadField,   // an input field does not hold what its item reads
    End,        // the input ended before a record could be read
};

// Number of data items of a format text, or -1 when it does not follow the notation.
int format_data_items(std::string_view format);

// Applies format to values; records OUT, in order. BadFormat leaves records empty.
FormatStatus format_write(std::string_view format, std::span<const FormatValue> values,
                          std::vector<std::string>& records);

// Supplies the next input record; false at end of input.
using RecordSource = std::function<bool(std::string& record)>;

// Reads targets from the records that next_record supplies, as format lays them out. Short
// records are read as if padded with blanks.
FormatStatus format_read(std::string_view format, std::span<const FormatTarget> targets,
                         const RecordSource& next_record);

}  // namespace korva
