// Static shape of a message format text in the engine's column-format notation: whether it
// parses, which data items it takes, and whether each record it writes begins with carriage
// control. The engine's format service does the writing; this only checks the catalogue source.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/msgdb/catalogue_source.h"

namespace korva::msgdb {

struct FormatShape {
    bool parsed = false;
    std::string fault;                 // why the text does not parse
    std::vector<ItemKind> data_items;  // every data edit item, repeats expanded, in order
    bool carriage_control = false;     // every record starts with a carriage-control character
    std::string carriage_fault;        // the first record start that does not
};

FormatShape analyse_format(std::string_view text);

// True for the characters the print service reads in column 1: blank, 0, -, 1 and +.
bool is_carriage_control(char c);

}  // namespace korva::msgdb
