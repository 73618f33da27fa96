#pragma once
// What the program says, as the tests compare it: the words of a message in
// ASCII, with "?" for any other character.

#include "messages.h"

#include <string>

inline std::string Said(const std::wstring& words) {
    std::string ascii;
    for (wchar_t c : words)
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

inline std::string Said(const Message& message) {
    return Said(Text(message));
}

#include <optional>

// What went wrong, in words, when anything did.
inline std::optional<std::wstring> Words(const std::optional<Message>& message) {
    return message ? std::optional<std::wstring>(Text(*message)) : std::nullopt;
}
