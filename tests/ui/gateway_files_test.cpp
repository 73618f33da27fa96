// The window's files: importing and restoring into the lists shown (as edits,
// nothing written before "Save and Exit"), exporting, the backup every save
// keeps, the file dialogs and a dropped file.

#include "dialog_fixture.h"

#include "ansi_text.h"
#include "backup.h"
#include "file_io.h"
#include "first_lists.h"
#include "gateway_files.h"
#include "gateway_value.h"
#include "reg_file.h"

#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <fstream>
#include <functional>

namespace {

// Drives the window's import, restore, export and save against files in a temporary folder and
// lists kept in the registry. A typical test stores lists, opens the window, prepares a file, then
// makes the call while a ui_test::ExpectBox already waits to answer and record the message box.
// The results are compared in three places: the lists held by the dialog, the stored registry
// bytes and the files on disk. Imports and restores must change the first and leave the second
// alone until a save. The standard file dialogs are answered through a thread hook, because they
// run their own modal loop inside the menu command.
const std::vector<CGateway> kGame1 = NumberedGateways(1, 2);

// A literal passed here is measured up to its first NUL, so file contents with embedded zero bytes
// can't be written this way. Bytes above 0x7F, such as \xC2\x81, arrive unchanged.
std::vector<unsigned char> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The error is checked with EXPECT because googletest's ASSERT macros need a function that returns
// void. After a failed read the test therefore carries on with whatever bytes it got.
std::vector<unsigned char> FileBytes(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    EXPECT_EQ(ReadWholeFile(path, bytes), std::nullopt);
    return bytes;
}

// Inside this namespace the name hides the Win32 function. A failed ASSERT leaves only this
// helper, not the calling test, which goes on with no proper file at the path.
void WriteFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    ASSERT_EQ(WriteWholeFile(path, bytes), std::nullopt);
}

// A .reg file that holds a list for each game given (null: none).
std::vector<unsigned char> RegFileOf(const CGameGateways* game0, const CGameGateways* game1) {
    // Builds both the files to import and the bytes an export should match, so the export tests
    // check which lists the window hands over rather than the file format itself.
    return ExportRegFile(First<const CGameGateways*>({game0, game1}), ListTable::Games(), SystemCodePage());
}

// The default headers equal those Store writes. Tests pass other ones when they must tell whether
// the headers of the file or of the stored list survived.
CGameGateways ListOf(const std::vector<CGateway>& gateways, const std::string& header1 = "6000",
                     const std::string& header2 = "00") {
    CGameGateways list;
    list.m_strHeader1 = header1;
    list.m_strHeader2 = header2;
    list.m_gateways = gateways;
    return list;
}

class FilesTest : public DialogTest {
protected:
    // Only builds the path; nothing is created until a test writes there, which is how a case can
    // name a file that doesn't exist.
    std::wstring File(const wchar_t* name) const { return files.Path() + L"\\" + name; }
    TempFolder files;
};

TEST_F(FilesTest, ImportMergesIntoTheListsShownAsEdits) {
    Store(1, kGame1);
    Open();
    // Game 1's part of the file repeats one stored gateway and brings one new, hence "1 added, 1
    // already there". Its header 7000 differs from the stored 6000, so a merge that took the
    // file's headers would show.
    const CGameGateways game0 = ListOf({{"Northrend", "+2", "north.example"}}, "1001", "01");
    const CGameGateways game1 = ListOf({kGame1[1], {"Kalimdor", "-8", "kalimdor.example"}}, "7000", "02");
    WriteFile(File(L"servers.reg"), RegFileOf(&game0, &game1));
    const std::optional<RawValue> before = Stored(1);

    // Has to exist before the call, as the summary is shown from within ImportFrom.
    ui_test::ExpectBox summary(IDOK);
    EXPECT_TRUE(dlg->ImportFrom(File(L"servers.reg")));
    ASSERT_EQ(summary.count(), 1);
    EXPECT_EQ(summary.icon(), LoadIconW(nullptr, IDI_INFORMATION));
    EXPECT_NE(summary.text().find("Warcraft III: 1 gateway added, 1 already there."), std::string::npos)
        << summary.text();
    EXPECT_NE(summary.text().find("Warcraft III Expansion Beta: 1 gateway added, 0 already there."),
              std::string::npos)
        << summary.text();
    EXPECT_NE(summary.text().find("Nothing is written until you save, with File > Save or \"Save and Exit\"."),
              std::string::npos)
        << summary.text();

    // Game 1 keeps its headers and gains the one it lacked; game 0, never stored, takes the file's.
    EXPECT_EQ(Names(), (std::vector<std::string>{"g1-name-0", "g1-name-1", "Kalimdor"}));
    EXPECT_EQ(dlg->GetGateways(1).m_strHeader1, "6000");
    // Comparing encoded values covers headers, gateways and their order at once.
    EXPECT_EQ(EncodeGatewayValue(dlg->GetGateways(0)), EncodeGatewayValue(game0));
    EXPECT_FALSE(Stored(0).has_value()) << "nothing is written before Save and Exit";
    EXPECT_EQ(Stored(1)->bytes, before->bytes);
    EXPECT_TRUE(ExitAsksToDiscard());

    Click(IDC_SAVE_AND_EXIT);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(1)->bytes, GatewayValue({kGame1[0], kGame1[1], {"Kalimdor", "-8", "kalimdor.example"}}));
    EXPECT_EQ(Stored(0)->bytes, EncodeGatewayValue(game0));
}

