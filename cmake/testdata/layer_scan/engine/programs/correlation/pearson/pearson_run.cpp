// Fixture of the layer scan's test.
#include "engine/programs/correlation/oneway/oneway_state.h"
#include "engine/programs/correlation/pearson/testdata/reference.inc"
