// The engine's command-line collector. main stores the arguments in the platform record;
// CMDARG hands them to the engine as fixed 512-character texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace korva {

// Length of one argument text.
constexpr std::size_t kArgumentLength = 512;
using ArgumentText = std::array<char, kArgumentLength>;

// CMDARG: count OUT = the arguments stored, without the program name; args OUT: argument i
// without trailing blanks, one NUL, then blanks (an argument that fills the text is cut and
// has no NUL). Arguments beyond args.size() are not stored and not counted, so a caller that
// loops to count never reads past its list. Reads the platform record.
void CMDARG(std::int32_t& count, std::span<ArgumentText> args);

}  // namespace korva
