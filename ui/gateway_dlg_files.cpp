// The main window's file commands: File > Import, Export and Restore Backup,
// and a file dropped on the window.

#include "gateway_dlg.h"

#include "file_dialog.h"
#include "file_io.h"
#include "gateway_files.h"
#include "messages.h"

#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A file that was not taken: what did not happen, the file, and why.
void ShowFileProblem(const CWnd& owner, Msg outcome, const std::wstring& path, const std::wstring& problem) {
    owner.MessageBox(Text(Msg::FileNotTaken, {Text(outcome), path, problem}), Text(Msg::Caption),
                     MB_OK | MB_ICONWARNING);
}

// The file's gateway lists, or nothing after the player was told why not.
std::optional<ImportFile> ReadGatewayFile(const CWnd& owner, const GatewayModel& model, const std::wstring& path,
                                          Msg outcome) {
    // The model is handed the disk read as a callback and returns either a file or the problem
    // that stopped it.
    ImportRead read = model.ReadImport(path, [](const std::wstring& file, std::vector<unsigned char>& bytes) {
        return ReadWholeFile(file, bytes);
    });
    if (!read.file)
        ShowFileProblem(owner, outcome, path, read.problem);
    // The file is a member of a local, so a plain return would copy the lists; the move avoids
    // that, and an empty optional stays empty.
    return std::move(read.file);
}

}  // namespace

// Returns true only once the file is written. The format comes from the path alone, so the name
// the player ends up with decides it, not the filter picked in the dialog.
bool CGatewayDlg::ExportTo(const std::wstring& path) {
    const ExportResult result = m_model.Export(ExportFormatFor(path), m_nGame);
    // Checked before the write, so a refused export never touches a file already at that path.
    if (!result.refusal.empty()) {
        ShowFileProblem(*this, Msg::NothingExported, path, result.refusal);
        return false;
    }
    if (const std::optional<Message> problem = WriteWholeFile(path, result.bytes)) {
        ShowFileProblem(*this, Msg::NothingExported, path, Text(*problem));
        return false;
    }
    // With no notice the export ends without a message, and the caller still gets true.
    if (!result.notice.empty())
        MessageBox(Text(Msg::ExportedTo, {path, result.notice}), Text(Msg::Caption), MB_OK | MB_ICONINFORMATION);
    return true;
}

// Nothing on screen is refreshed until the merge has succeeded; each earlier exit has already told
// the player why.
bool CGatewayDlg::ImportFrom(const std::wstring& path) {
    const std::optional<ImportFile> file = ReadGatewayFile(*this, m_model, path, Msg::NothingImported);
    if (!file)
        return false;
    const MergeResult result = m_model.ImportShown(*file, m_nGame);
    if (!result.Merged()) {
        ShowFileProblem(*this, Msg::NothingImported, path, result.refusal);
        return false;
    }
    // The window is brought up to date before the message box, which holds this function until it
    // is closed, so the player reads the summary over the new lists.
    ShowLists();
    ShowEditNotice(m_model.DescribeFindings(result.findings));
    MessageBox(Text(Msg::NothingWrittenUntilSave, {DescribeMerge(result, m_model.Lists())}), Text(Msg::Caption),
               MB_OK | MB_ICONINFORMATION);
    return true;
}

// Unlike an import, the restore is not given the current game. The summary is read only when no
// problem comes back.
bool CGatewayDlg::RestoreFrom(const std::wstring& path) {
    const std::optional<ImportFile> file = ReadGatewayFile(*this, m_model, path, Msg::NothingRestored);
    if (!file)
        return false;
    std::wstring summary;
    if (const std::optional<std::wstring> problem = m_model.Restore(*file, summary)) {
        ShowFileProblem(*this, Msg::NothingRestored, path, *problem);
        return false;
    }
    ShowLists();
    MessageBox(Text(Msg::BackupShown, {summary}), Text(Msg::Caption), MB_OK | MB_ICONINFORMATION);
    return true;
}

// File > Import...
void CGatewayDlg::OnImport() {
    FileDialogOptions options;
    options.title = Text(Msg::ImportTitle);
    options.filter = Text(Msg::ImportFilter);
    // A cancelled dialog gives no path and nothing happens. The result of the import is dropped
    // because its failures were already shown.
    if (const std::optional<std::wstring> path = AskOpenFileName(m_hWnd, options))
        ImportFrom(*path);
}

// File > Export...
void CGatewayDlg::OnExport() {
    FileDialogOptions options;
    options.title = Text(Msg::ExportTitle);
    options.filter = Text(Msg::ExportFilter);
    options.defaultExtension = L"reg";
    options.fileName = Text(Msg::ExportFileName);
    if (const std::optional<std::wstring> path = AskSaveFileName(m_hWnd, options))
        ExportTo(*path);
}

// File > Restore Backup...: the dialog opens where the saves keep their backups.
void CGatewayDlg::OnRestoreBackup() {
    FileDialogOptions options;
    options.title = Text(Msg::RestoreTitle);
    options.filter = Text(Msg::RestoreFilter);
    // Without a backup folder the option keeps its default.
    if (m_strBackupFolder)
        options.folder = *m_strBackupFolder;
    if (const std::optional<std::wstring> path = AskOpenFileName(m_hWnd, options))
        RestoreFrom(*path);
}

// A file dropped on the window is imported.
LRESULT CGatewayDlg::OnDropFiles(WPARAM wParam, LPARAM /*lParam*/) {
    const auto drop = reinterpret_cast<HDROP>(wParam);
    // The index 0xFFFFFFFF asks for the number of files dropped, not for a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring path;
    if (count == 1) {
        // The first call gives the length without the terminator, so one more is reserved for it;
        // the second returns the characters copied, which trims it off again. A path of 8
        // characters is sized to 9, then back to 8.
        path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
        path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    }
    // The path is already copied, so the drop's memory is released here, once for both outcomes
    // and before any message box waits on the player.
    DragFinish(drop);
    if (count != 1) {
        MessageBox(Text(Msg::DropOneFile), Text(Msg::Caption), MB_OK | MB_ICONWARNING);
        return 0;
    }
    ImportFrom(path);
    return 0;
}
