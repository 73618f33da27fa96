#pragma once
// Text between the system's ANSI code page and UTF-16, where nothing may be
// lost quietly: a character without a place in the code page would become "?".

#include "code_page.h"

#include <optional>
#include <string>
#include <string_view>

// The text in the ANSI code page, or nothing when a character has no place there.
std::optional<std::string> ToAnsiLossless(std::wstring_view text);
// The ANSI text in UTF-16.
std::wstring ToWide(std::string_view text);
// Both, for the readers and writers of files.
CodePage SystemCodePage();
