// Parameter file: the host's settings file in initialisation-file layout, read one value per
// call by GETINI (and GETIN2). No state survives a call: the file is opened on its unit, searched
// and closed again. The engine's settings and their defaults are read by the main program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files/fixed_text.h"

namespace korva {

// Characters of a settings line as read; longer lines are cut.
inline constexpr int32_t kSettingsLineWidth = 512;
// Units the settings file is read through: GETINI, and GETIN2.
inline constexpr int32_t kSettingsUnit = 11;
inline constexpr int32_t kSettingsUnit2 = 21;

// out := blanks, then in up to its last non-blank without its leading blanks; returns the
// number of characters stored (0 for an empty or blank line).
int32_t NRMLIN(TextView in, TextRef out);

// Reads key of [section] from the settings file into value: the default when absent, else the
// text after the key line's first '='; at most max characters. Returns the characters stored.
int32_t GETINI(TextView section, TextView key, TextView dflt, TextRef value, int32_t max,
               TextView file);

// Reads key of [section] as an integer (TXTINT of the text after '='); dflt when absent.
int32_t GETIN2(TextView section, TextView key, int32_t dflt, TextView file);

// The search of both readers over the lines of a settings file: next_line gives the following
// line (cut to kSettingsLineWidth) or nothing at the end. Returns the normalised key line, or
// nothing when the section or the key is absent (an empty line ends the key search).
std::optional<std::string> find_setting_line(
    const std::function<std::optional<std::string>()>& next_line, TextView section, TextView key);

}  // namespace korva
