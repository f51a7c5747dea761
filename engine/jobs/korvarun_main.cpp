// korvarun: the console engine. Takes its arguments into the platform record, runs the job of
// the parameter file named by -P: and ends through the process stop, which closes every file.
// KORVA_CLOCK="yyyy-mm-dd hh:mm:ss[.mmm]" fixes the engine's clock (for reproducible job tests);
// with KORVA_CLOCK_STEP=seconds (a decimal) it moves on by that much at each reading instead;
// KORVA_SORT_AREA=bytes gives the sort a small load area, so that job tests reach its runs.
// -h or --help prints the usage line and runs nothing. SIGTERM and SIGINT stop the run with the
// running step's outputs removed.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/files/fatal_stop.h"
#include "engine/files/file_manager.h"
#include "engine/jobs/main_program.h"
#include "engine/jobs/program_dispatcher.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/process_stop.h"

namespace {

// The usage line of -h and --help. The message database is named by the parameter file, which
// a request for help must not read (the run deletes it), so the line is the program's own.
constexpr std::string_view kUsage =
    "Usage: korvarun [-P:<parameter file>]  runs the job the parameter file names (default "
    "korparm.tmp in the current directory) and deletes that file at the end of the run";

bool asks_for_help(std::string_view argument) { return argument == "-h" || argument == "--help"; }

}  // namespace

int main(int argc, char** argv) {
    using namespace korva;
    for (int i = 1; i < argc; ++i) {
        if (asks_for_help(argv[i])) {
            console_line(kUsage);
            process_stop(0);
        }
        PLATFORM.arguments.emplace_back(argv[i]);
    }
    stop_on_signals();
    if (const char* fixed = std::getenv("KORVA_CLOCK")) {
        LocalTime t;
        if (std::sscanf(fixed, "%d-%d-%d %d:%d:%d.%d", &t.year, &t.month, &t.day, &t.hour,
                        &t.minute, &t.second, &t.millisecond) >= 6) {
            const char* step = std::getenv("KORVA_CLOCK_STEP");
            const double seconds = step != nullptr ? std::strtod(step, nullptr) : 0.0;
            // A step of a day or more is no test of timed work; such a setting is ignored.
            if (seconds > 0 && seconds < 86400) {
                PLATFORM.clock =
                    std::make_unique<SteppingClock>(t, std::llround(seconds * 1000));
            } else {
                PLATFORM.clock = std::make_unique<FixedClock>(t);
            }
        }
    }
    if (const char* area = std::getenv("KORVA_SORT_AREA")) {
        // Room for at least one line of the longest length and its index entry.
        constexpr long kSmallestArea = 8192;
        const long bytes = std::strtol(area, nullptr, 10);
        if (bytes >= kSmallestArea && bytes <= INT32_MAX) RUNMOD.sort_area = int32_t(bytes);
    }
    // A calling script learns from the exit status whether a step failed.
    const int status = RMAIN();
    // Records a program gathered in a file it left open reach the file before it is closed.
    FLMFLUSH();
    process_stop(status);
}
