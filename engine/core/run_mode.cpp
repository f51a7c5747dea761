/*
 * Defines the program-wide run state; SETMOD stores its mode as given.
 */
#include "engine/core/run_mode.h"

namespace korva {

RunmodRecord RUNMOD;

void SETMOD(int32_t value) { RUNMOD.run_mode = value; }
int32_t GETMOD() { return RUNMOD.run_mode; }

}  // namespace korva
