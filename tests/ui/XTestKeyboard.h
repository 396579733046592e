// SPDX-License-Identifier: MIT
// A keyboard on the X server, for tests that need real key events: each key is pressed and
// released through the XTest extension, as a player's keyboard would send it.
#pragma once

// Xlib stays out of this header: its macros (None, Bool, KeyPress, ...) clash with Qt's names.
struct _XDisplay;

class XTestKeyboard {
public:
    // Opens the display named by DISPLAY; IsOpen() says whether that worked.
    XTestKeyboard();
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    // Whether the server answers and has the XTest extension.
    bool IsOpen() const;
    // Presses and releases the key of the X keysym name ("F10", "Alt_L", "Down", "Return"),
    // then waits until the server has taken both.
    void Tap(const char* keysymName);
    // The key goes down, or comes up, and the server has taken it. Held down in between, it
    // repeats as the server's auto-repeat has it.
    void Press(const char* keysymName);
    void Release(const char* keysymName);

private:
    _XDisplay* display_ = nullptr;
};
