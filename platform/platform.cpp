// The platform record with its production parts: POSIX files, the system clock, stdout/stdin.
#include "platform/platform.h"

#include <iostream>

#include "platform/posix_file_system.h"

namespace korva {

PlatformRecord::PlatformRecord()
    : files(std::make_unique<PosixFileSystem>()),
      clock(std::make_unique<SystemClock>()),
      console_out(&std::cout),
      console_in(&std::cin) {}

PlatformRecord::~PlatformRecord() = default;

PlatformRecord PLATFORM;

}  // namespace korva