// What the checks find with the gateways imported is said on the notice line, as after Add.
TEST_F(FilesTest, AnImportSaysOnTheNoticeLineWhatLooksWrong) {
    Store(1, kGame1);
    Open();
    SelectGame(1);
    // One address with spaces and one with a leading zero in an octet draw the warning; f.example
    // doesn't.
    WriteFile(File(L"servers.txt"), Bytes("Odd\tnot an address\t1\r\nOct\t010.0.0.1\t1\r\nFine\tf.example\t1\r\n"));
    ui_test::ExpectBox summary(IDOK);
    EXPECT_TRUE(dlg->ImportFrom(File(L"servers.txt")));
    EXPECT_EQ(Notice(), "2 gateways may not work in the game: \"Odd\", \"Oct\".");
    // A warning is no refusal: the two doubtful gateways are added along with the third, 2 + 3 =
    // 5.
    EXPECT_EQ(Count(), static_cast<int>(kGame1.size()) + 3);
}

TEST_F(FilesTest, ATextFileGoesIntoTheGameShownOnly) {
    Store(0, NumberedGateways(0, 1));
    Store(1, kGame1);
    Open();
    // With both lists stored the window starts on game 0, so this choice separates "the game
    // shown" from "the first game". A text file names no game of its own.
    SelectGame(1);
    // Text lines run name, address, timezone, whereas a CGateway initializer has the timezone
    // before the address. The first line is the stored g1-name-0 in that order and counts as
    // already there.
    WriteFile(File(L"servers.txt"), Bytes("g1-name-0\tg1-addr-0\tg1-tz-0\r\nKalimdor\tkalimdor.example\t-8\r\n"));

    ui_test::ExpectBox summary(IDOK);
    EXPECT_TRUE(dlg->ImportFrom(File(L"servers.txt")));
    EXPECT_NE(summary.text().find("Warcraft III: 1 gateway added, 1 already there."), std::string::npos)
        << summary.text();
    EXPECT_EQ(Names(), (std::vector<std::string>{"g1-name-0", "g1-name-1", "Kalimdor"}));
    EXPECT_EQ(NamesOf(dlg->GetGateways(0).m_gateways), (std::vector<std::string>{"g0-name-0"}));
}

