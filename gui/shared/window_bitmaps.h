// Pictures of plot windows as device-independent bitmap blocks: painted back into a device
// context (stretched when the sizes differ), written to and read from .bmp files, converted from
// a memory context. A block is the packed form the clipboard carries (header, colour table,
// bottom-up rows); an empty block stands for none. The capture of a window is Qt work and lives
// in dialogs/window_capture.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/device_context.h"
#include "platform/ui/core/dib.h"

namespace korva::gui {

using DibBlock = std::vector<std::uint8_t>;

// A logical palette: the colours of a bitmap's table.
struct Palette {
    std::vector<korva::ui::ColorRef> entries;
};

// The block of a bitmap (empty for a bitmap without pixels).
DibBlock DibToBlock(const korva::ui::Dib& dib);
// A zeroed 24-bit block of width x height pixels (empty when a size is not positive or too large).
DibBlock NewDibBlock(int width, int height);
// The bitmap of a block; nothing for an empty or damaged one.
std::optional<korva::ui::Dib> BlockToDib(const DibBlock& block);

// Paints the source rectangle of the bitmap into the destination rectangle: one bit copy when
// both have the same size, else one stretched copy (each pixel its nearest source pixel). The
// palette is not needed on true-colour devices. Returns the rows painted, 0 for an empty block.
int PaintDIB(korva::ui::Dc& dc, const korva::ui::Rect& dest, const DibBlock& dib,
             const korva::ui::Rect& source, const Palette* palette = nullptr);

// Writes the block as a .bmp file (a temporary file renamed over the path, so a failed write
// leaves no partial file). 1 written; 0 for an empty block, a header other than 40 bytes, a block
// shorter than its header says, or a write error. The image size is recomputed unless the rows are
// run-length coded.
int WriteDIBFile(const DibBlock& dib, const std::string& path);
// The block of a .bmp file; empty when the file is not a "BM" file, is shorter than it claims,
// or is of absurd size.
DibBlock ReadDIBFile(const std::string& path);

// The pixels of a memory context of width x height as a 24-bit block (empty when the sizes are
// not positive). The palette is not needed on true-colour devices.
DibBlock BitmapToDIB(const korva::ui::Dc& bitmap, int width, int height, const Palette* palette = nullptr);
// There is no system palette on true-colour displays: always nothing.
std::optional<Palette> CreateSystemPalette();
// 1 and the block's colour table in palette; 0 for a block without a colour table.
int CreateDIBPalette(const DibBlock& dib, Palette& palette);

// The fields of a block's header (0 for an empty or damaged block).
int DIBWidth(const DibBlock& dib);
int DIBHeight(const DibBlock& dib);
int DIBNumColors(const DibBlock& dib);
int DIBPaletteSize(const DibBlock& dib);  // bytes of the colour table
// Offset of the pixel rows in the block (0 for an empty or damaged block).
std::size_t FindDIBBits(const DibBlock& dib);
DibBlock CopyGlobalBlock(const DibBlock& block);

}  // namespace korva::gui
