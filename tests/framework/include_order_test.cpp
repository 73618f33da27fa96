// The framework's members named like Win32 macros keep their names whatever a
// file includes around the framework's headers: windows.h before them, and
// windows.h, windowsx.h and commctrl.h after them, whose macros still work.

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

    dlg.SetWindowText(L"Renamed");
    EXPECT_EQ(dlg.GetWindowText(), L"Renamed");
    EXPECT_EQ(dlg.SendMessage(WM_GETTEXTLENGTH), 7);
    dlg.SetDlgItemText(IDC_EDIT, L"typed");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT), L"typed");
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_EDIT, WM_GETTEXTLENGTH), 5);

    LRESULT result = -1;
    EXPECT_TRUE(dlg.DispatchMessage(WM_COMMAND, IDCANCEL, 0, result));
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);

    ui_test::ExpectBox answer(IDNO);
    EXPECT_EQ(dlg.MessageBox(L"Asked?", L"Caption", MB_YESNO), IDNO);
    EXPECT_EQ(answer.caption(), "Caption");
    EXPECT_EQ(answer.text(), "Asked?");

    dlg.DestroyWindow();
}

// The message crackers of windowsx.h and the control macros of commctrl.h
// expand to SendMessage and friends, which must still be defined.
TEST(IncludeOrder, WindowsxAndCommctrlMacrosWorkAfterTheFramework) {
    CDialog dlg(IDD_AT_ORIGIN);
    ASSERT_TRUE(dlg.Create());
    const HWND edit = dlg.GetDlgItem(IDC_EDIT);
    Edit_SetText(edit, L"macro");
    EXPECT_EQ(Edit_GetTextLength(edit), 5);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT), L"macro");
    EXPECT_EQ(ListBox_GetCount(edit), 0);  // an edit has no entries: the message is simply unknown to it

    InitCommonControls();
    const HWND header = CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD, 0, 0, 100, 20, dlg.m_hWnd, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(header, nullptr);
    EXPECT_EQ(Header_GetItemCount(header), 0);
    dlg.DestroyWindow();
}

}  // namespace
