#pragma once
// The Win32 API as the framework and the program use it; framework headers
// get windows.h through here only.
//
// The framework is Unicode throughout, and every target that uses it is built
// with UNICODE (framework/CMakeLists.txt). windows.h maps names such as
// MessageBox to their ...W functions by macros, and a member of the same name
// is renamed alike in every file, so nothing needs undefining and the macros
// of windowsx.h and commctrl.h keep working after this header.

#if !defined(UNICODE) || !defined(_UNICODE)
#error "The framework is built with UNICODE and _UNICODE; link the framework target to get them."
#endif

#include <windows.h>
