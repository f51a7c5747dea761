// Reported messages shown through the service seam and the fatal stop; see service_report.h.
#include "engine/core/service_report.h"

#include <string>

#include "engine/core/listing_markup.h"
#include "engine/files/fatal_stop.h"
#include "engine/files/formatted_io.h"
#include "engine/files/service_seam.h"

namespace korva {

namespace {

// Turns a message number into output through SERVICES. The form decides whether the message is
// fetched as a line or as a format text and where it is written. Both fatal forms print before
// they call ABEND, so the message is already out when the run stops.
constexpr int kListingUnit = 6;
constexpr int32_t kErrorLevel = 2;  // error blocks of level 2 hold errors, 1 warnings

// A text of blanks alone gives an empty view. Otherwise the last non-blank index sets the length:
// "AB  " has end 1 and keeps 2 characters.
std::string_view without_trailing_blanks(std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

}  // namespace

void report_message(ReportForm form, int number, TextView text) {
    switch (form) {
        case ReportForm::FatalLine:
            print_and_console(SERVICES.message_text(number));
            ABEND();
        case ReportForm::FatalFormat: {
            const std::string format = SERVICES.message_format(number);
            print_and_console(without_trailing_blanks(TextView(format).until_nul()));
            ABEND();
        }
        case ReportForm::ErrorFormat:
            EBEGIN(kErrorLevel);
            write_unit(kListingUnit, SERVICES.message_format(number), {});
            EEND();
            return;
        case ReportForm::LineAndText:
            SERVICES.print_line(SERVICES.message_text(number) + std::string(text.str()));
            return;
    }
}

}  // namespace korva
