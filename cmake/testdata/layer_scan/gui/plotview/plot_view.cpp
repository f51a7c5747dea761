// Fixture of the layer scan's test.
#include "gui/plotview/plot_frame.h"
#include "gui/plotbase/axis.h"
#include "gui/shared/data_table.h"
#include "platform/ui/qt/view.h"
