// The codes the programs' input handlers test: the mouse state flags that come with a mouse
// event, and the key codes of key presses (letters and digits are their upper-case characters).
#pragma once

namespace korva::ui {

// Mouse state flags: the buttons held and the modifier keys down during the event.
constexpr unsigned kMkLButton = 0x0001;
constexpr unsigned kMkRButton = 0x0002;
constexpr unsigned kMkShift = 0x0004;
constexpr unsigned kMkControl = 0x0008;
constexpr unsigned kMkMButton = 0x0010;

// Which button a press, release or double click is of.
enum class MouseButton { kLeft, kRight, kMiddle };

// One notch of a mouse wheel.
constexpr int kWheelDelta = 120;

// Key codes.
constexpr int kVkBack = 0x08;
constexpr int kVkTab = 0x09;
constexpr int kVkReturn = 0x0D;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkEscape = 0x1B;
constexpr int kVkSpace = 0x20;
constexpr int kVkPrior = 0x21;  // page up
constexpr int kVkNext = 0x22;   // page down
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkInsert = 0x2D;
constexpr int kVkDelete = 0x2E;
constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkF1 = 0x70;  // kVkF1 + n - 1 is key Fn, up to F12

}  // namespace korva::ui
