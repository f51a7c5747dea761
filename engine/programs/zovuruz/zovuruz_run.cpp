// ZOVURUZ: stepwise discriminant analysis. This frame prints the heading, reads the title,
// filter and parameters, runs the two-group or the multi-group path, closes the datasets on
// every path after they were opened and sets the return code.
#include <memory>
#include <new>

#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/filter_statements.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/zovuruz/zovuruz_state.h"

namespace korva {

void ZOVURUZ(Workspace& W, int32_t& rc) {
    using namespace zovuruz;
    std::unique_ptr<ZovuruzRun> s(new (std::nothrow) ZovuruzRun);
    if (s == nullptr) {
        show(msg::kZovNoMemory);
        end_step();
    }
    HBEGIN(3);
    show(msg::kZovHeading);
    HEND();
    show(msg::kZovBanner);
    int32_t status = 0;
    RDFILT(s->ctl.title, W, s->ctl.filter, status);
    if ((status & 1) != 0) end_step();
    show(msg::kZovTitle, {s->ctl.title.str()});
    if (DSPARM(*s) != 0) end_step();
    int32_t failed = 1;
    try {
        failed = s->ctl.ng == 2 ? DSTWO(*s, W) : DSMULT(*s, W);
    } catch (const std::bad_alloc&) {
        // The work storage grows with the cases and the variables: a run too large for the
        // machine ends as a failed step, not as a stop of the job.
        show(msg::kZovNoMemory);
        failed = 1;
    }
    close_datasets(*s, W);
    if (failed != 0) end_step();
    rc = 0;
}

}  // namespace korva
