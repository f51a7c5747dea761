// A file that is no plain file (a pipe, a FIFO, standard input fed by another program), read
// whole when it is opened for reading: its reader may then measure its first line, go back to
// its start and read it on threads as it reads any file, where the device itself could neither
// go back nor give a byte twice.
#pragma once

#include <memory>

#include "platform/fault_table.h"
#include "platform/file_system.h"

namespace korva {

// Reads the open descriptor fd to its end and closes it; the file of its bytes, or nullptr with
// the errno value in error when a read failed. Each read is counted in faults as a read.
std::unique_ptr<File> read_whole(int fd, FaultTable& faults, int& error);

}  // namespace korva
