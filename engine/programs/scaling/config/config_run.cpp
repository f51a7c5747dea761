// CONFIG: analysis and transformation of a configuration of points. The entry prints the
// heading, reads the title and the parameters, finds the configuration on unit 9, runs the
// analyses, closes the units on every path and sets the return code.
#include "engine/programs/scaling/config/config_run.h"

#include <memory>
#include <new>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/common/reading_unit.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/scaling/config/config_print.h"
#include "platform/platform.h"

namespace korva {

namespace {

using namespace config;

void close_unit(int32_t unit) {
    bool open = false;
    UISOPN(unit, open);
    if (!open) return;
    PLATFORM.units.rewind(unit);
    UCLOSE(unit, 'K');
}

void run_steps(ConfigRun& run) {
    PARUNT(1, 6);
    HBEGIN(3);
    program::show(program::Printing::Layout, msg::kCfgHeading);
    HEND();
    program::show(program::Printing::Layout, msg::kCfgBanner);
    if (!program::read_title(run.title)) {
        fail(run, msg::kCfgNoTitle);
        return;
    }
    INFOUT(run.title.view());
    program::show(program::Printing::Layout, msg::kCfgTitle, {run.title.str()});
    const bool input = open_existing_for_reading(kInputUnit);
    if (!CFPARM(run)) return;
    if (!input) {
        fail(run, msg::kCfgNoSuchMatrix);
        return;
    }
    if (!find_configuration(run)) return;
    if (run.p.write_configuration || run.p.write_distances) {
        bool open = false;
        UISOPN(kOutputUnit, open);
        if (!open) UOPEN(kOutputUnit, 'W', 'F');
    }
    CFANAL(run);
}

}  // namespace

void CONFIG(int32_t& rc) {
    std::unique_ptr<ConfigRun> run(new (std::nothrow) ConfigRun);
    if (run == nullptr) end_step();
    run_steps(*run);
    close_unit(kOutputUnit);
    close_unit(kInputUnit);
    if (run->error) end_step();
    rc = 0;
}

}  // namespace korva
