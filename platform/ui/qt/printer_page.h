// A printer set up from the session's page set-up, and the set-up read back from a printer.
#pragma once

#include "platform/ui/core/page_setup.h"

class QPrinter;

namespace korva::ui {

void apply_page_setup(QPrinter& printer, const PageSetup& setup);
PageSetup page_setup_of(const QPrinter& printer, const PageSetup& base);

}  // namespace korva::ui
