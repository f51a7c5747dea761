// For window tests on a real X screen (the xcb platform): the pointer moved, the left button and
// the wheel turned and keys pressed through the X server's test extension, so each event comes
// back to the program the way the server delivers a user's: the wheel to the window under the
// pointer, a key to the window with the keyboard focus. The X libraries are looked up when the
// test runs, so nothing links against them; without them, or on another platform, the input is
// not available.
#pragma once

#include <dlfcn.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QWidget>
#include <map>

#include "platform/ui/core/input_codes.h"

namespace korva::ui {

class XServerInput {
public:
    XServerInput() {
        if (QGuiApplication::platformName() != "xcb") return;
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_) return;
        open_ = reinterpret_cast<OpenDisplay>(dlsym(x11_, "XOpenDisplay"));
        close_ = reinterpret_cast<CloseDisplay>(dlsym(x11_, "XCloseDisplay"));
        sync_ = reinterpret_cast<Sync>(dlsym(x11_, "XSync"));
        keycode_ = reinterpret_cast<KeysymToKeycode>(dlsym(x11_, "XKeysymToKeycode"));
        motion_ = reinterpret_cast<FakeMotion>(dlsym(xtst_, "XTestFakeMotionEvent"));
        button_ = reinterpret_cast<FakeButton>(dlsym(xtst_, "XTestFakeButtonEvent"));
        key_ = reinterpret_cast<FakeKey>(dlsym(xtst_, "XTestFakeKeyEvent"));
        if (open_ && close_ && sync_ && keycode_ && motion_ && button_ && key_) display_ = open_(nullptr);
    }
    ~XServerInput() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }
    XServerInput(const XServerInput&) = delete;
    XServerInput& operator=(const XServerInput&) = delete;

    bool available() const { return display_ != nullptr; }

    // The pointer to the point (x, y) of the widget.
    void move_pointer(const QWidget& widget, int x, int y) {
        const QPoint at = widget.mapToGlobal(QPoint(x, y));
        motion_(display_, -1, at.x(), at.y(), 0);
        sync_(display_, 0);
    }
    // The left button pressed (or released) where the pointer is.
    void left_button(bool press) {
        button_(display_, kLeftButton, press ? 1 : 0, 0);
        sync_(display_, 0);
    }
    // Waits until the X server has carried out every request the toolkit's own connection has
    // made (the window pictures it put among them); false without that connection.
    bool sync_toolkit() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->display()) return false;
        sync_(x11->display(), 0);
        return true;
    }
    // Wheel notches where the pointer is, positive away from the user, with Shift held when
    // flags has kMkShift.
    void turn_wheel(int notches, unsigned flags = 0) {
        const unsigned button = notches > 0 ? kWheelAway : kWheelTowards;
        if (flags & kMkShift) send_key(kShiftKeysym, true);
        for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
            button_(display_, button, 1, 0);
            button_(display_, button, 0, 0);
        }
        if (flags & kMkShift) send_key(kShiftKeysym, false);
        sync_(display_, 0);
    }
    // A press and release of a paging, arrow, Return, Escape or function key (kVk* code), with
    // Ctrl held when flags has kMkControl; false for another key.
    bool press_key(int key, unsigned flags = 0) {
        const auto it = kKeysyms.find(key);
        if (it == kKeysyms.end()) return false;
        if (flags & kMkControl) send_key(kControlKeysym, true);
        send_key(it->second, true);
        send_key(it->second, false);
        if (flags & kMkControl) send_key(kControlKeysym, false);
        sync_(display_, 0);
        return true;
    }

private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Sync = int (*)(void*, int);
    using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);

    // The X server's pointer buttons of a wheel, and the key symbols of the keys.
    static constexpr unsigned kLeftButton = 1, kWheelAway = 4, kWheelTowards = 5;
    static constexpr unsigned long kShiftKeysym = 0xFFE1, kControlKeysym = 0xFFE3;
    static constexpr unsigned long kF1Keysym = 0xFFBE;  // F2 .. F12 follow it
    inline static const std::map<int, unsigned long> kKeysyms = [] {
        std::map<int, unsigned long> keys = {
            {kVkHome, 0xFF50}, {kVkLeft, 0xFF51},  {kVkUp, 0xFF52},   {kVkRight, 0xFF53},  {kVkDown, 0xFF54},
            {kVkPrior, 0xFF55}, {kVkNext, 0xFF56}, {kVkEnd, 0xFF57},  {kVkReturn, 0xFF0D}, {kVkEscape, 0xFF1B},
        };
        for (int n = 0; n < 12; ++n) keys[kVkF1 + n] = kF1Keysym + static_cast<unsigned long>(n);
        // A letter key's code is its capital; its key symbol the small letter.
        for (int c = 'A'; c <= 'Z'; ++c) keys[c] = static_cast<unsigned long>(c - 'A' + 'a');
        return keys;
    }();

    void send_key(unsigned long keysym, bool press) { key_(display_, keycode_(display_, keysym), press ? 1 : 0, 0); }

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
    OpenDisplay open_ = nullptr;
    CloseDisplay close_ = nullptr;
    Sync sync_ = nullptr;
    KeysymToKeycode keycode_ = nullptr;
    FakeMotion motion_ = nullptr;
    FakeButton button_ = nullptr;
    FakeKey key_ = nullptr;
};

}  // namespace korva::ui
