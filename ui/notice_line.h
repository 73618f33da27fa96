#pragma once
// The line under the fields that tells the player what to know without a box.
// It remembers what kind of word it shows, so that a word is taken back only
// by what put it there.

#include "win.h"

#include <string>

enum class Notice {
    None,
    NoLists,    // neither game has a list yet
    Elsewhere,  // the stored lists were changed by another program
    Command,    // what the last command found
    ListCheck,  // what the game will do with the list shown: stands while no other word does
    Other,      // anything else; only a new word or a clear replaces it
};

class NoticeLine {
public:
    // The line's control and the window that grows when a word needs more room.
    void Attach(HWND window, HWND line);
    // The line's height at the window's smallest size.
    void SetSmallestRoom(int height) { m_nSmallestRoom = height; }

    // An empty text clears the line.
    void Show(Notice kind, const std::wstring& text);
    void Clear() { Show(Notice::None, {}); }
    // Clears the line only while it shows a word of this kind.
    void ClearIf(Notice kind);
    Notice Shown() const { return m_shown; }
    bool IsEmpty() const { return m_shown == Notice::None; }

    // What the word shown needs beyond the smallest size's room.
    int ExtraHeight() const { return m_nExtra; }
    // The word shown measured again, in the line's font and width now.
    void Refit();

private:
    HWND m_hWindow = nullptr;
    HWND m_hLine = nullptr;
    Notice m_shown = Notice::None;
    std::wstring m_strText;
    int m_nSmallestRoom = 0;
    int m_nHeight = 0;  // what the word shown needs
    int m_nExtra = 0;
};
