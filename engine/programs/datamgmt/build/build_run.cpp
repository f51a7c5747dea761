// BUILD: turns a raw dictionary and raw data into a dataset. The frame orders the phases, lists
// the output dictionary between the check and the conversion, removes the scratch file of that
// listing on every path and sets the return code.
#include <memory>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_listing.h"
#include "engine/files/logical_units.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/build/build_state.h"
#include "engine/programs/program_entries.h"
#include "platform/platform.h"

namespace korva {

namespace {

using build::BuildState;
using build::kScratchUnit;

// Lines the heading leaves on the page.
constexpr int32_t kHeadingLines = 5;

// Lists the records kept on the scratch unit: the variable records always, the code labels at
// the second level. The unit is read from its start by closing and opening it again.
void list_output_dictionary(const BuildState& s) {
    UCLOSE(kScratchUnit, 'K');
    UOPEN(kScratchUnit, 'R', 'U');
    program::open_section(msg::kBldOutputSection);
    LSTTTL(0, message_text(msg::kBldOutputTitle));
    std::string record;
    while (PLATFORM.units.read_unformatted(kScratchUnit, record) == IoResult::Ok) {
        record.resize(kDictRecordWidth, kBlank);
        if (s.output_listing == 2 || record[0] != 'C') DICLST(record);
    }
}

}  // namespace

void BUILD(int32_t& rc) {
    // The tables and the template are some 30 kilobytes: kept off the stack.
    auto s = std::make_unique<BuildState>();
    HBEGIN(3);
    print_message(msg::kBldHeading);
    HEND();
    print_message(msg::kBldBanner);
    SETLIN(kHeadingLines);

    build::BLDPAR(*s);
    if (s->error) end_step();
    const bool scratch = s->output_listing != 0;
    if (scratch) UOPEN(kScratchUnit, 'W', 'U');
    build::BLDDIC(*s);
    if (!s->error && s->max_cases > 0) {
        if (scratch) list_output_dictionary(*s);
        build::BLDDAT(*s);
    } else if (!s->error && s->max_cases == 0) {
        print_message(msg::kBldCheckOnly);
    }
    if (scratch) UCLOSE(kScratchUnit, 'D');
    // A negative MAXC fails the step after the check, without a message of its own.
    if (s->error || s->max_cases < 0) end_step();
    rc = 0;
}

}  // namespace korva
