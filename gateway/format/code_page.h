#pragma once
// The system's ANSI code page, handed once to the model and from there to all
// that reads or writes gateway text: gateway/format/ansi_text.h supplies it on
// Windows, the tests bring their own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct CodePage {
    // Nothing when a character has no place in the code page.
    std::function<std::optional<std::string>(std::wstring_view)> toAnsi;
    std::function<std::wstring(std::string_view)> toWide;
    // Whether two names are one without regard to case, as the system compares
    // them (CompareStringOrdinal); unset, SameName's own rule is used.
    std::function<bool(std::wstring_view, std::wstring_view)> sameName = {};
    // Whether a byte begins a double-byte character (IsDBCSLeadByte); unset, none does.
    std::function<bool(unsigned char)> isLeadByte = {};
};
