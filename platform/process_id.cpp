// The process id over POSIX.
#include "platform/process_id.h"

#include <unistd.h>

namespace korva {

long process_number() { return static_cast<long>(::getpid()); }

}  // namespace korva
