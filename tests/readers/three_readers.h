// The three readers of a dictionary and its data file, each giving what it read in one form: the
// engine through LIST jobs of the built korvarun, KORVAC_DLL through its C interface, and the
// windowed programs' File Open. Each reads the files as its user sees them: the engine's values,
// missing-data tests and bad-data skips; the library's field texts; the windows' matrix and the
// warnings that tell its faults.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/job_harness.h"

namespace korva::readertest {

// One field of a case as a reader gives it.
enum class CellKind {
    Value,    // a number
    Missing,  // the engine: a number that the dictionary's codes make missing
    Bad,      // the engine: bad data; the library: a text that is no number
    Blank,    // the library: a text of blanks
    Absent,   // the windows: a missing value (bad data told, a code, or a blank field)
    Unread,   // the windows: a variable that numbers or marks the cases, never analysed
};

struct Cell {
    CellKind kind = CellKind::Value;
    double value = 0;
    double tolerance = 0;  // how far the printed value may stand from the value read
};

struct ReadOutcome {
    bool refused = false;
    std::vector<std::vector<Cell>> cases;  // the numeric variables of each case, dictionary order
    int told = 0;                          // the windows: the fields their warnings count
    std::string said;                      // what the reader said, for a failure's message
};

// The numeric variables of a dictionary text: the numbers of its T records that are not
// alphabetic (column 41 not '1'), in dictionary order.
std::vector<int> NumericVariables(const std::string& dictionary);

// Each reader of the files name.dic and name.dat in the job's directory. The engine lists each
// variable in a LIST step of its own, so that bad data passes over its case only there.
ReadOutcome ReadWithTheEngine(jobtest::JobDirectory& job, const std::string& name, const std::vector<int>& variables);
ReadOutcome ReadWithTheLibrary(const std::string& dir, const std::string& name);
ReadOutcome ReadWithTheWindows(const std::string& dir, const std::string& name);

}  // namespace korva::readertest
