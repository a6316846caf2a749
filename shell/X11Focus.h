// The X keyboard focus, for the window's return after it was deactivated on
// a display without a window manager.
#pragma once

// True when the program runs on X (the xcb platform), the display has no
// window manager (the root window names no EWMH window manager through
// _NET_SUPPORTING_WM_CHECK) and the keyboard focus rests with nobody: on no
// window, on the window under the pointer (PointerRoot) or on the root window.
// Such a focus is where X leaves it when the window that had taken it goes
// away; without a window manager nothing gives it back.
bool x11FocusIsFreeWithoutWindowManager();
