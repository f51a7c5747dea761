// SCAT: line-printer scatter plots of variable pairs with their statistics. This frame opens
// the two work units, orders the phases, and deletes the units and closes the dataset on every
// way out.
#include <memory>

#include "engine/cases/input_dataset.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/files/logical_units.h"
#include "engine/programs/program_entries.h"
#include "engine/programs/tabulation/scat/scat_state.h"

namespace korva {

void SCAT(Workspace& W, int32_t& rc) {
    auto s = std::make_unique<scat::ScatState>();
    UOPEN(scat::kRequestUnit, 'W', 'U');
    UOPEN(scat::kCaseUnit, 'W', 'U');
    program::run_then_close([&] {
        if (scat::SCTPAR(*s, W) != 0) return;
        int32_t tag = 0;
        int32_t parent = 0;
        TAGNEW(3, tag, parent);
        SECOUT(tag, 3, parent, message_text(msg::kSctSection), 0, 0);
        if (!scat::SCTPLT(*s, W)) end_step();
    }, [&] {
        if (s->dataset_open) CLSDS(s->dataset, 1, W);
        UCLOSE(scat::kCaseUnit, 'D');
        UCLOSE(scat::kRequestUnit, 'D');
    });
    rc = 0;
}

}  // namespace korva
