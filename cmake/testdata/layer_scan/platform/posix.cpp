// Fixture of the layer scan's test.
#include "engine/files/units.h"
#include "platform/ui/core/dc.h"
