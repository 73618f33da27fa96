#pragma once
// Dialog templates and controls of the framework tests.

#define IDD_AT_ORIGIN 100         // extended template at 0,0
#define IDD_PLACED 101            // extended template at 30,20
#define IDD_CLASSIC_AT_ORIGIN 102 // old-style template at 0,0
#define IDD_CLASSIC_PLACED 103    // old-style template at 30,20
#define IDD_MISSING 199           // no such template

#define IDC_EDIT 1001
#define IDC_LIST 1002
#define IDC_THROW 1003
