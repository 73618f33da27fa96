// The framework's members named like Win32 macros keep their names whatever a
// file includes around the framework's headers: windows.h before them, with
// UNICODE set, and windows.h and windowsx.h after them.

#define UNICODE
#define _UNICODE
#include <windows.h>

#include "app.h"
#include "dialog.h"
#include "test_resource.h"

#include <commctrl.h>
#include <windows.h>
#include <windowsx.h>

#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(IncludeOrder, MembersNamedLikeWin32MacrosReachTheFramework) {
    CDialog dlg(IDD_AT_ORIGIN);
    ASSERT_TRUE(dlg.Create());

    dlg.SetWindowText("Renamed");
    EXPECT_EQ(dlg.GetWindowText(), "Renamed");
    EXPECT_EQ(dlg.SendMessage(WM_GETTEXTLENGTH), 7);
    dlg.SetDlgItemText(IDC_EDIT, "typed");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT), "typed");
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_EDIT, WM_GETTEXTLENGTH), 5);

    LRESULT result = -1;
    EXPECT_TRUE(dlg.DispatchMessage(WM_COMMAND, IDCANCEL, 0, result));
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);

    ui_test::ExpectBox answer(IDNO);
    EXPECT_EQ(dlg.MessageBox("Asked?", "Caption", MB_YESNO), IDNO);
    EXPECT_EQ(answer.caption(), "Caption");
    EXPECT_EQ(answer.text(), "Asked?");

    dlg.DestroyWindow();
}

}  // namespace
