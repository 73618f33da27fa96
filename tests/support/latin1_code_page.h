#pragma once
// A code page for tests that must give the same bytes everywhere: Latin-1,
// where byte and character are one number and anything above 0xFF has no place.

#include "reg_file.h"

inline CodePage Latin1CodePage() {
    return CodePage{
        [](std::wstring_view text) -> std::optional<std::string> {
            std::string ansi;
            for (wchar_t c : text) {
                if (static_cast<std::uint32_t>(c) > 0xFF)
                    return std::nullopt;
                ansi += static_cast<char>(c);
            }
            return ansi;
        },
        [](std::string_view ansi) {
            std::wstring text;
            for (char c : ansi)
                text += static_cast<wchar_t>(static_cast<unsigned char>(c));
            return text;
        }};
}
