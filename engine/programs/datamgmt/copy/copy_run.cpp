// COPY: lists a text file in the results listing, copies it to DATAOUT, or both.
#include "engine/core/listing_markup.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/datamgmt/copy/copy_options.h"
#include "engine/programs/program_entries.h"

namespace korva {

using program::Printing;

// Runs one copy step: it reads the title, then the options, and lists before it copies. A record
// limit of 0 ends the step before either. The closing count comes from whichever ran last, so with
// both asked for it is the copy's count, and with neither it is 0.
void COPY(int32_t& rc) {
    rc = 0;
    program::open_program(Printing::Paged, msg::kCopyHeading, msg::kCopyBanner);
    program::RunTitle title;
    if (!program::read_title(title)) program::fail_step(Printing::Paged, msg::kCopyNoTitle);
    INFOUT(title);
    program::show(Printing::Paged, msg::kCopyTitle, {title.str()});
    program::show(Printing::Paged, msg::kCopyParameters);

    copy::CopyOptions options;
    copy::read_copy_options(options);
    if (options.max_records == 0) {
        program::show(Printing::Paged, msg::kCopyNothingRead);
        return;
    }
    int32_t count = 0;
    if (options.list == 1) count = copy::list_records(options, title);
    if (options.copy == 1) count = copy::copy_records(options);
    program::show(Printing::Paged, msg::kCopyCount, {count});
}

}  // namespace korva
