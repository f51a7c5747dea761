// Fixture of the layer scan's test.
#include "engine/programs/common/program_frame.h"
#include "engine/programs/datamgmt/trans/trans_state.h"
#include "engine/programs/program_entries.h"
