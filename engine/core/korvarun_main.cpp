// korvarun: the console engine. Takes its arguments into the platform record, runs the job of
// the parameter file named by -P: and ends through the process stop, which closes every file.
// KORVA_CLOCK="yyyy-mm-dd hh:mm:ss" fixes the engine's clock (for reproducible job tests).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/main_program.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

int main(int argc, char** argv) {
    using namespace korva;
    for (int i = 1; i < argc; ++i) PLATFORM.arguments.emplace_back(argv[i]);
    if (const char* fixed = std::getenv("KORVA_CLOCK")) {
        LocalTime t;
        if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                        &t.second) == 6) {
            PLATFORM.clock = std::make_unique<FixedClock>(t);
        }
    }
    RMAIN();
    process_stop(kExitNormal);
}
