// The installed route of service reports; see service_report.h.
#include "engine/core/service_report.h"

#include "engine/core/contract.h"

namespace korva {

ReportRoute REPORT_ROUTE;

void report_message(ReportForm form, int number, TextView text) {
    if (REPORT_ROUTE.reporter != nullptr) {
        REPORT_ROUTE.reporter->report(form, number, text);
        return;
    }
    if (form == ReportForm::FatalLine || form == ReportForm::FatalFormat) {
        contract_fault("fatal service message reported before a route was installed");
    }
}

}  // namespace korva
