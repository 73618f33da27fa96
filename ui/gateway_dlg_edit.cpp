// The main window's Edit menu and the list's commands. The menu acts on the
// focused field's text, or else on the gateways; one table says which
// commands can act, for the Edit menu and the context menu alike.

#include "gateway_dlg.h"

#include "clipboard.h"
#include "gateway_text.h"
#include "list_check_dlg.h"
#include "messages.h"

#include <optional>
#include <string>
#include <vector>

CommandStates CGatewayDlg::GetCommandStates() const {
    const int selected = GetSelectedIndex();
    const int count = GetCurrentGateways().GetGatewayCount();
    const bool paste = HasClipboardText();
    // In a field, the Edit menu's own commands act on its text.
    bool undo = m_model.CanUndo(m_nGame);
    bool redo = m_model.CanRedo(m_nGame);
    bool cut = false;
    bool copy = selected >= 0 || count > 0;
    bool remove = selected >= 0;
    bool selectAll = false;
    if (const HWND field = FocusedField()) {
        DWORD start = 0, end = 0;
        ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        undo = ::SendMessageW(field, EM_CANUNDO, 0, 0) != 0;
        redo = false;
        cut = copy = remove = start != end;
        selectAll = ::GetWindowTextLengthW(field) > 0;
    }
    return {
        {ID_EDIT_UNDO, undo},
        {ID_EDIT_REDO, redo},
        {ID_EDIT_CUT, cut},
        {ID_EDIT_COPY, copy},
        {ID_EDIT_PASTE, paste},
        {ID_EDIT_DELETE, remove},
        {ID_EDIT_SELECT_ALL, selectAll},
        {ID_GATEWAY_COPY, selected >= 0},
        {ID_GATEWAY_COPY_ALL, count > 0},
        {ID_GATEWAY_PASTE, paste},
        {ID_GATEWAY_MOVE_UP, selected > 0},
        {ID_GATEWAY_MOVE_DOWN, selected >= 0 && selected < count - 1},
        {ID_GATEWAY_MOVE_TOP, selected > 0},
        {ID_GATEWAY_MOVE_BOTTOM, selected >= 0 && selected < count - 1},
        {ID_GATEWAY_USE_BY_DEFAULT, selected >= 0},
        {IDC_REMOVE, selected >= 0},
        {ID_EDIT_CHECK_LIST, true},
        {ID_EDIT_REPAIR_LIST, m_model.CanRepair(m_nGame)},
    };
}

// A menu is about to open: the Edit menu's items are greyed where they can't act.
LRESULT CGatewayDlg::OnInitMenuPopup(WPARAM wParam, LPARAM /*lParam*/) {
    const HMENU popup = reinterpret_cast<HMENU>(wParam);
    const HMENU bar = GetMenu(m_hWnd);
    if (bar && popup == GetSubMenu(bar, 1))
        EnableMenuCommands(popup, GetCommandStates());
    return 0;
}

HWND CGatewayDlg::FocusedField() const {
    const HWND focus = ::GetFocus();
    for (const int id : kFieldIds)
        if (focus && focus == GetDlgItem(id))
            return focus;
    return nullptr;
}

// Edit > Undo, and Ctrl+Z in the list: in a field its typing, elsewhere the
// current game's last change, the selected gateway staying selected.
void CGatewayDlg::OnUndo() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_UNDO, 0, 0);
        return;
    }
    int selected = GetSelectedIndex();
    std::wstring notice;
    if (m_model.Undo(m_nGame, &selected, &notice))
        ShowStep(selected, notice);
}

// Edit > Redo, and Ctrl+Y in the list.
void CGatewayDlg::OnRedo() {
    if (FocusedField())
        return;
    int selected = GetSelectedIndex();
    std::wstring notice;
    if (m_model.Redo(m_nGame, &selected, &notice))
        ShowStep(selected, notice);
}

