// REVOV: a typology of the cases of a dataset by iterative reallocation. The entry orders the
// run: the heading, title, filter and parameters, the dataset and the prepared case file, the
// classification stage, then the results stage; it sets the return code. The results stage
// (reports, regrouping, output dataset, tree) is not part of this build: a run that passes the
// classification ends with its message and return code 16.
#include <memory>

#include "engine/core/filter_statements.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/input_dataset.h"
#include "engine/data/logical_units.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/revov/revov_classify.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_run.h"
#include "platform/platform.h"

namespace korva {

namespace {

using namespace revov;

constexpr int32_t kConfigurationUnit = 9;

// The cards of the configuration file on unit 9.
matrix::CardSource configuration_cards() {
    return [](std::string& card) {
        return PLATFORM.units.read_record(kConfigurationUnit, card) == IoResult::Ok;
    };
}

int32_t heading_and_parameters(Parameters& p, Workspace& W) {
    HBEGIN(3);
    show(msg::kRevHeading);
    HEND();
    show(msg::kRevBanner);
    print_layout("(/,/,/,' ')");
    int32_t status = 0;
    RDFILT(p.title.ref(), W, p.filter, status);
    if ((status & 1) != 0) return 1;
    show(msg::kRevTitle, {p.title.str()});
    show(msg::kRevParameters);
    return read_parameters(p);
}

// The classification and the results; result 1 on failure.
int32_t classify(const Parameters& p, PreparedCases& cases, const PreparedRun& run) {
    ClassificationInput in;
    in.run = run;
    in.dtyp = p.dtyp;
    in.regr = p.regr;
    in.prin_init = p.prin_init;
    ConfigurationStore store;
    if (p.writ_conf) in.store = &store;
    if (p.init == kInco) {
        UOPEN(kConfigurationUnit, 'R', 'F');
        in.configuration = configuration_cards();
    }
    auto stage = std::make_unique<Stage>();
    ResultsFile results;
    const int32_t rc = TYALOC(cases, in, *stage, results);
    if (p.init == kInco) UCLOSE(kConfigurationUnit, 'K');
    if (rc != 0) return 1;
    // The results stage of a later build reads results and store here.
    return fail(msg::kRevResultsMissing);
}

int32_t run(Workspace& W) {
    auto p = std::make_unique<Parameters>();
    if (heading_and_parameters(*p, W) != 0) return 1;
    if (p->writ_data) return fail(msg::kRevOutputMissing);
    DataSetup d;
    if (TYPARM_DATA(*p, d, W) != 0) {
        if (d.open) CLSDS(d.dataset, 1, W);
        return 1;
    }
    if (p->maxc == 0) {
        show(msg::kRevNoCases);
        return 0;
    }
    auto cases = std::make_unique<PreparedCases>();
    PreparedRun prepared;
    if (TYDATA(*p, d, *cases, prepared, W) != 0) {
        if (d.open) CLSDS(d.dataset, 1, W);
        return 1;
    }
    return classify(*p, *cases, prepared);
}

}  // namespace

void REVOV(Workspace& W, int32_t& rc) {
    PAGBRK();
    rc = run(W) != 0 ? program::kStepFailed : 0;
}

}  // namespace korva
