// REVOV: a typology of the cases of a dataset by iterative reallocation. The entry orders the
// run: the heading, title, filter and parameters, the dataset and the prepared case file, the
// output dataset's dictionary, the classification stage, the results stage and the regrouping,
// the output dataset's close and the tree; it sets the return code.
#include "engine/programs/revov/revov_run.h"

#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/revov/revov_classify.h"
#include "engine/programs/revov/revov_configuration.h"
#include "engine/programs/revov/revov_lines.h"
#include "engine/programs/revov/revov_output.h"
#include "engine/programs/revov/revov_results.h"
#include "platform/platform.h"

namespace korva {

namespace {

using namespace revov;

constexpr int32_t kConfigurationUnit = 9;
constexpr int32_t kConfigurationOutputUnit = 2;

// The cards of the configuration file on unit 9.
matrix::CardSource configuration_cards() {
    return [](std::string& card) {
        return PLATFORM.units.read_record(kConfigurationUnit, card) == IoResult::Ok;
    };
}

int32_t heading_and_parameters(Parameters& p, Workspace& W) {
    HBEGIN(3);
    program::show(program::Printing::Layout, msg::kRevHeading);
    HEND();
    program::show(program::Printing::Layout, msg::kRevBanner);
    print_layout("(/,/,/,' ')");
    int32_t status = 0;
    RDFILT(p.title.ref(), W, p.filter, status);
    if ((status & 1) != 0) return 1;
    program::show(program::Printing::Layout, msg::kRevTitle, {p.title.str()});
    program::show(program::Printing::Layout, msg::kRevParameters);
    return read_parameters(p);
}

// The configuration file of WRIT=CONF on unit 2.
ConfigurationWriter configuration_writer(const ConfigurationStore& store) {
    return ConfigurationWriter(
        store,
        [](const std::string& card) {
            bool open = false;
            UISOPN(kConfigurationOutputUnit, open);
            if (!open) UOPEN(kConfigurationOutputUnit, 'W', 'F');
            write_unit_record(kConfigurationOutputUnit, card);
        },
        [] { UCLOSE(kConfigurationOutputUnit, 'K'); });
}

// The classification, the results and the tree; result 1 on failure.
int32_t classify(const Parameters& p, PreparedCases& cases, const PreparedRun& run,
                 OutputDataset* output) {
    ClassificationInput in;
    in.run = run;
    in.dtyp = p.dtyp;
    in.regr = p.regr;
    in.prin_init = p.prin_init;
    in.prin_tabl = p.prin_tabl;
    ConfigurationStore store;
    if (p.writ_conf) in.store = &store;
    if (output != nullptr) in.output = [output](const CaseAssignment& a) { output->write(a); };
    if (p.init == kInco) {
        UOPEN(kConfigurationUnit, 'R', 'F');
        in.configuration = configuration_cards();
    }
    auto stage = std::make_unique<Stage>();
    ResultsFile results;
    const int32_t rc = TYALOC(cases, in, *stage, results);
    if (p.init == kInco) UCLOSE(kConfigurationUnit, 'K');
    if (rc != 0) return 1;
    stage.reset();
    ConfigurationWriter writer = configuration_writer(store);
    ResultsSetup setup{run.ng, run.tree, p.writ_conf ? &writer : nullptr};
    auto regrouping = std::make_unique<Regrouping>();
    if (TYRALL(results, setup, *regrouping) != 0) return 1;
    if (output != nullptr) output->close();
    if (run.tree) TYTREE(regrouping->tree);
    return (output != nullptr && output->failed()) || regrouping->levels_left_out ? 1 : 0;
}

int32_t run(Workspace& W) {
    auto p = std::make_unique<Parameters>();
    if (heading_and_parameters(*p, W) != 0) return 1;
    DataSetup d;
    if (TYPARM_DATA(*p, d, W) != 0) {
        if (d.open) CLSDS(d.dataset, 1, W);
        return 1;
    }
    if (p->maxc == 0) {
        program::show(program::Printing::Layout, msg::kRevNoCases);
        return 0;
    }
    auto cases = std::make_unique<PreparedCases>();
    PreparedRun prepared;
    if (TYDATA(*p, d, *cases, prepared, W) != 0) {
        if (d.open) CLSDS(d.dataset, 1, W);
        return 1;
    }
    std::unique_ptr<OutputDataset> output;
    if (p->writ_data) {
        output = std::make_unique<OutputDataset>();
        output->open(*p, prepared.ng, W);
    }
    const int32_t rc = classify(*p, *cases, prepared, output.get());
    // A step that stops early still closes what it opened.
    if (output != nullptr) output->close();
    return rc;
}

}  // namespace

void REVOV(Workspace& W, int32_t& rc) {
    PAGBRK();
    if (run(W) != 0) end_step();
    rc = 0;
}

}  // namespace korva
