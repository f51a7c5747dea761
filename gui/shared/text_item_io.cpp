/*
 * Writes a text item as bytes and reads it back, both in the same field order.
 */
#include "gui/shared/text_item_io.h"

namespace korva::gui {

void WriteTextItem(const CTextItem& item, BinaryWriter& out) {
    out.Int(static_cast<int32_t>(item.text.size()));
    out.Bytes(item.text.data(), item.text.size());
    out.Int(item.index);
    out.Int(static_cast<int32_t>(item.value));
}

bool ReadTextItem(CTextItem& item, BinaryReader& in) {
    int32_t length = 0, index = 0, value = 0;
    std::string text;
    // The length is checked against the bytes left before it is used as a size.
    if (!in.Int(length) || !in.Fits(length, 1) || !in.Bytes(text, static_cast<size_t>(length)) || !in.Int(index) ||
        !in.Int(value))
        return false;
    // The item is touched only after all four reads succeed.
    item.text = std::move(text);
    item.index = index;
    item.value = static_cast<korva::ui::ColorRef>(value);
    return true;
}

}  // namespace korva::gui
