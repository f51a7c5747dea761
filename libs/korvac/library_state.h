// The library-wide state kept between export calls: the one shared returned text and the counter
// that names scratch files. Unguarded: the library is called from one thread. Written by
// automation_string.cpp and scratch_file.cpp.
#pragma once

namespace korvac {

struct KorvacRecord {
    char* shared_text = nullptr;        // the text last returned by an export, or null
    unsigned char scratch_counter = 0;  // scratch files made so far (8 bits, wraps)
    long live_strings = 0;              // automation strings allocated and not yet freed
    ~KorvacRecord();                    // frees the last shared text when the library unloads
};

extern KorvacRecord KORVAC;

}  // namespace korvac
