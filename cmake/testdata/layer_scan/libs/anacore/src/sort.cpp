// Fixture of the layer scan's test.
#include "libs/anacore/src/sorting.h"
