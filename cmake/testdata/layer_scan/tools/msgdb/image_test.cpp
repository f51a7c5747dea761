// Fixture of the layer scan's test.
#include "engine/core/message_catalogue.h"
#include "engine/data/dictionary.h"
