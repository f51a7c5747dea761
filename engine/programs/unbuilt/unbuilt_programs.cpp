// Entries of the programs this build does not hold yet: each says so in the listing with one
// catalogue message naming the program and fails its step (rc 16). A program's own folder
// replaces its entry here when it is built.
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/programs/program_entries.h"

namespace korva {

namespace {

// Message: the program named is not available in this build.
constexpr int32_t kMsgProgramNotAvailable = 16;
constexpr int32_t kFailed = 16;

void not_available(std::string_view name, int32_t& rc) {
    std::string padded(name);
    padded.resize(8, ' ');  // the message shows the name as the program table holds it
    EBEGIN(2);
    print_message(kMsgProgramNotAvailable, {FormatValue(std::string_view(padded))});
    EEND();
    rc = kFailed;
}

}  // namespace


}  // namespace korva
