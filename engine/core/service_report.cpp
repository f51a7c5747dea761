// The installed route of service reports; see service_report.h.
#include "engine/core/service_report.h"

#include <cstdio>
#include <cstdlib>

namespace korva {

ReportRoute REPORT_ROUTE;

void report_message(ReportForm form, int number, TextView text) {
    if (REPORT_ROUTE.reporter != nullptr) {
        REPORT_ROUTE.reporter->report(form, number, text);
        return;
    }
    if (form == ReportForm::FatalLine || form == ReportForm::FatalFormat) {
        std::fprintf(stderr, "fatal service message %d reported before a route was installed\n",
                     number);
        std::abort();
    }
}

}  // namespace korva