// One file that ImportFrom must reject. The contents come from a function so that they are built
// when the case runs; calling ListTable::Games() while this table is initialized would depend on
// the initialization order of other globals.
struct Refusal {
    const char* name;
    std::function<std::vector<unsigned char>()> file;  // none: no such file
    const char* says;                                   // a piece of the warning
};
// Found by googletest through argument-dependent lookup, so it must stay in the namespace of
// Refusal. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class ImportRefusalTest : public FilesTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    {"PastTheLimit",
     [] {
         std::vector<CGateway> many;
         // At one byte a character, each gateway takes 49 bytes for the address, 2 for the
         // timezone and 11 to 13 for the name, terminators included. 200 of them come to about
         // 12,700, past 10,000 even before they join the stored ones.
         for (int i = 0; i < 200; ++i)
             many.push_back({"Imported " + std::to_string(i), "0", std::string(40, 'a') + ".example"});
         const CGameGateways list = ListOf(many);
         return RegFileOf(nullptr, &list);
     },
     "more than the 10,000 the game reads"},
    {"ALineOfTwoFields", [] { return Bytes("Kalimdor\tkalimdor.example\t-8\nNorthrend\tnorth.example\n"); },
     "line 2: not a .reg file"},
    {"AnEmptyField", [] { return Bytes("Kalimdor\t\t-8\n"); }, "line 1: a gateway with an empty field"},
    // U+0081 in UTF-8, and byte 0x81 in a REGEDIT4 hex(7): a C1 control either way.
    {"AC1ControlInText", [] { return Bytes("C1\xC2\x81name\tg.example\t1\r\n"); },
     "line 1: a field holds a control character (0x81)"},
    {"AC1ControlInARegFile",
     [] {
         return Bytes("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Blizzard Entertainment\\Warcraft III]\r\n"
                      "\"Battle.net Gateways\"=hex(7):36,30,30,30,00,30,30,00,67,00,31,00,43,31,81,00,00\r\n");
     },
     "a field holds a control character (0x81)"},
    {"ABrokenRegFile", [] { return Bytes("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\r\n"); }, "line 3"},
    {"NothingToImport", [] { return Bytes("Windows Registry Editor Version 5.00\r\n"); }, "nothing to import"},
    {"NoSuchFile", nullptr, ""},
};

TEST_P(ImportRefusalTest, SaysWhatAndWhereAndChangesNothing) {
    const Refusal& c = GetParam();
    // Near the limit already.
    std::vector<CGateway> stored;
    // Each gateway adds 80 to 82 bytes (69 for the address, 2 for the timezone, the rest for the
    // name), so with a limit of 10,000 the loop stops just past 8,000. The list can still be
    // stored and read, yet has little room left.
    while (EncodedGatewaySize(ListOf(stored)) < kGatewayValueLimit - 2000)
        stored.push_back({"Stored " + std::to_string(stored.size()), "1", std::string(60, 's') + ".example"});
    Store(1, stored);
    Open();
    SelectGame(1);
    // The tab-separated cases get the .reg name too and are still refused for faults in their text
    // fields: the contents, not the extension, decide how a file is read.
    const std::wstring path = File(L"servers.reg");
    if (c.file)
        WriteFile(path, c.file());

    ui_test::ExpectBox warning(IDOK);
    EXPECT_FALSE(dlg->ImportFrom(path));
    ASSERT_EQ(warning.count(), 1);
    EXPECT_EQ(warning.icon(), LoadIconW(nullptr, IDI_WARNING));
    EXPECT_NE(warning.text().find("Nothing was imported."), std::string::npos) << warning.text();
    // The recorded box text is a narrow string, so the wide path has to be converted before it can
    // be searched for.
    EXPECT_NE(warning.text().find(ToAnsiLossless(path).value()), std::string::npos) << warning.text();
    EXPECT_NE(warning.text().find(c.says), std::string::npos) << warning.text();
    EXPECT_EQ(dlg->GetGateways(1).GetGatewayCount(), static_cast<int>(stored.size()));
    EXPECT_EQ(dlg->GetGateways(0).GetGatewayCount(), 0);
    // Kept for last: with no edits to discard, the exit goes through and the window is gone.
    EXPECT_FALSE(ExitAsksToDiscard());
}

INSTANTIATE_TEST_SUITE_P(Files, ImportRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, RestoreReplacesTheListsShownAndAnAbsentValueBecomesAnEmptyList) {
    // The backup: game 0 absent, game 1 as stored then.
    Store(1, kGame1);
    // Must run before the two stores below, since it records what the registry holds at this
    // moment: no value for game 0 and two gateways for game 1.
    ASSERT_EQ(KeepBackup(backups.Path(), ListTable::Games().Backups()), std::nullopt);
    const std::wstring backup = ListBackups(backups.Path()).at(0);
    // Since then: other lists in both games.
    Store(0, NumberedGateways(0, 3));
    // The first two of these five equal kGame1. A restore that merged would leave five; one that
    // replaces leaves two.
    Store(1, NumberedGateways(1, 5));
    Open();
    SelectGame(1);

    ui_test::ExpectBox summary(IDOK);
    EXPECT_TRUE(dlg->RestoreFrom(backup));
    ASSERT_EQ(summary.count(), 1);
    EXPECT_NE(summary.text().find("\"Warcraft III\": 2 gateways."), std::string::npos) << summary.text();
    EXPECT_NE(summary.text().find("\"Warcraft III Expansion Beta\": the backup holds no list"), std::string::npos)
        << summary.text();
    EXPECT_NE(summary.text().find("until you save, with File > Save or"), std::string::npos) << summary.text();
    EXPECT_EQ(Names(), NamesOf(kGame1));
    EXPECT_EQ(dlg->GetGateways(0).GetGatewayCount(), 0);
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(NumberedGateways(1, 5))) << "nothing is written before Save and Exit";
    EXPECT_TRUE(ExitAsksToDiscard());

    Click(IDC_SAVE_AND_EXIT);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(kGame1));
    // Game 0 ends up as a stored list without gateways, not as a missing value. Importing the same
    // kind of backup with regedit removes the value instead.
    EXPECT_EQ(Stored(0)->bytes, GatewayValue({}));
}

