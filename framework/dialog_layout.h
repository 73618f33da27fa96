#pragma once
// How a growing dialog's controls follow its window: each control named in the
// table keeps its distance to the edges it is tied to, and is moved or sized
// by what the client area grew since the dialog was laid out. On a change of
// DPI every control goes back to its first place, scaled, so that moving the
// window between monitors and back leaves every control where it was.

#include "win.h"

#include <span>
#include <vector>

enum LayoutFollow : unsigned {
    kMoveX = 1,
    kMoveY = 2,
    kSizeX = 4,
    kSizeY = 8,
    // Places itself when told of its parent's new size (a status bar): sent WM_SIZE.
    kOwnPlace = 16,
};

struct LayoutEntry {
    int id;
    unsigned follow;  // LayoutFollow flags
};

class CDialogLayout {
public:
    // Notes where each control stands now, with the dialog at its smallest
    // client size and at `dpi`: the places the table counts from. The
    // dialog's other children are noted too and keep their places, so that
    // they follow a change of DPI as well. Controls may also be given by
    // handle (created after the template's); a control given again takes
    // the new flags.
    void Init(HWND dialog, std::span<const LayoutEntry> entries, UINT dpi);
    void Add(HWND control, unsigned follow);
    // For a change of DPI: every control back where it stood when noted,
    // scaled from the DPI then to `dpi`, as for the smallest size scaled
    // alike. What is measured anew at that DPI (a header's height) is moved
    // after, and Renote takes it; the next Apply then places every control
    // for the client as it is.
    void ScaleTo(UINT dpi);
    void Renote();
    // More room at the smallest size, beyond the controls (a status bar's).
    void ExtendMinimum(SIZE more);
    // Places every control for the client size the dialog has now, and has
    // all that moved painted again; false when that size is the one they were
    // last placed for, and nothing moved (true before Init: the dialog lays
    // out what it owns itself).
    bool Apply();
    // The smallest client size the dialog lays out for.
    SIZE MinimumClient() const { return m_initial; }

private:
    // Where a control stands now, in the dialog's client coordinates.
    RECT ClientRectOf(HWND control) const;

    struct Placed {
        HWND control;
        unsigned follow;
        RECT rect;   // in client coordinates, at the smallest size and the DPI now
        RECT first;  // where it stood when first noted,
        UINT firstDpi;  // and at which DPI
    };
    HWND m_dialog = nullptr;
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;
    UINT m_nFirstDpi = USER_DEFAULT_SCREEN_DPI;
    SIZE m_first{};    // the smallest client at Init
    SIZE m_initial{};  // the smallest client now
    SIZE m_applied{};
    std::vector<Placed> m_placed;
};
