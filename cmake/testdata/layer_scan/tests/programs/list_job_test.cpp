// Fixture of the layer scan's test.
#include "tests/harness/job_harness.h"
#include "engine/core/message_numbers.h"
#include "gui/plotview/plot_frame.h"
