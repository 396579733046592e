// SPDX-License-Identifier: MIT
#include "XTestKeyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Sends key events to the X server over one display connection, which the constructor opens and
// the destructor closes. A connection without the XTest extension is closed and nulled at once, so
// a null pointer stands for both failures. The key methods use the pointer as it is, so a caller
// asks IsOpen() first.
XTestKeyboard::XTestKeyboard() : display_(XOpenDisplay(nullptr)) {
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (display_ != nullptr && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XTestKeyboard::~XTestKeyboard() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

bool XTestKeyboard::IsOpen() const {
    return display_ != nullptr;
}

void XTestKeyboard::Tap(const char* keysymName) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    // Flushes Xlib's output buffer, where both events may still be waiting; False keeps events
    // already received.
    XSync(display_, False);
}

void XTestKeyboard::Press(const char* keysymName) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysymName)), True,
                      CurrentTime);
    XSync(display_, False);
}

void XTestKeyboard::Release(const char* keysymName) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysymName)), False,
                      CurrentTime);
    XSync(display_, False);
}
