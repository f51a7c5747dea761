// Checks the catalogue source before a database is written from it: numbers unique and in
// range, names unique, carriage control where the text is printed, formats that parse and take
// their stated items, and records that fit the engine's record buffers.
#pragma once

#include <vector>

#include "tools/msgdb/catalogue_source.h"

namespace korva::msgdb {

// Sorts the entries by number and returns every fault found (none: the catalogue is good).
std::vector<Diagnostic> check_catalogue(std::vector<MessageEntry>& entries);

// Length of the master record that holds the entry, leader and directory included.
int record_length(const MessageEntry& entry);

}  // namespace korva::msgdb
