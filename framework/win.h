#pragma once
// The Win32 API as the framework and the program use it; framework headers
// get windows.h through here only.
//
// windows.h maps these names to their ...A or ...W functions by macros, so
// a member of the same name would be renamed in some files and not in
// others, depending on what came first and on UNICODE. Without the macros
// the framework's members keep their names everywhere, and the system's
// functions are called by their explicit names (::SendMessageA). Its header
// guard keeps a later #include <windows.h> from defining them again.

#include <windows.h>

#undef DispatchMessage
#undef GetDlgItemText
#undef GetWindowText
#undef MessageBox
#undef SendDlgItemMessage
#undef SendMessage
#undef SetDlgItemText
#undef SetWindowText
