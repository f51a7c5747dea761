// Fixture of the layer scan's test.
#include "engine/programs/program_entries.h"
#include "gui/shared/data_table.h"
