// SETCOM, the job state the main program and the setup interpreter keep for the whole job:
// the step's run-log words and title, the job date, the listing copy, the setup line state and
// the suite's directories. Written by RMAIN (start-up) and RDSETP/NXTSET (each step).
#pragma once

#include <cstdint>

#include "engine/files/fixed_text.h"

namespace korva {

inline constexpr int kDocWordWidth = 20;     // a $DOC word in the run log
inline constexpr int kTitleWidth = 80;       // the run title
inline constexpr int kBannerWidth = 39;      // the catalogue banner kept at start
inline constexpr int kDirectoryWidth = 255;  // a directory setting of the parameter file

struct SetcomRecord {
    FixedText<kDocWordWidth> doc_word1;    // first word of the step's $DOC, blank when none
    FixedText<kDocWordWidth> doc_word2;    // second word of the step's $DOC
    FixedText<kTitleWidth> setup_title;    // run title from the step's $SETUP section
    int16_t year = 0;                      // job date from DATDAY at start, four digits
    int16_t month = 0;                     // 1-12
    int16_t day = 0;                       // 1-31
    int32_t setup_tag = 0;                 // markup tag of the step's setup section (Link=)
    int32_t copy_unit = 50;                // unit holding the copy of the step's listing
    FixedText<kBannerWidth> banner;        // message 1, fetched at start
    bool copy_flag = false;                // listing lines of the interpreter also go to copy_unit
    bool print_flag = true;                // $PRINT state: setup lines are echoed
    int32_t line_kind = 0;                 // last setup line: 0 statement, 1 command, 2 end
    int32_t results_unit = 6;              // unit of the results listing
    int32_t line_counter = 0;              // number of the setup line last read in the step
    int32_t threshold = 0;                 // the step's $CHECK threshold; -4 for a faulty step
    FixedText<kDirectoryWidth> sys_path;   // SysPath
    FixedText<kDirectoryWidth> data_path;  // DataPath
    FixedText<kDirectoryWidth> work_path;  // WorkPath
    FixedText<kDirectoryWidth> temp_path;  // TempPath
};

extern SetcomRecord SETCOM;

}  // namespace korva