void CGatewayDlg::ShowStep(int selected, const std::wstring& notice) {
    // What the last command did is undone, or done again: its word no longer holds.
    m_notice.ClearIf(Notice::Command);
    RefreshGatewayList(selected);
    // The change made elsewhere is shown now, so no longer in question.
    if (!notice.empty())
        m_notice.Show(Notice::Other, notice);
}

// Edit > Cut: a field's selected text.
void CGatewayDlg::OnEditCut() {
    if (const HWND field = FocusedField())
        ::SendMessageW(field, WM_CUT, 0, 0);
}

// Edit > Copy and Ctrl+C: a field's selected text, or else the selected gateway, or all when none is.
void CGatewayDlg::OnEditCopy() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_COPY, 0, 0);
        return;
    }
    if (GetSelectedIndex() >= 0)
        OnCopyGateway();
    else
        OnCopyAllGateways();
}

// Edit > Paste and Ctrl+V: into a field, or else gateways into the list.
void CGatewayDlg::OnEditPaste() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_PASTE, 0, 0);
        return;
    }
    OnPasteGateways();
}

// Edit > Delete and Del: a field's selected text, or else the selected gateway.
void CGatewayDlg::OnEditDelete() {
    if (const HWND field = FocusedField()) {
        ::SendMessageW(field, WM_CLEAR, 0, 0);
        return;
    }
    if (GetSelectedIndex() >= 0)
        OnRemove();
}

// Edit > Select All: a field's whole text.
void CGatewayDlg::OnEditSelectAll() {
    if (const HWND field = FocusedField())
        ::SendMessageW(field, EM_SETSEL, 0, -1);
}

void CGatewayDlg::CopyGateways(const std::vector<CGateway>& gateways) {
    const CopyText copy = m_model.Copy(m_nGame, gateways);
    if (!copy.refusal.empty()) {
        MessageBox(copy.refusal, Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        return;
    }
    switch (PutClipboardText(m_hWnd, copy.text, copy.ansi)) {
    case ClipboardResult::Done:
        break;
    case ClipboardResult::Busy:
        MessageBox(Text(Msg::NothingCopiedBusy), Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        break;
    case ClipboardResult::Failed:
        MessageBeep(MB_ICONWARNING);
        break;
    }
}

// The list's "Copy".
void CGatewayDlg::OnCopyGateway() {
    const int index = GetSelectedIndex();
    if (index >= 0)
        CopyGateways({GetCurrentGateways().GetGateway(index)});
}

// The list's "Copy All".
void CGatewayDlg::OnCopyAllGateways() {
    if (GetCurrentGateways().GetGatewayCount() > 0)
        CopyGateways(GetCurrentGateways().m_gateways);
}

// The list's "Paste": every line is a gateway, or none is added.
void CGatewayDlg::OnPasteGateways() {
    std::optional<std::wstring> text;
    if (GetClipboardText(m_hWnd, m_model.GetCodePage(), text) == ClipboardResult::Busy) {
        MessageBox(Text(Msg::NothingPastedBusy), Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        return;
    }
    if (!text) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    if (Done(m_model.Paste(m_nGame, *text)))
        RefreshGatewayList();
}

// Edit > Check List: every finding of the list shown, in a box to copy from.
void CGatewayDlg::OnCheckList() {
    CListCheckDlg box(m_model.DescribeListCheck(m_nGame), this);
    box.DoModal();
}

// Edit > Repair List: an edit like any other, which Undo takes back.
void CGatewayDlg::OnRepairList() {
    const RepairResult repair = m_model.Repair(m_nGame);
    if (!repair.Done()) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    RefreshGatewayList();
    // A repaired field of the selected gateway shows as it is now, unless the player was typing.
    if (!m_bFieldsTyped && GetSelectedIndex() >= 0)
        ShowSelectedGateway();
    ShowEditNotice(m_model.DescribeRepaired(m_nGame, repair));
}
