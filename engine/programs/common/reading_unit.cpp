// Opening a matrix unit for reading after a look at its file, found by the name the unit opens.
#include "engine/programs/common/reading_unit.h"

#include <string>

#include "engine/files/logical_units.h"
#include "engine/files/service_seam.h"
#include "platform/named_files.h"
#include "platform/platform.h"

namespace korva {

bool open_existing_for_reading(int32_t unit) {
    bool open = false;
    UISOPN(unit, open);
    if (open) return true;
    std::string name = SERVICES.unit_path(unit, 1);
    SERVICES.free_unit(unit);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty() || !exists_named(name)) return false;
    UOPEN(unit, 'R', 'F');
    return true;
}

}  // namespace korva
