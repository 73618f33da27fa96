#pragma once
// Quenlow's help: README.txt beside the program, as the release zip has it.

#include "win.h"

#include <string>

// Where the help is looked for: README.txt in the program's folder.
std::wstring HelpFile();

// Opens it with the program the system opens text files with; when there is
// none there, or it can't be opened, a box owned by `owner` says where it should be.
void OpenHelp(HWND owner);
