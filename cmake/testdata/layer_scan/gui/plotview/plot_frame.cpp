// Fixture of the layer scan's test.
#include "gui/ksv/ksv_app.h"
