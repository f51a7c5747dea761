// Fixture of the layer scan's test.
#include "engine/core/messages.h"
#include "platform/file_system.h"