TEST_F(FilesTest, RestoreRefusesWhatIsNoBackup) {
    Store(1, kGame1);
    Open();
    // ImportFrom accepts a file like this one, so the refusal comes from the stricter demand that
    // a restore makes.
    WriteFile(File(L"servers.txt"), Bytes("Kalimdor\tkalimdor.example\t-8\n"));
    ui_test::ExpectBox warning(IDOK);
    EXPECT_FALSE(dlg->RestoreFrom(File(L"servers.txt")));
    EXPECT_NE(warning.text().find("Nothing was restored."), std::string::npos) << warning.text();
    EXPECT_EQ(dlg->GetGateways(1).GetGatewayCount(), 2);
    EXPECT_FALSE(ExitAsksToDiscard());
}

TEST_F(FilesTest, ExportWritesBothGamesOrTheGameShownAsText) {
    Store(0, NumberedGateways(0, 1));
    Store(1, kGame1);
    Open();
    SelectGame(1);
    // Left unsaved on purpose: the expected bytes come from the dialog's lists, so both files must
    // include this edit.
    AddGateway({"Kalimdor", "kalimdor.example", "-8"});

    ui_test::ExpectBox none(IDOK);
    ASSERT_TRUE(dlg->ExportTo(File(L"Gateways.reg")));
    // The capital letters check that the extension is matched without regard to case. This one
    // selects the text format, which holds just the game shown.
    ASSERT_TRUE(dlg->ExportTo(File(L"Gateways.TXT")));
    EXPECT_EQ(none.count(), 0) << none.text();
    EXPECT_EQ(FileBytes(File(L"Gateways.reg")), RegFileOf(&dlg->GetGateways(0), &dlg->GetGateways(1)));
    EXPECT_EQ(FileBytes(File(L"Gateways.TXT")), ExportTextFile(dlg->GetGateways(1), SystemCodePage()));
}

TEST_F(FilesTest, ExportLeavesOutAListShownOnlyInPart) {
    // The decoder stops at the empty timezone: a file of what is shown would lose Bravo.
    registry.PutValue(GameList(0), REG_MULTI_SZ,
                      MultiString({"6000", "00", "a.example", "1", "Alpha", "x.example", "", "Xray", "b.example", "2",
                                   "Bravo"}));
    Store(1, kGame1);
    Open();
    ui_test::ExpectBox told(IDOK);
    // Leaving out one list still counts as success as long as another can be written; the box
    // tells the user which is missing.
    ASSERT_TRUE(dlg->ExportTo(File(L"Gateways.reg")));
    EXPECT_NE(told.text().find("\"Warcraft III Expansion Beta\" was left out"), std::string::npos) << told.text();
    EXPECT_EQ(FileBytes(File(L"Gateways.reg")), RegFileOf(nullptr, &dlg->GetGateways(1)));
}

