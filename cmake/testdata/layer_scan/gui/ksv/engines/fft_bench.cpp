// Fixture of the layer scan's test.
#include "engine/files/testing/allocation_counter.h"
#include "platform/testing/allocation_counter.h"
