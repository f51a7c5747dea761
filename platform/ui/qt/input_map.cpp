// Mouse and key translation tables.
#include "platform/ui/qt/input_map.h"

namespace korva::ui {
namespace {

// Translates mouse buttons, modifiers and keys between the toolkit's values and the programs'
// codes, with one function for each direction. The functions keep no state; keys outside the
// computed ranges go through one shared table, so a pair added there works both ways.
struct KeyPair {
    int code;
    Qt::Key qt;
};

// Searched from the top in both directions, so the first match wins: a code or key listed twice
// would be reached only through its first entry.
constexpr KeyPair kKeys[] = {
    {kVkBack, Qt::Key_Backspace}, {kVkTab, Qt::Key_Tab},       {kVkReturn, Qt::Key_Return},
    {kVkShift, Qt::Key_Shift},    {kVkControl, Qt::Key_Control}, {kVkEscape, Qt::Key_Escape},
    {kVkSpace, Qt::Key_Space},    {kVkPrior, Qt::Key_PageUp},  {kVkNext, Qt::Key_PageDown},
    {kVkEnd, Qt::Key_End},        {kVkHome, Qt::Key_Home},     {kVkLeft, Qt::Key_Left},
    {kVkUp, Qt::Key_Up},          {kVkRight, Qt::Key_Right},   {kVkDown, Qt::Key_Down},
    {kVkInsert, Qt::Key_Insert},  {kVkDelete, Qt::Key_Delete}, {kVkAdd, Qt::Key_Plus},
    {kVkSubtract, Qt::Key_Minus},
};

bool is_letter_or_digit(int key) { return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'); }

}  // namespace

// Alt and the extra buttons have no flag here and are dropped, so converting back with qt_buttons
// and qt_modifiers restores only these three buttons and two modifiers.
unsigned mouse_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= kMkLButton;
    if (buttons & Qt::RightButton) flags |= kMkRButton;
    if (buttons & Qt::MiddleButton) flags |= kMkMButton;
    if (modifiers & Qt::ShiftModifier) flags |= kMkShift;
    if (modifiers & Qt::ControlModifier) flags |= kMkControl;
    return flags;
}

Qt::MouseButtons qt_buttons(unsigned flags) {
    Qt::MouseButtons buttons;
    if (flags & kMkLButton) buttons |= Qt::LeftButton;
    if (flags & kMkRButton) buttons |= Qt::RightButton;
    if (flags & kMkMButton) buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers qt_modifiers(unsigned flags) {
    Qt::KeyboardModifiers modifiers;
    if (flags & kMkShift) modifiers |= Qt::ShiftModifier;
    if (flags & kMkControl) modifiers |= Qt::ControlModifier;
    return modifiers;
}

MouseButton mouse_button(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton: return MouseButton::kRight;
        case Qt::MiddleButton: return MouseButton::kMiddle;
        // Side buttons and Qt::NoButton also end up here as left.
        default: return MouseButton::kLeft;
    }
}

Qt::MouseButton qt_button(MouseButton button) {
    switch (button) {
        case MouseButton::kRight: return Qt::RightButton;
        case MouseButton::kMiddle: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

int key_code(int qt_key) {
    if (is_letter_or_digit(qt_key)) return qt_key;  // the toolkit's letter keys are upper case
    // The keypad's Enter shares the code of Return. It stays out of the table because the mapping
    // is one-way: qt_key gives Key_Return back.
    if (qt_key == Qt::Key_Enter) return kVkReturn;
    // Both ranges run consecutively, so the offset carries over: F5 is Key_F1 + 4 and becomes
    // kVkF1 + 4.
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return kVkF1 + (qt_key - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == qt_key) return k.code;
    return 0;
}

int qt_key(int key_code) {
    if (is_letter_or_digit(key_code)) return key_code;
    // The upper bound is exclusive: offsets 0 to 11 cover F1 to F12, the same twelve keys that
    // key_code accepts.
    if (key_code >= kVkF1 && key_code < kVkF1 + 12) return Qt::Key_F1 + (key_code - kVkF1);
    for (const KeyPair& k : kKeys)
        if (k.code == key_code) return k.qt;
    return Qt::Key_unknown;
}

}  // namespace korva::ui
