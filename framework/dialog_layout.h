#pragma once
// How a growing dialog's controls follow its window: each control named in the
// table keeps its distance to the edges it is tied to, and is moved or sized
// by what the client area grew since the dialog was laid out. A dialog whose
// template is larger than the screen may be laid out smaller than it, in two
// stages (see AllowShrinking). On a change of DPI every control goes back to
// its first place, scaled, so that moving the window between monitors and
// back leaves every control where it was.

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
    // Narrows with the first stage of shrinking, but grows no wider than the
    // template made it (a button under a list).
    kNarrowX = 32,
};

// How a control's edges follow the second stage of shrinking the width: each
// edge moves left by a share of it, left/of and right/of. {0, 1, 1} narrows
// the control by all of it, {1, 1, 1} moves it; three buttons in a row that
// share it are {0, 1, 3}, {1, 2, 3} and {2, 3, 3}.
struct LayoutShare {
    int left = 0;
    int right = 0;
    int of = 1;
};

struct LayoutEntry {
    int id;
    unsigned follow;  // LayoutFollow flags
    LayoutShare narrow = {};
};

// The client size that a dialog's template asks for, in the dialog's pixels:
// the system makes no window larger than the screen, whatever its template says.
SIZE TemplateClientSize(HWND dialog, UINT templateId);

class CDialogLayout {
public:
    // Notes where each control stands now, in a client of the template's
    // size (`client`, which the window itself may be smaller than) and at
    // `dpi`: the places the table counts from. The dialog's other children
    // are noted too and keep their places, so that they follow a change of
    // DPI as well. Controls may also be given by handle (created after the
    // template's); a control given again takes the new flags.
    void Init(HWND dialog, std::span<const LayoutEntry> entries, UINT dpi, SIZE client);
    void Add(HWND control, unsigned follow, LayoutShare narrow = {});
    // For a change of DPI: every control back where it stood when noted,
    // scaled from the DPI then to `dpi`, as for the template's size scaled
    // alike. What is measured anew at that DPI (a header's height) is moved
    // after, and Renote takes it; the next Apply then places every control
    // for the client as it is.
    void ScaleTo(UINT dpi);
    void Renote();
    // More room at the template's size, beyond the controls (a status bar's).
    void ExtendMinimum(SIZE more);
    // The client may be smaller than the template's: the first `first` pixels
    // it lacks in each direction are taken as growth is given (what grows
    // shrinks, what moves moves back, kNarrowX narrows), and the next
    // `second` of the width by each control's share. In pixels at the DPI
    // now: given again after ScaleTo.
    void AllowShrinking(SIZE first, int second);
    // Places every control for the client size the dialog has now, and has
    // all that moved painted again; false when that size is the one they were
    // last placed for, and nothing moved (true before Init: the dialog lays
    // out what it owns itself).
    bool Apply();
    // The template's client size, at the DPI now: the controls' noted places are for it.
    SIZE MinimumClient() const { return m_initial; }
    // The smallest client size the dialog lays out for: the template's less all it may shrink.
    SIZE SmallestClient() const;

private:
    // Where a control stands now, in the dialog's client coordinates.
    RECT ClientRectOf(HWND control) const;

    struct Placed {
        HWND control;
        unsigned follow;
        LayoutShare narrow;
        RECT rect;   // in client coordinates, at the template's size and the DPI now
        RECT first;  // where it stood when first noted,
        UINT firstDpi;  // and at which DPI
    };
    HWND m_dialog = nullptr;
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;
    UINT m_nFirstDpi = USER_DEFAULT_SCREEN_DPI;
    SIZE m_first{};    // the template's client at Init
    SIZE m_initial{};  // the template's client now
    SIZE m_applied{};
    SIZE m_shrinkFirst{};  // what the first stage of shrinking may take
    int m_nShrinkSecond = 0;
    std::vector<Placed> m_placed;
};
