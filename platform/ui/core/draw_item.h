// The record an owner-drawn control hands to its owner each time it needs drawing: which control
// and item, why it is drawn (all of it, its selection or its focus changed), its state, the
// device context to draw on and the rectangle to fill. Constants as the callers test them.
#pragma once

#include <cstdint>

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

class Dc;

// Control types.
constexpr unsigned kOdtListBox = 2;
constexpr unsigned kOdtComboBox = 3;
constexpr unsigned kOdtButton = 4;

// Why the item is drawn.
constexpr unsigned kOdaDrawEntire = 0x1;
constexpr unsigned kOdaSelect = 0x2;
constexpr unsigned kOdaFocus = 0x4;

// Item state bits.
constexpr unsigned kOdsSelected = 0x1;
constexpr unsigned kOdsGrayed = 0x2;
constexpr unsigned kOdsDisabled = 0x4;
constexpr unsigned kOdsChecked = 0x8;
constexpr unsigned kOdsFocus = 0x10;
constexpr unsigned kOdsComboBoxEdit = 0x1000;  // the closed combo box's face, not its list

struct DrawItem {
    unsigned control_type = kOdtButton;
    int control_id = 0;
    int item_id = 0;
    unsigned action = kOdaDrawEntire;
    unsigned state = 0;
    Dc* dc = nullptr;  // valid only during the call
    Rect item_rect;
    std::uintptr_t item_data = 0;
};

}  // namespace korva::ui
