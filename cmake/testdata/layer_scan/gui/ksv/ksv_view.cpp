// Fixture of the layer scan's test.
#include "gui/plotview/plot_frame.h"
