// Writes the message database from a checked catalogue: the master file of records and the
// cross-reference file of pointers, byte for byte as the engine's catalogue reader reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/msgdb/catalogue_source.h"

namespace korva::msgdb {

struct DatabaseImage {
    std::vector<std::uint8_t> master;           // .MST, whole 512-byte blocks
    std::vector<std::uint8_t> cross_reference;  // .XRF, whole 512-byte blocks
};

// entries: checked and sorted by number (check_catalogue). Records follow each other in number
// order; a record never starts in the last 5 bytes of a block, so its number and length lie in
// the block its pointer names.
DatabaseImage build_database(const std::vector<MessageEntry>& entries);

// The header that names every message number: korva::msg::k<Name>.
std::string numbers_header(const std::vector<MessageEntry>& entries);

}  // namespace korva::msgdb
