// RECOMP of a build without the recode compiler: the step's recode statements cannot be
// compiled, which is said in the listing with one catalogue message, and the step fails.
// The compiler replaces this file when it is built.
#include "engine/core/message_lines.h"
#include "engine/recode/recode_compiler.h"

namespace korva {

namespace {
constexpr int32_t kMsgRecodeNotAvailable = 467;
constexpr int32_t kCompileFailed = 9;
}  // namespace

void RECOMP(int32_t&, int32_t&, int32_t&, int32_t& result, int32_t) {
    print_message(kMsgRecodeNotAvailable);
    result = kCompileFailed;
}

}  // namespace korva
