// The classification stage's entry: the driver that turns the prepared cases into groups
// (TYALOC, TYCLAS, TYWGHT) and the configuration file it reads with INIT=INCO and feeds with
// WRIT=CONF.
#pragma once

#include <cstdint>

#include "engine/programs/common/matrix_cards.h"
#include "engine/programs/revov/revov_stage.h"
#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// What the classification stage needs beside the prepared cases.
struct ClassificationInput {
    PreparedRun run;
    int32_t dtyp = kCity;
    int32_t regr = 1;
    bool prin_init = false;
    bool prin_tabl = false;
    // INIT=INCO: the cards of the configuration file.
    matrix::CardSource configuration;
    ConfigurationStore* store = nullptr;  // WRIT=CONF
    CaseOutput output;                    // WRIT=DATA
};

// The classification on heap arrays sized from the counts; result 0, or 4 on failure
// (messages printed). The results work file goes to results; s keeps the stage's state.
int32_t TYALOC(PreparedCases& p, const ClassificationInput& in, Stage& s, ResultsFile& results);

// The classification itself; result 1 when the initial configuration or the reallocation fails.
int32_t TYCLAS(PreparedCases& p, const ClassificationInput& in, Stage& s, ResultsFile& results);

// Reads the configuration of INIT=INCO for ng groups and at most nact rows into s; result 1
// on a refused file (message printed).
int32_t read_configuration(const matrix::CardSource& cards, int32_t ng, int32_t nact, Stage& s);

}  // namespace korva::revov
