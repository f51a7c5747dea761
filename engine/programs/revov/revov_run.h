// The phases of a REVOV run as its entry orders them: the parameters (read_parameters), the
// dataset and the prepared case file (TYPARM_DATA, TYDATA), and the stand-in of the results
// stage that a later build replaces.
#pragma once

#include <cstdint>

#include "engine/core/workspace.h"
#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// What the data pass works with: the parameters and the open dataset.
struct DataSetup {
    int32_t dataset = 0;
    bool open = false;
    std::vector<float> md1, md2;  // per position of the variable list
    std::vector<float> cmax;      // TYCMAX
    int32_t key_groups = 0;
    std::vector<int32_t> ncat;    // per qualitative variable
    std::string key_name;
    std::vector<std::string> names;  // per quantitative variable, 24 characters; then the
                                     // qualitative ones, 12 characters
};

// Reads and checks the parameter statement and prints the option lines; result 1 on failure.
int32_t read_parameters(Parameters& p);
// Opens the dataset, refuses alphabetic variables, counts the categories; result 1 on failure.
int32_t TYPARM_DATA(const Parameters& p, DataSetup& d, Workspace& W);
// The data pass: the prepared case file and the data left for the later stages; result 1 on
// failure. The dataset is closed on every path.
int32_t TYDATA(const Parameters& p, DataSetup& d, PreparedCases& out, PreparedRun& run,
               Workspace& W);

}  // namespace korva::revov
