#pragma once
// The clipboard, opened through one guard that closes it on every path.

#include "code_page.h"
#include "win.h"

#include <optional>
#include <string>

// Holds the clipboard open while it lives. Another program may hold it for a
// moment (clipboard history, a password manager, remote desktop), so opening
// is tried a few times over about 200 ms before it counts as busy.
class ClipboardLock {
public:
    explicit ClipboardLock(HWND owner);
    ~ClipboardLock();
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

    bool IsOpen() const { return m_bOpen; }

    static constexpr int kTries = 10;
    static constexpr DWORD kPauseMs = 20;

private:
    bool m_bOpen = false;
};

enum class ClipboardResult {
    Done,
    Busy,    // another program kept it open
    Failed,  // open, but the text could not be put or taken
};

// Puts the text on the clipboard in both forms, so that any editor or chat
// window takes it: as Unicode, and as the ANSI bytes themselves.
ClipboardResult PutClipboardText(HWND owner, const std::wstring& text, const std::string& ansiText);

// The clipboard's text as Unicode, 8-bit text read as `codePage` says; `text`
// is left empty when it holds none.
ClipboardResult GetClipboardText(HWND owner, const CodePage& codePage, std::optional<std::wstring>& text);

// Whether the clipboard holds text to paste, asked without opening it.
bool HasClipboardText();
