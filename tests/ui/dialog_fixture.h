#pragma once
// The main dialog, opened modeless over a sandboxed registry, and ways to read
// what it shows.

#include "gateway_dlg.h"
#include "registry_sandbox.h"
#include "resource.h"
#include "temp_folder.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The stored bytes of a list: the headers, then address, timezone and name of each gateway.
std::vector<BYTE> GatewayValue(const std::vector<CGateway>& gateways,
                               const std::string& header1 = "6000", const std::string& header2 = "00");

// Gateways whose texts tell game, index and field apart: "g0-name-2", "g0-tz-2", ...
std::vector<CGateway> NumberedGateways(int game, int count);

struct Fields {
    std::string name, address, timezone;
    bool operator==(const Fields&) const = default;
};
void PrintTo(const Fields& fields, std::ostream* os);

std::vector<std::string> NamesOf(const std::vector<CGateway>& gateways);
Fields FieldsOf(const CGateway& gateway);

// The key above both games' keys.
inline const std::string kCompanyKey = "Software\\Blizzard Entertainment";

// The list of gateways as it draws itself (WM_PRINTCLIENT), in a bitmap of its client area's size.
class ListPicture {
public:
    explicit ListPicture(HWND list);
    ~ListPicture();
    ListPicture(const ListPicture&) = delete;
    ListPicture& operator=(const ListPicture&) = delete;
    // Drawn in another colour than the window's background.
    bool Inked(int x, int y) const;
    RECT client{};

private:
    HWND m_list;
    HDC m_screen, m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

class DialogTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Stores a well-formed value for a game before the dialog opens.
    void Store(int game, const std::vector<CGateway>& gateways);
    std::optional<RawValue> Stored(int game) const;

    // Creates the dialog, its backups going to `backups`; its start-up loads both games from the sandbox.
    void Open();

    int Count() const;
    std::vector<std::string> Names() const;  // the list of gateways, in order
    int Selected() const;                    // -1 when nothing is
    int Game() const;                        // the selector's entry
    Fields ShownFields() const;
    std::string Notice() const;  // the line under the fields
    // What the line says when no other word is on it: the list check of the game shown.
    std::string ListCheckNotice() const;
    void Type(const Fields& fields) const;
    HWND Item(int id) const { return GetDlgItem(hwnd, id); }
    HWND Focus() const;  // the focused control of this thread
    bool IsOpen() const { return IsWindow(hwnd) && IsWindowVisible(hwnd); }

    void Click(int id) const { ui_test::ClickButton(hwnd, id); }
    void SelectGateway(int index) const { ui_test::SelectListBoxEntry(hwnd, IDC_GATEWAY_LIST, index); }
    void SelectGame(int game) const { ui_test::SelectComboBoxEntry(hwnd, IDC_GAME, game); }
    // Adds through the dialog, as the user would.
    void AddGateway(const Fields& fields) const;

    // Every control inside the window, and none over another: a frame holds
    // whole controls or none of them.
    void ExpectNothingOverlaps() const;
    // A control's place in the window's client coordinates.
    RECT Client(int id) const;

    // Whether File > Exit asks first; answers No, so the window stays.
    bool ExitAsksToDiscard() const;
    // Whether `close` asks "Discard Changes?", answered with `answer`, which must keep the window.
    bool AsksToDiscard(const std::function<void()>& close, int answer) const;

    TempFolder backups;  // where the dialog's saves keep their backups
    std::wstring PlaceFile() const { return settings.Path() + L"\\Window.txt"; }
    TempFolder settings;  // where it keeps its size and place, never the test prefix's own %APPDATA%
    RegistrySandbox registry;
    std::unique_ptr<CGatewayDlg> dlg;
    HWND hwnd = nullptr;
};