// Nothing stored for either game, most likely the wrong prefix: a file of
// empty lists would replace real ones where it is imported.
TEST_F(FilesTest, ExportWithNoListStoredWritesNoFileAndSaysWhy) {
    Open();
    ui_test::ExpectBox told(IDOK);
    EXPECT_FALSE(dlg->ExportTo(File(L"Gateways.reg")));
    EXPECT_EQ(told.count(), 1);
    EXPECT_NE(told.text().find("Nothing was exported."), std::string::npos) << told.text();
    EXPECT_NE(told.text().find("own prefix (WINEPREFIX)"), std::string::npos) << told.text();
    // Not even an empty file may be left behind at the chosen path.
    EXPECT_EQ(GetFileAttributesW(File(L"Gateways.reg").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, ASaveKeepsABackupOfWhatItReplaces) {
    Store(1, kGame1);
    Open();
    AddGateway({"Kalimdor", "kalimdor.example", "-8"});
    Click(IDC_SAVE_AND_EXIT);
    ASSERT_FALSE(IsWindow(hwnd));
    const std::vector<std::wstring> kept = ListBackups(backups.Path());
    ASSERT_EQ(kept.size(), 1u);
    // Read back with the import parser, which tells an absent value from an empty list through
    // `present`. Game 1 must come back without Kalimdor, as it was before the edit.
    const ImportFile backup = ReadImportFile(FileBytes(kept[0]), SystemCodePage(), ListTable::Games());
    EXPECT_FALSE(backup.games[0].present) << "absent then";
    ASSERT_TRUE(backup.games[1].present);
    EXPECT_EQ(EncodeGatewayValue(backup.games[1].list), GatewayValue(kGame1));
}

TEST_F(FilesTest, ABackupThatCannotBeWrittenStopsTheSave) {
    Store(1, kGame1);
    WriteFile(File(L"a file"), {'x'});
    Open();
    // "a file" is an ordinary file, so no folder can be created beneath it and the backup is bound
    // to fail. Set after Open so that it replaces the folder in use until then.
    dlg->SetBackupFolder(File(L"a file") + L"\\Backups");
    SelectGame(1);
    AddGateway({"Kalimdor", "kalimdor.example", "-8"});

    ui_test::ExpectBox error(IDOK);
    Click(IDC_SAVE_AND_EXIT);
    ASSERT_EQ(error.count(), 1);
    EXPECT_EQ(error.icon(), LoadIconW(nullptr, IDI_ERROR));
    EXPECT_NE(error.text().find("Nothing was saved"), std::string::npos) << error.text();
    EXPECT_NE(error.text().find("no backup"), std::string::npos) << error.text();
    EXPECT_NE(error.text().find("a file\\Backups"), std::string::npos) << "says where: " << error.text();
    EXPECT_TRUE(IsOpen());
    // The backup comes before the first registry write, so its failure leaves both games as they
    // were, while the edit stays in the open window.
    EXPECT_EQ(Stored(1)->bytes, GatewayValue(kGame1));
    EXPECT_FALSE(Stored(0).has_value());
    EXPECT_EQ(Names(), (std::vector<std::string>{"g1-name-0", "g1-name-1", "Kalimdor"}));
}

// Answers the next file dialog of this thread: records its title and folder,
// then types `name` into it and presses OK, or cancels when `name` is empty.
// Boxes shown after it are counted and closed with OK; `owner`, active again
// afterwards, is no box.
class FileDialogAnswer {
public:
    FileDialogAnswer(HWND owner, std::wstring name) : m_owner(owner), m_name(std::move(name)) {
        // Neither the hook nor the timer procedure receives a pointer of our choosing, so both
        // reach the object through this static. One answer can therefore exist at a time on the
        // thread, and it must outlive the dialog.
        t_current = this;
        m_hook = SetWindowsHookExW(WH_CBT, &FileDialogAnswer::CbtProc, nullptr, GetCurrentThreadId());
    }
    ~FileDialogAnswer() {
        UnhookWindowsHookEx(m_hook);
        t_current = nullptr;
    }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    int count = 0;
    int boxes = 0;
    std::wstring title, folder;

private:
    static LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        // #32770 is the class of every standard dialog, message boxes included, so the class alone
        // can't tell them apart. Order does: the first such window other than the owner is taken
        // as the file dialog, later ones as boxes.
        if (code == HCBT_ACTIVATE && t_current && GetClassNameW(window, name, 16) && std::wstring(name) == L"#32770" &&
            window != t_current->m_dialog && window != t_current->m_owner) {
            if (t_current->m_dialog) {
                ++t_current->boxes;
                // Posted, not sent, because the box is only now being activated; it handles the OK
                // once its own message loop runs.
                PostMessageW(window, WM_COMMAND, IDOK, 0);
                return CallNextHookEx(nullptr, code, wParam, lParam);
            }
            t_current->m_dialog = window;
            // Once the dialog has settled: a timer comes only when nothing else is queued.
            SetTimer(nullptr, 0, 10, &FileDialogAnswer::Answer);
        }
        // The result matters: a nonzero return for HCBT_ACTIVATE would keep the window from being
        // activated.
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
        // Thread timers repeat until killed. This goes first, since a dialog that pumps messages
        // during the calls below could otherwise run the answer twice.
        KillTimer(nullptr, timer);
        FileDialogAnswer& self = *t_current;
        const HWND dialog = self.m_dialog;
        ++self.count;
        wchar_t text[MAX_PATH] = {};
        GetWindowTextW(dialog, text, MAX_PATH);
        self.title = text;
        // The message returns a negative value on failure, in which case `folder` stays empty
        // instead of taking the title still in the buffer.
        if (SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(text)) > 0)
            self.folder = text;
        if (self.m_name.empty()) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The file name box: an edit field, or a combo box with one.
        SendMessageW(dialog, CDM_SETCONTROLTEXT, GetDlgItem(dialog, cmb13) ? cmb13 : edt1,
                     reinterpret_cast<LPARAM>(self.m_name.c_str()));
        // The name was set with a sent message and is in place before this posted click is
        // handled. Posting also lets the timer procedure return before the dialog closes.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    static inline FileDialogAnswer* t_current = nullptr;
    HWND m_owner;
    std::wstring m_name;
    HHOOK m_hook = nullptr;
    HWND m_dialog = nullptr;
};

TEST_F(FilesTest, TheFileMenuOpensTheStandardDialogs) {
    Store(1, kGame1);
    Open();
    {
        FileDialogAnswer answer(hwnd, File(L"chosen.reg"));
        // Returns after the modal dialog and the box that follows have closed, so the counts are
        // final while `answer` is still hooked.
        ui_test::ChooseMenuItem(hwnd, ID_FILE_EXPORT);
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.title, L"Export Gateways");
        EXPECT_EQ(answer.boxes, 1) << "game 0, with no stored list, was left out";
    }
    EXPECT_EQ(FileBytes(File(L"chosen.reg")), RegFileOf(nullptr, &dlg->GetGateways(1)));
    {
        FileDialogAnswer answer(hwnd, L"");
        ui_test::ChooseMenuItem(hwnd, ID_FILE_RESTORE_BACKUP);
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.title, L"Restore Backup");
        EXPECT_EQ(answer.folder, backups.Path()) << "opens where the backups are";
    }
    {
        const CGameGateways list = ListOf({{"Kalimdor", "-8", "kalimdor.example"}});
        WriteFile(File(L"servers.reg"), RegFileOf(nullptr, &list));
        FileDialogAnswer answer(hwnd, File(L"servers.reg"));
        ui_test::ChooseMenuItem(hwnd, ID_FILE_IMPORT);
        EXPECT_EQ(answer.title, L"Import Gateways");
        EXPECT_EQ(answer.boxes, 1) << "the summary";
    }
    EXPECT_EQ(NamesOf(dlg->GetGateways(1).m_gateways), (std::vector<std::string>{"g1-name-0", "g1-name-1", "Kalimdor"}));
}

