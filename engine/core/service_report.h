// The narrow seam through which the low services (workspace, conversions, text utilities) hand
// a catalogue message to the listing, the console and the fatal stop, without depending on the
// message catalogue or the print service. The engine frame installs the real route at start;
// tests install a recorder and check the message numbers.
#pragma once

#include "engine/core/fixed_text.h"

namespace korva {

// How a reported message is shown.
enum class ReportForm {
    FatalLine,    // fetched as a line, printed in the listing and on the console, then ABEND
    FatalFormat,  // fetched as a format text, written as it stands (to its last non-blank) to
                  // the console and the listing, then ABEND
    ErrorFormat,  // a level-2 error block holding the message written onto unit 6 as a format
                  // text without data items; the engine goes on
    LineAndText,  // fetched as a line, `text` appended, printed in the listing
};

class ServiceReporter {
public:
    virtual ~ServiceReporter() = default;
    // Shows message `number` in the given form. The production route never returns from the
    // fatal forms; a test recorder may, and every caller then returns a harmless result.
    virtual void report(ReportForm form, int number, TextView text) = 0;
};

// The installed route. Written by the engine frame at start and by tests.
struct ReportRoute {
    ServiceReporter* reporter = nullptr;  // null until the frame installs one
};
extern ReportRoute REPORT_ROUTE;

// Hands the message to the installed route. With none installed a fatal form is a programming
// fault (the frame always installs one first) and stops the process; other forms are dropped.
void report_message(ReportForm form, int number, TextView text = {});

}  // namespace korva
