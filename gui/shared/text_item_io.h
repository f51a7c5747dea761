// A text item in the programs' binary files: the text's length (int), its characters without a
// terminator, the index and the value (ints, little-endian).
#pragma once

#include "gui/shared/binary_store.h"
#include "gui/shared/text_item.h"

namespace korva::gui {

void WriteTextItem(const CTextItem& item, BinaryWriter& out);
// False when the bytes left do not hold a whole item; the item is then left as it was.
bool ReadTextItem(CTextItem& item, BinaryReader& in);

}  // namespace korva::gui
