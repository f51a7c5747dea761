// The report of bad fields of the conversion: the variables of one case with one kind of
// fault gathered into lines, five on the first line of a run and 25 on each following one.
#pragma once

#include <array>
#include <cstdint>

namespace korva::build {

// Report codes of the conversion.
enum ReportCode : int32_t {
    kReportBlank = 1,     // blank, set to blanks
    kReportBad = 4,       // bad characters, set to nines
    kReportReplaced = 5,  // blank, replaced from the template
    kReportWide = 8,      // too wide for its decimals, set to nines
    kReportInnerBlank = 9,  // a blank inside the number, set to nines
    kReportCut = 10,        // cut by the end of its line, set to nines
};

inline constexpr int32_t kFirstLineVariables = 5;
inline constexpr int32_t kMoreLineVariables = 25;

struct ErrorLine {
    int32_t count = 0;
    bool continuation = false;
    int32_t case_number = 0;
    int32_t code = 0;
    std::array<int32_t, kMoreLineVariables> variables{};
};

// Empties the accumulator.
void BLDERI(ErrorLine& acc);
// Adds one variable of a case to the report, printing the pending line when it is full or
// the case or the code changes.
void BLDERR(ErrorLine& acc, int32_t case_number, int32_t variable, int32_t code);
// Prints the pending line and empties the accumulator.
void BLDFLS(ErrorLine& acc);

}  // namespace korva::build
