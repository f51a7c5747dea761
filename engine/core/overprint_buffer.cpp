// Overprint buffer of the print service (OVPBUF): lines that a program would overprint with "+"
// are merged into one held line, so the listing carries one line where a printer would have
// struck several. The held line goes straight to the listing, uncounted on the page.
#include <algorithm>

#include "engine/core/print_service.h"

namespace korva {

OvpbufRecord OVPBUF;

namespace {

void hold(std::string_view line) {
    OVPBUF.line.fill(' ');
    std::copy_n(line.begin(), std::min(line.size(), OVPBUF.line.size()), OVPBUF.line.begin());
    OVPBUF.held = true;
}

// The held line is written up to its last non-blank, and at least its carriage control.
void write_held() {
    size_t n = OVPBUF.line.size();
    while (n > 1 && OVPBUF.line[n - 1] == ' ') --n;
    write_listing_record(TextView(OVPBUF.line.data(), static_cast<int>(n)));
}

// Merges an overprint line into the held one from column 2 on; false at the first column where
// both lines carry different non-blank characters (the columns before it stay merged).
bool merge(std::string_view line) {
    for (size_t col = 1; col < OVPBUF.line.size(); ++col) {
        char incoming = col < line.size() ? line[col] : ' ';
        char& held = OVPBUF.line[col];
        if (held == ' ') {
            held = incoming;
        } else if (incoming != ' ' && incoming != held) {
            return false;
        }
    }
    return true;
}

}  // namespace

void BUFLIN(TextView text) {
    std::string_view line = text.str();
    if (OVPBUF.held && !line.empty() && line[0] == '+' && merge(line)) return;
    if (OVPBUF.held) write_held();
    hold(line);
}

void BUFFLS() {
    if (OVPBUF.held) write_held();
    OVPBUF.held = false;
}

void BUFRST() { OVPBUF.held = false; }

}  // namespace korva
