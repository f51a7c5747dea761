// Test aid: the unit tests' message hooks. Every message shown is logged as "caption|text"; the
// dictionary choice answers with the path set here (empty: cancel).
#pragma once

#include <string>
#include <vector>

namespace korvac::testing {

struct UiLog {
    std::vector<std::string> messages;    // "caption|text", in order
    std::string choice;                   // answer of the dictionary choice; empty cancels
    std::vector<std::string> choiceDirs;  // initial directory of each choice asked
};

// The log, emptied (and the choice reset) by ResetUiLog.
UiLog& Log();
void ResetUiLog();

}  // namespace korvac::testing