// What Explorer hands a window that accepts files: a DROPFILES block, then the paths.
HGLOBAL DropOf(const std::vector<std::wstring>& paths) {
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    // A second NUL after the last path ends the list.
    names += L'\0';
    // GHND gives movable, zeroed memory, so the DROPFILES fields not set here, such as the drop
    // point, are zero.
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset in bytes from the start of the block to the paths, the same place as `drop + 1`
    // below. fWide marks them as UTF-16; without it they would be read as ANSI.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    return memory;
}

TEST_F(FilesTest, AFileDroppedOnTheWindowIsImported) {
    Store(1, kGame1);
    Open();
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    const CGameGateways list = ListOf({{"Kalimdor", "-8", "kalimdor.example"}});
    WriteFile(File(L"servers.reg"), RegFileOf(nullptr, &list));

    ui_test::ExpectBox boxes(IDOK);
    // The first file is importable, so the unchanged count of 2 shows that a drop of two is
    // refused whole rather than cut down to its first file.
    SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({File(L"servers.reg"), File(L"other.reg")})), 0);
    EXPECT_NE(boxes.text().find("one file at a time"), std::string::npos) << boxes.text();
    EXPECT_EQ(dlg->GetGateways(1).GetGatewayCount(), 2);

    SendMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({File(L"servers.reg")})), 0);
    // The same ExpectBox has collected both boxes, so the summary of this second drop is at index
    // 1.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_NE(boxes.texts()[1].find("1 gateway added"), std::string::npos) << boxes.texts()[1];
    EXPECT_EQ(NamesOf(dlg->GetGateways(1).m_gateways), (std::vector<std::string>{"g1-name-0", "g1-name-1", "Kalimdor"}));
}

}  // namespace
