/*
 * Moves text between strings and the Windows clipboard. Both directions open it through a
 * ClipboardLock whose destructor closes it again, so an early return leaves it closed. Writing
 * empties the clipboard and places two formats through Put, which hands over a global block;
 * reading prefers whichever of the two formats was placed first and copies the text out before the
 * lock ends.
 */
#include "clipboard.h"

#include "reg_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Global memory that is freed unless the clipboard took it.
class GlobalBlock {
public:
    // SetClipboardData needs movable memory, hence GMEM_MOVEABLE; m_memory is null if the
    // allocation fails.
    explicit GlobalBlock(std::size_t size) : m_memory(::GlobalAlloc(GMEM_MOVEABLE, size)) {}
    ~GlobalBlock() {
        if (m_memory)
            ::GlobalFree(m_memory);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    HGLOBAL get() const { return m_memory; }
    HGLOBAL release() { return std::exchange(m_memory, nullptr); }

private:
    HGLOBAL m_memory;
};

// A locked global block, unlocked on every path.
class GlobalView {
public:
    explicit GlobalView(HGLOBAL memory) : m_memory(memory), m_data(memory ? ::GlobalLock(memory) : nullptr) {}
    ~GlobalView() {
        if (m_data)
            ::GlobalUnlock(m_memory);
    }
    GlobalView(const GlobalView&) = delete;
    GlobalView& operator=(const GlobalView&) = delete;

    void* data() const { return m_data; }

private:
    HGLOBAL m_memory;
    void* m_data;
};

bool Put(UINT format, const void* data, std::size_t size) {
    GlobalBlock block(size);
    {
        // The inner scope unlocks the memory before it is handed over. A failed allocation also
        // ends here, since a null block gives a null view.
        GlobalView view(block.get());
        if (!view.data())
            return false;
        std::memcpy(view.data(), data, size);
    }
    if (!::SetClipboardData(format, block.get()))
        return false;
    block.release();  // the clipboard owns it now
    return true;
}

}  // namespace

// Pauses come only between tries, so 10 tries at 20 ms wait 180 ms at most before the clipboard
// counts as busy.
ClipboardLock::ClipboardLock(HWND owner) {
    for (int attempt = 0; attempt < kTries && !m_bOpen; ++attempt) {
        if (attempt > 0)
            ::Sleep(kPauseMs);
        m_bOpen = ::OpenClipboard(owner) != FALSE;
    }
}

ClipboardLock::~ClipboardLock() {
    if (m_bOpen)
        ::CloseClipboard();
}

ClipboardResult PutClipboardText(HWND owner, const std::wstring& wide, const std::string& ansiText) {
    ClipboardLock clipboard(owner);
    if (!clipboard.IsOpen())
        return ClipboardResult::Busy;
    if (!::EmptyClipboard())
        return ClipboardResult::Failed;
    // Sizes include the terminator: "ab" takes (2 + 1) * 2 = 6 bytes as Unicode and 3 as ANSI.
    // Unicode goes first, so GetClipboardText meets it first when it reads this back.
    if (!Put(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)) ||
        !Put(CF_TEXT, ansiText.c_str(), ansiText.size() + 1))
        return ClipboardResult::Failed;
    return ClipboardResult::Done;
}

ClipboardResult GetClipboardText(HWND owner, const CodePage& codePage, std::optional<std::wstring>& text) {
    text.reset();
    ClipboardLock clipboard(owner);
    if (!clipboard.IsOpen())
        return ClipboardResult::Busy;
    // Text put as 8-bit bytes (clip.exe fed by /list, say) is read from those
    // bytes, so that UTF-8 is known by its validity rather than taken for the code page.
    UINT first = 0;
    while ((first = ::EnumClipboardFormats(first)) != 0 && first != CF_UNICODETEXT && first != CF_TEXT) {
    }
    if (first == CF_TEXT) {
        if (HANDLE bytes = ::GetClipboardData(CF_TEXT)) {
            GlobalView view(bytes);
            const auto* chars = static_cast<const char*>(view.data());
            if (!chars)
                return ClipboardResult::Failed;
            // GlobalSize can exceed the text, and the data may lack a terminator, so the search
            // stops at the end of the block.
            const char* end = std::find(chars, chars + ::GlobalSize(bytes), '\0');
            text.emplace(DecodeEightBitText(std::string_view(chars, static_cast<std::size_t>(end - chars)),
                                            codePage));
            return ClipboardResult::Done;
        }
    }
    // Also reached when CF_TEXT came first but could not be fetched. A null handle counts as Done,
    // with `text` left empty.
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return ClipboardResult::Done;
    GlobalView view(data);
    const auto* chars = static_cast<const wchar_t*>(view.data());
    if (!chars)
        return ClipboardResult::Failed;
    const std::size_t room = ::GlobalSize(data) / sizeof(wchar_t);
    text.emplace(chars, std::find(chars, chars + room, L'\0'));
    return ClipboardResult::Done;
}

bool HasClipboardText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}
