// What the window writes, imported by the system's own regedit: exports come
// back as the very bytes saving writes, and a save's backup brings back the
// exact state before it. The window works in a sandbox; regedit, a process of
// its own, writes the real game keys of the test's prefix.

#include "ansi_text.h"
#include "backup.h"
#include "dialog_fixture.h"
#include "gateway_value.h"
#include "reg_file.h"
#include "run_regedit.h"

namespace {

// The real game keys, as the Unicode functions give them; nothing when absent.
std::optional<RawValue> ReadGame(int game) {
    const std::optional<GameValue> value = ReadGameValueWide(game);
    return value ? std::optional<RawValue>(RawValue{value->type, value->bytes}) : std::nullopt;
}

class WindowFilesRegedit : public GameKeysTest {
protected:
    // Opens the window over a sandbox holding `stored`, runs `use` on it and
    // closes it again, sandbox and all.
    void WithWindow(const std::vector<std::optional<RawValue>>& stored,
                    const std::function<void(CGatewayDlg&)>& use) {
        RegistrySandbox sandbox;
        for (int game = 0; game < static_cast<int>(stored.size()); ++game)
            if (stored[game])
                sandbox.PutValue(GameList(game), stored[game]->type, stored[game]->bytes);
        CGatewayDlg dlg;
        dlg.SetBackupFolder(backups.Path());
        ASSERT_TRUE(dlg.Create());
        use(dlg);
        if (IsWindow(dlg.m_hWnd))
            dlg.DestroyWindow();
        ui_test::PumpMessages();
        ui_test::TakeQuitMessage();
    }

    TempFolder backups, files;
};

TEST_F(WindowFilesRegedit, AnExportImportsToTheBytesSavingWrites) {
    const std::wstring file = files.Path() + L"\\Gateways.reg";
    std::vector<std::vector<BYTE>> saved(2);
    WithWindow({RawValue{REG_MULTI_SZ, GatewayValue({{"\xdc" "ber \"Net\" \\ 1", "+1", "u.example"}}, "1001", "01")},
                RawValue{REG_BINARY, GatewayValue(NumberedGateways(1, 40))}},
               [&](CGatewayDlg& dlg) {
                   ASSERT_TRUE(dlg.ExportTo(file));
                   for (int game = 0; game < 2; ++game)
                       saved[game] = EncodeGatewayValue(dlg.GetGateways(game));
               });
    ImportWithRegedit(file);
    ExpectGamesStoredAs(saved);
}

TEST_F(WindowFilesRegedit, ASavesBackupImportsToTheExactEarlierState) {
    // Before the save: game 0 absent, game 1 with text the code page lacks.
    const std::wstring cyrillic(L"6000\0" L"00\0ru.example\0+3\0\x041c\x043e\x0441\x043a\x0432\x0430\0\0", 30);
    const RawValue before1{REG_MULTI_SZ, ToUtf16Bytes(cyrillic)};
    std::vector<std::optional<RawValue>> written(2);
    WithWindow({std::nullopt, std::nullopt}, [&](CGatewayDlg& dlg) {
        // Stored by another tool after the window opened, through the Unicode functions.
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, GameKeyPath(1).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"Battle.net Gateways", 0, before1.type, before1.bytes.data(),
                       static_cast<DWORD>(before1.bytes.size()));
        RegCloseKey(key);
        // Edits of game 0, saved: game 1 changed meanwhile and is left as it is.
        dlg.SendDlgItemMessage(IDC_GAME, CB_SETCURSEL, 0);
        dlg.SetDlgItemText(IDC_NAME, L"Kalimdor");
        dlg.SetDlgItemText(IDC_ADDRESS, L"kalimdor.example");
        dlg.SetDlgItemText(IDC_TIMEZONE, L"-8");
        ui_test::ClickButton(dlg.m_hWnd, IDC_ADD);
        ui_test::ClickButton(dlg.m_hWnd, IDC_SAVE_AND_EXIT);
        ASSERT_FALSE(IsWindow(dlg.m_hWnd));
        for (int game = 0; game < 2; ++game)
            written[game] = ReadGame(game);
    });
    ASSERT_TRUE(written[0]) << "the save wrote game 0";
    const std::vector<std::wstring> kept = ListBackups(backups.Path());
    ASSERT_EQ(kept.size(), 1u);

    // The real keys as the save left game 0, and game 1 changed since; then the backup.
    RegSetKeyValueW(HKEY_CURRENT_USER, GameKeyPath(0).c_str(), L"Battle.net Gateways", written[0]->type,
                    written[0]->bytes.data(), static_cast<DWORD>(written[0]->bytes.size()));
    const DWORD later = 7;
    RegSetKeyValueW(HKEY_CURRENT_USER, GameKeyPath(1).c_str(), L"Battle.net Gateways", REG_DWORD, &later, sizeof later);
    ImportWithRegedit(kept[0]);
    EXPECT_FALSE(ReadGame(0).has_value()) << "absent before the save, absent again";
    const std::optional<RawValue> game1 = ReadGame(1);
    ASSERT_TRUE(game1);
    EXPECT_EQ(game1->type, before1.type);
    EXPECT_EQ(game1->bytes, before1.bytes);
}

}  // namespace
