/*
 * Converts gateway text between UTF-16 and the system's ANSI code page and bundles this with name
 * comparison and the lead-byte test into a CodePage. ToAnsiLossless relies on ToWide to prove that
 * nothing was lost.
 */
#include "ansi_text.h"

#include <windows.h>

std::optional<std::string> ToAnsiLossless(std::wstring_view text) {
    // Answered here because the conversion functions treat a length of zero as an error.
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    // Converting back and comparing works for every code page, UTF-8 and the
    // double-byte ones included, where the "default character used" flag does not.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::nullopt;
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, ansi.data(), size, nullptr, nullptr);
    // On code page 1252 a Cyrillic letter becomes "?", which comes back as "?" and differs from
    // the original, so the text is refused.
    if (ToWide(ansi) != text)
        return std::nullopt;
    return ansi;
}

std::wstring ToWide(std::string_view text) {
    if (text.empty())
        return std::wstring();
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
    return wide;
}

namespace {

bool SameNameOrdinal(std::wstring_view a, std::wstring_view b) {
    // The lengths are passed because a string_view need not end in a NUL.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

}  // namespace

CodePage SystemCodePage() {
    return CodePage{ToAnsiLossless, ToWide, SameNameOrdinal, IsLeadByte};
}
