#pragma once
// Dots per inch, for a window that is laid out again when it moves to a
// monitor of another DPI. What only newer systems offer is looked up at run
// time; before it, every window has the system's DPI.

#include "win.h"

// The system's DPI, which GetDialogBaseUnits and the system metrics are for.
UINT SystemDpi();
// The window's DPI (its monitor's, for a per-monitor aware process).
UINT DpiOfWindow(HWND window);
// The dialog manager leaves the dialog alone when its DPI changes (Windows 10
// 1703 and later scale a dialog's template controls themselves): the dialog
// lays itself out, from WM_DPICHANGED.
void TakeOverDpiChanges(HWND dialog);
// A length in pixels at `from` DPI, at `to` DPI.
inline int ScaleForDpi(int pixels, UINT to, UINT from) {
    return ::MulDiv(pixels, static_cast<int>(to), static_cast<int>(from));
}
