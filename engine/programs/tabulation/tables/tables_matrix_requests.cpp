// Matrix-of-tables requests on work units 5 and 4. A list record holds n (32-bit), the n
// variable numbers and the n list indexes (16-bit); converted, it goes on with the n first and
// n second missing-data codes (32-bit, scaled) and the n positions in the case record.
#include "engine/programs/tabulation/tables/tables_matrix_requests.h"

#include <bit>
#include <string>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/files/little_endian.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/common/program_frame.h"

namespace korva::tables {

namespace {

using Bytes = std::vector<std::uint8_t>;

void put_i32(Bytes& b, int32_t v) {
    b.resize(b.size() + 4);
    store_i32(b.data() + b.size() - 4, v);
}

void put_i16(Bytes& b, int32_t v) {
    b.resize(b.size() + 2);
    store_i16(b.data() + b.size() - 2, int16_t(v));
}

}  // namespace

// The request record goes to unit 5 before the lists are checked, followed by two list records. A
// square request writes its row list twice, so a kept request takes three records in either case.
MatrixRead read_matrix_request(TablesState& s, RequestStatement& q, Workspace& W) {
    TableRequest& r = q.request;
    // A repeat_idx left at 0 is what TABMAT later takes as a request without repetitions.
    r.filter_idx = r.repeat_idx = 0;
    r.weight_pos = r.mean_pos = 0;
    r.ndec = s.recode_decimals;
    if (r.weight_var != 0) r.weight_pos = list_index(s, r.weight_var);
    find_filters(s, r, W);
    Bytes record(kRequestHeaderBytes + kRequestBytes);
    encode_header(q.header, std::span<unsigned char, kRequestHeaderBytes>(record.data(),
                                                                          kRequestHeaderBytes));
    encode_request(r, std::span<unsigned char, kRequestBytes>(record.data() + kRequestHeaderBytes,
                                                              kRequestBytes));
    unit_write(kMatrixRequestUnit, record);
    const bool square = q.header[0] == 1;
    const std::vector<int16_t>* lists[2] = {&q.rows, square ? &q.rows : &q.columns};
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<int16_t>& list = *lists[pass];
        const int32_t n = int32_t(list.size());
        if (n < 1) {
            program::fail(program::Printing::Paged, msg::kTabEmptyMatrixList);
            return MatrixRead::Failed;
        }
        if (n > kMaxMatrixList) {
            program::fail(program::Printing::Paged, msg::kTabMatrixListTooLong, {n});
            // The run goes on without the request, and ends with 16 for the matrices it lacks.
            s.results_left_out = true;
            // One record back for the request and one for a list already written: a row list that
            // is too long backs up one record, a column list that is too long two. The next
            // request then overwrites them.
            for (int k = 0; k <= pass; ++k) unit_backspace(kMatrixRequestUnit);
            return MatrixRead::Dropped;
        }
        Bytes lr;
        put_i32(lr, n);
        // Variable numbers first, then their list indexes in the same order;
        // convert_matrix_requests finds index k at place n + k.
        for (int16_t v : list) put_i16(lr, v);
        for (int16_t v : list) put_i16(lr, list_index(s, v));
        unit_write(kMatrixRequestUnit, lr);
    }
    return MatrixRead::Kept;
}

void convert_matrix_requests(TablesState& s, Workspace& W) {
    // The end mark stops the read loop after the last request.
    unit_end_file(kMatrixRequestUnit);
    unit_rewind(kMatrixRequestUnit);
    std::string record;
    while (unit_read(kMatrixRequestUnit, record)) {
        auto* bytes = reinterpret_cast<unsigned char*>(record.data());
        // Decoded from, and encoded back into, the bytes behind the header, so the header passes
        // to unit 4 unchanged.
        TableRequest r = decode_request(std::span<const unsigned char, kRequestBytes>(
            bytes + kRequestHeaderBytes, kRequestBytes));
        complete_request(s, r, W);
        encode_request(
            r, std::span<unsigned char, kRequestBytes>(bytes + kRequestHeaderBytes, kRequestBytes));
        unit_write(kMatrixWorkUnit,
                   std::span<const std::uint8_t>(
                       reinterpret_cast<const std::uint8_t*>(record.data()), record.size()));
        for (int pass = 0; pass < 2; ++pass) {
            std::string list;
            if (!unit_read(kMatrixRequestUnit, list)) break;
            const auto* lb = reinterpret_cast<const unsigned char*>(list.data());
            const int32_t n = load_i32(lb);
            // The count, numbers and indexes are copied as they stand, 4 + 4n bytes, and ten more
            // bytes per variable follow. For n = 2 that is 12 bytes growing to 32.
            Bytes out(lb, lb + 4 + 4 * std::size_t(n));
            const std::size_t count = static_cast<std::size_t>(n);
            std::vector<int32_t> md1(count), md2(count), pos(count);
            for (int32_t k = 0; k < n; ++k) {
                const int32_t p = load_i16(lb + 4 + 2 * std::size_t(n + k));
                // A negative variable number is a recoded variable, whose decimals come from the
                // recode setting instead of the dictionary.
                const bool recoded = load_i16(lb + 4 + 2 * std::size_t(k)) < 0;
                const int32_t scale =
                    power_of_ten(recoded ? s.recode_decimals : VARDEC(s.dataset, W, p));
                // VARMD1 and VARMD2 return the bits of a float in an integer, so bit_cast is
                // needed; an ordinary conversion would turn the bit pattern itself into a number.
                md1[std::size_t(k)] =
                    scaled_missing_code(std::bit_cast<float>(VARMD1(s.dataset, W, p)), scale);
                md2[std::size_t(k)] =
                    scaled_missing_code(std::bit_cast<float>(VARMD2(s.dataset, W, p)), scale);
                pos[std::size_t(k)] = p;
            }
            // decode_list reads the blocks by offset, so this order is fixed: first codes, second
            // codes, positions.
            for (int32_t v : md1) put_i32(out, v);
            for (int32_t v : md2) put_i32(out, v);
            for (int32_t v : pos) put_i16(out, v);
            unit_write(kMatrixWorkUnit, out);
        }
    }
    // Unit 5 goes back to its start, where run_pairs will write the pair records; unit 4 gets its
    // end mark and is rewound for reading.
    unit_rewind(kMatrixRequestUnit);
    unit_end_file(kMatrixWorkUnit);
    unit_rewind(kMatrixWorkUnit);
}

}  // namespace korva::tables
