// Staging the step's outputs and naming them at its end.
#include "engine/jobs/step_outputs.h"

#include <cstring>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/run_mode.h"
#include "platform/platform.h"

namespace korva {

// Brackets a step's file output: staging begins before the program writes, and the commit at the
// end yields a path and error number for each file left unnamed, so a clean commit leaves rc
// untouched.
void stage_step_outputs() { PLATFORM.staged.begin(); }

void name_step_outputs(int32_t& rc) {
    for (const auto& [path, error] : PLATFORM.staged.commit()) {
        EBEGIN(2);
        print_message(msg::kOutputNotNamed, {FormatValue(std::string_view(std::strerror(error)))});
        PRTLNG(message_text(msg::kFailedFileName), path, -1);
        EEND();
        // Set on each failure without leaving the loop, so later failures are still reported.
        rc = kStepFailed;
    }
}

}  // namespace korva
