// How the low services (workspace, number conversions, text utilities) show a catalogue
// message they report: through the service seam of engine/files/service_seam.h (catalogue texts,
// the print service) and the fatal stop, so that they name only the message and its form.
#pragma once

#include "engine/files/fixed_text.h"

namespace korva {

enum class ReportForm {
    FatalLine,    // fetched as a line, printed in the listing and on the console, then ABEND
    FatalFormat,  // fetched as a format text, written as it stands (to its last non-blank) in
                  // the listing and on the console, then ABEND
    ErrorFormat,  // a level-2 error block holding the message written onto the listing unit 6
                  // as a format text without data items
    LineAndText,  // fetched as a line with `text` appended, printed in the listing
};

// Shows message `number` in the given form. The fatal forms never return.
void report_message(ReportForm form, int number, TextView text = {});

}  // namespace korva
