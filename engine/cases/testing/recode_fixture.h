// Test fixture of the dataset layer with recoding: the step's recode statements compiled onto
// work unit 49 as the main program has them compiled, with the step's recode flag set, so that
// the next dataset open loads the program.
#pragma once

#include <string>
#include <vector>

#include "engine/cases/testing/dataset_fixture.h"
#include "engine/core/run_flags.h"
#include "engine/files/logical_units.h"
#include "engine/recode/compiled_program.h"
#include "engine/recode/recode_compiler.h"

namespace korva::testing {

class RecodeDatasetFixture : public DatasetFixture {
protected:
    void SetUp() override {
        DatasetFixture::SetUp();
        RCEOF = RceofRecord{};
        reset_rclcom();
    }

    // Compiles the lines as the step's recode section; the result of RECOMP (0 compiled). The
    // step's recode flag is set when the program was written.
    int32_t compile_recode(const std::vector<std::string>& lines) {
        put_crlf("/mem/ft46.tmp", lines);
        put_bytes("/mem/ft49.tmp", "");
        UOPEN(46, 'R', 'S');
        int32_t first = 0, length = 0, reals = 1, result = -1;
        RECOMP(first, length, reals, result, 46);
        UCLOSE(46, 'K');
        RUNFLG.recode_active = result == 0 ? 1 : 0;
        return result;
    }
};

}  // namespace korva::testing
