// Write gathering, the one way the engine sends many short records in few system writes: a
// file wrapped by gather_writes holds what is written and sends it in blocks of kGatherBlock,
// before any other operation on the file (a seek to the end of what it holds is none), when it
// is flushed and when it closes, so that every record reaches the file before the process
// ends, after a fatal stop too. A failed block is reported by the call that sends it (its bytes
// are dropped, so that no report repeats).
#pragma once

#include <cstddef>
#include <memory>

#include "platform/file_system.h"

namespace korva {

// Bytes a gathering file holds before they go to the file in one write.
constexpr std::size_t kGatherBlock = 64 * 1024;

// The file with its writes gathered; a file that already gathers is given back as it is.
std::unique_ptr<File> gather_writes(std::unique_ptr<File> file);

}  // namespace korva
