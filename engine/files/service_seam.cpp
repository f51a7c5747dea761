// The standalone services behind the seam: absent catalogue messages, listing lines onto
// unit 6 when it is connected (else the console), and an empty unit table.
#include "engine/files/service_seam.h"

#include "platform/console.h"
#include "platform/platform.h"

namespace korva {

namespace {

// Message format that an absent catalogue message gives: one record holding one blank.
constexpr std::string_view kAbsentFormat = "(1X)";
// Results listing unit and the pieces of a long printed text.
constexpr int kListingUnit = 6;
constexpr std::size_t kLongPiece = 100;

void listing_line(std::string_view line) {
    if (PLATFORM.units.connected(kListingUnit))
        PLATFORM.units.write_record(kListingUnit, line);
    else
        console_line(line);
}

void fill(ServiceSeamRecord& s) {
    s.message_text = [](int) { return std::string(); };
    s.message_format = [](int) { return std::string(kAbsentFormat); };
    s.print_line = listing_line;
    s.listing_open = [] { return PLATFORM.units.connected(kListingUnit); };
    s.print_long = [](std::string_view text1, std::string_view text2, int unit) {
        std::string all = std::string(text1) + std::string(text2);
        for (std::size_t at = 0; at == 0 || at < all.size(); at += kLongPiece) {
            std::string_view piece = std::string_view(all).substr(at, kLongPiece);
            if (unit == 0)
                console_line(piece);
            else
                listing_line(piece);
        }
    };
    s.host_message = [](std::string_view) {};
    s.unit_path = [](int, int) { return std::string(); };
    s.free_unit = [](int) {};
    s.parameter_file = [] { return std::string(); };
    s.refuse_step = [] {};
    s.step_output = [](const std::string&) { return true; };
}

}  // namespace

ServiceSeamRecord::ServiceSeamRecord() { fill(*this); }

ServiceSeamRecord SERVICES;

void reset_services() { fill(SERVICES); }

}  // namespace korva
