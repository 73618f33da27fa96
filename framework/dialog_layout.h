#pragma once
// How a growing dialog's controls follow its window: each control named in the
// table keeps its distance to the edges it is tied to, and is moved or sized
// by what the client area grew since the dialog was laid out.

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
    // Notes where each control stands now: the places the table counts from.
    // Controls may also be given by handle (created after the template's).
    void Init(HWND dialog, std::span<const LayoutEntry> entries);
    void Add(HWND control, unsigned follow);
    // Places every control for the client size the dialog has now, and has
    // all that moved painted again; false when that size is the one they were
    // last placed for, and nothing moved (true before Init: the dialog lays
    // out what it owns itself).
    bool Apply();
    // The size of the client area at Init: the smallest the dialog lays out for.
    SIZE MinimumClient() const { return m_initial; }

private:
    // Where a control stands now, in the dialog's client coordinates.
    RECT ClientRectOf(HWND control) const;

    struct Placed {
        HWND control;
        unsigned follow;
        RECT rect;  // in client coordinates, at Init
    };
    HWND m_dialog = nullptr;
    SIZE m_initial{};
    SIZE m_applied{};
    std::vector<Placed> m_placed;
};
