// A numbered unit opened for formatted reading only when its file exists, so that a matrix
// file that is absent is a refusal of the program rather than the engine's fatal stop.
#pragma once

#include <cstdint>

namespace korva {

// True when unit is open, or has been opened now for formatted reading on its existing file.
bool open_existing_for_reading(int32_t unit);

}  // namespace korva
