// The per-entry columns of an open input dataset as raw arrays, each checked once over its
// entries: the case reader fetches them once per case rather than once per field.
#pragma once

#include <cstdint>

#include "engine/data/dataset_descriptor.h"
#include "engine/files/little_endian.h"

namespace korva {

struct EntryColumns {
    const unsigned char* loc;
    const unsigned char* wid;
    const unsigned char* dec;
    const unsigned char* typ;
    const unsigned char* var;
    const unsigned char* md1;
    const unsigned char* md2;
    const unsigned char* wloc;
    const unsigned char* wwid;
    const unsigned char* wdec;
    const unsigned char* wtyp;

    // The columns of D's entries 1..n, each checked to hold n entries.
    EntryColumns(const Dataset& D, int32_t n) {
        const Workspace& W = D.workspace();
        // The descriptor is fetched once.
        const unsigned char* d = W.bytes(D.id(), kDescriptorWords * Workspace::kWordBytes);
        auto col = [&](DsdescWord f, int bytes) {
            return W.bytes(load_i32(d + Workspace::kWordBytes * f), n * bytes);
        };
        loc = col(LOCCOL, 2);
        wid = col(WIDCOL, 2);
        dec = col(DECCOL, 2);
        typ = col(TYPCOL, 1);
        var = col(VARCOL, 2);
        md1 = col(MD1COL, 4);
        md2 = col(MD2COL, 4);
        wloc = col(WLOCOL, 2);
        wwid = col(WWICOL, 2);
        wdec = col(WDECOL, 2);
        wtyp = col(WTYPCOL, 1);
    }
    // Element k (from 1) of a 16-bit or 32-bit column.
    static int16_t at16(const unsigned char* c, int32_t k) { return load_i16(c + 2 * (k - 1)); }
    static int32_t at32(const unsigned char* c, int32_t k) { return load_i32(c + 4 * (k - 1)); }
};

}  // namespace korva
