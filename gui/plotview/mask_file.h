// The mask file of a data file: which of its cases a matrix window showed, to hide the others
// again after a later Open of the same file. Little-endian: int32 A (cases in the data file),
// int32 B (plotted cases), A bytes (not 0: the case entered the data set), B bytes (1 shown).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva::gui {

// The data file's name with the extension of its file-name part replaced by "msk"; empty when
// the file-name part has no dot (a dot in a folder name is no extension).
std::string MaskFileName(const std::string& dataPath);

// Written aside and renamed: false (the old file kept) when it could not be written.
bool WriteMaskFile(const std::string& path, const std::vector<uint8_t>& fileCases, const std::vector<uint8_t>& shown);

struct MaskFileContents {
    std::vector<uint8_t> fileCases;  // A bytes
    std::vector<uint8_t> shown;      // B bytes
};

enum class MaskRead { kMissing, kIgnored, kRead };
// kIgnored for the file of another data file (A differs from expectedFileCases), a short file
// or negative counts: nothing is allocated beyond the file's own size.
MaskRead ReadMaskFile(const std::string& path, int expectedFileCases, MaskFileContents& out);

}  // namespace korva::gui
