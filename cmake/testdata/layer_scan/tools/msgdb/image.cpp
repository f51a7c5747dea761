// Fixture of the layer scan's test.
#include "engine/core/message_database_layout.h"
#include "engine/core/message_catalogue.h"
