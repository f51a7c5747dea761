// The byte layout of the TABLES request record and of the matrix request header: little-endian
// fields at fixed offsets, flags as one byte each (all bits set for true).
#include "engine/programs/tabulation/tables/table_request.h"

#include <cstring>

#include "engine/files/little_endian.h"

namespace korva::tables {

namespace {

// Written for true; Reader::byte accepts any nonzero byte, so a stored 1 reads as true and goes
// back out as 0xFF.
constexpr unsigned char kTrue = 0xFF;

// Walks the record field by field in record order, so that writing and reading share one list.
template <typename Bytes>
class Cursor {
public:
    explicit Cursor(Bytes bytes) : bytes_(bytes) {}
    // Hands out the next n bytes and moves past them, so a field's offset is the sum of the widths
    // before it: after the seven leading 32-bit fields, repeat_filter starts at byte 28. The
    // widths asked for must not add up to more than the span holds.
    unsigned char* at(std::size_t n) {
        // The cast lets one class serve both directions: Reader only loads through the pointer,
        // and Writer's span is mutable to begin with.
        unsigned char* p = const_cast<unsigned char*>(bytes_.data()) + offset_;
        offset_ += n;
        return p;
    }

private:
    Bytes bytes_;
    std::size_t offset_ = 0;
};

// Method names and widths mirror Reader's, so walk can call text and raw on either one; a width
// changed here must change there too.
struct Writer {
    Cursor<std::span<unsigned char, kRequestBytes>> c;
    void i32(int32_t v) { store_i32(c.at(4), v); }
    void i16(int16_t v) { store_i16(c.at(2), v); }
    void f32(float v) { store_f32(c.at(4), v); }
    void byte(bool v) { *c.at(1) = v ? kTrue : 0; }
    void chr(char v) { *c.at(1) = static_cast<unsigned char>(v); }
    template <int N>
    void text(const FixedText<N>& t) {
        std::memcpy(c.at(N), t.data(), N);
    }
    void raw(const unsigned char* p, std::size_t n) { std::memcpy(c.at(n), p, n); }
};

struct Reader {
    Cursor<std::span<const unsigned char, kRequestBytes>> c;
    int32_t i32() { return load_i32(c.at(4)); }
    int16_t i16() { return load_i16(c.at(2)); }
    float f32() { return load_f32(c.at(4)); }
    bool byte() { return *c.at(1) != 0; }
    char chr() { return static_cast<char>(*c.at(1)); }
    template <int N>
    void text(FixedText<N>& t) {
        std::memcpy(t.data(), c.at(N), N);
    }
    void raw(unsigned char* p, std::size_t n) { std::memcpy(p, c.at(n), n); }
};

// The fields in record order; io is a Writer (values read from r) or a Reader (stored into r).
template <typename Io, typename Request>
void walk(Io& io, Request& r) {
    // The direction is picked at compile time: the assignment into v exists only for a Reader, and
    // a Writer leaves the record as it is.
    auto i32 = [&](auto& v) {
        if constexpr (std::is_same_v<Io, Writer>)
            io.i32(v);
        else
            v = io.i32();
    };
    auto i16 = [&](auto& v) {
        if constexpr (std::is_same_v<Io, Writer>)
            io.i16(v);
        else
            v = io.i16();
    };
    auto byte = [&](auto& v) {
        if constexpr (std::is_same_v<Io, Writer>)
            io.byte(v);
        else
            v = io.byte();
    };
    auto chr = [&](auto& v) {
        if constexpr (std::is_same_v<Io, Writer>)
            io.chr(v);
        else
            v = io.chr();
    };
    i32(r.repeat_high);
    i32(r.repeat_low);
    i32(r.repeat_number);
    i32(r.repeat_item);
    i32(r.col_code_count);
    i32(r.key_count);
    i32(r.zero_weight_count);
    io.raw(r.repeat_filter.data(), r.repeat_filter.size());
    chr(r.decp_digit);
    chr(r.decs_digit);
    chr(r.decs_digit2);
    for (auto* v : {&r.row_pos, &r.col_pos, &r.weight_pos, &r.mean_pos, &r.row_scale, &r.col_scale,
                    &r.weight_scale, &r.weight_md1, &r.weight_md2, &r.row_md1, &r.row_md2,
                    &r.col_md1, &r.col_md2, &r.row_low, &r.row_high, &r.col_low, &r.col_high})
        i32(*v);
    if constexpr (std::is_same_v<Io, Writer>)
        io.f32(r.mean_factor);
    else
        r.mean_factor = io.f32();
    for (auto* v : {&r.table_no, &r.row_var, &r.col_var, &r.mean_var, &r.no_grid, &r.ntil,
                    &r.filter_idx, &r.repeat_idx, &r.weight_var})
        i16(*v);
    // One byte per Flag in enum order, 22 in all. A flag added to the enum lengthens the record
    // and moves the names, the title and all that follows.
    for (auto& f : r.flags) byte(f);
    io.text(r.filter_name);
    io.text(r.repeat_name);
    io.text(r.row_name);
    io.text(r.col_name);
    io.text(r.weight_name);
    io.text(r.mean_name);
    io.text(r.title);
    // Eight bytes that belong to no field: written as zeros, and stepped over on reading so that
    // ndec is taken from its own offset.
    int32_t zero = 0;
    i32(zero);
    zero = 0;
    i32(zero);
    i32(r.ndec);
    byte(r.repeat_active);
    byte(r.prin_matr);
    // The last byte of the walk. Without repeat_filter the fields take 350 bytes, which leaves at
    // most 609 for kFilterBytes within kRequestBytes.
    byte(r.ebms);
}

}  // namespace

void encode_request(const TableRequest& r, std::span<unsigned char, kRequestBytes> out) {
    Writer w{Cursor<std::span<unsigned char, kRequestBytes>>(out)};
    TableRequest copy = r;
    walk(w, copy);
}

// Starts from a default record, so row_range_given, col_range_given and ranges_seen, which walk
// does not carry, come back false whatever they were at encoding.
TableRequest decode_request(std::span<const unsigned char, kRequestBytes> in) {
    Reader rd{Cursor<std::span<const unsigned char, kRequestBytes>>(in)};
    TableRequest r;
    walk(rd, r);
    return r;
}

// Word k takes bytes 2k and 2k + 1, so word 7 ends at byte 15, the last of the header.
void encode_header(const RequestHeader& h, std::span<unsigned char, kRequestHeaderBytes> out) {
    for (std::size_t k = 0; k < h.size(); ++k) store_i16(out.data() + 2 * k, h[k]);
}

RequestHeader decode_header(std::span<const unsigned char, kRequestHeaderBytes> in) {
    RequestHeader h{};
    for (std::size_t k = 0; k < h.size(); ++k) h[k] = load_i16(in.data() + 2 * k);
    return h;
}

}  // namespace korva::tables
