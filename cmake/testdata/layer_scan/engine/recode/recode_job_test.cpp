// Fixture of the layer scan's test.
#include "tests/harness/job_harness.h"
#include "engine/data/dictionary.h"
