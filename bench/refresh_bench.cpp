// The main window against a bare dialog of the same template, side by side in
// one run: refilling the list of gateways, an Add near the game's limit, the
// start-up, and the cost of one message to the list box. Run under Wine with a
// display (tools/bench gives it a prefix of its own).

#include "ansi_text.h"
#include "gateway_dlg.h"
#include "gateway_store.h"
#include "gateway_value.h"
#include "resource.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

double Milliseconds(const std::function<void()>& work) {
    Pump();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The fastest of a few runs of each, taken in turns so that a busy moment of
// the machine falls on both.
std::pair<double, double> BestOfEach(int runs, const std::function<void()>& ours, const std::function<void()>& bare) {
    double bestOurs = 1e300, bestBare = 1e300;
    for (int i = 0; i < runs; ++i) {
        bestOurs = std::min(bestOurs, Milliseconds(ours));
        bestBare = std::min(bestBare, Milliseconds(bare));
    }
    return {bestOurs, bestBare};
}

void PrintRow(const char* what, std::pair<double, double> times) {
    std::printf("%-32s %12.3f %12.3f %8.2f\n", what, times.first, times.second, times.first / times.second);
    std::fflush(stdout);
}

// The bare dialog shows the same window with plain calls: the rows' three
// texts, drawn as a plain list box draws its items, the column titles, the
// status bar and the icons. What Quenlow spends beyond it is its own.
const std::vector<CGateway>* g_bareRows = nullptr;
int g_bareColumns[3] = {};

using Games = std::vector<CGameGateways>;
void AddBareControls(HWND window);
void StartBare(HWND window, Games& games);

INT_PTR CALLBACK BareDialogProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const int index = static_cast<int>(item->itemID);
        if (g_bareRows && index >= 0 && index < static_cast<int>(g_bareRows->size())) {
            const CGateway& gateway = (*g_bareRows)[static_cast<std::size_t>(index)];
            const std::string* texts[] = {&gateway.m_strName, &gateway.m_strAddress, &gateway.m_strTimezone};
            int left = item->rcItem.left;
            for (int column = 0; column < 3; ++column) {
                RECT cell{left, item->rcItem.top, item->rcItem.left + g_bareColumns[column], item->rcItem.bottom};
                ExtTextOutA(item->hDC, cell.left + 2, cell.top, ETO_OPAQUE | ETO_CLIPPED, &cell,
                            texts[column]->c_str(), static_cast<UINT>(texts[column]->size()), nullptr);
                left = cell.right;
            }
        }
        return TRUE;
    }
    if (message == WM_INITDIALOG) {
        AddBareControls(window);
        if (lParam)
            StartBare(window, *reinterpret_cast<Games*>(lParam));
        return TRUE;
    }
    return FALSE;
}

// Added before the template's window is shown, as Quenlow adds them.
void AddBareControls(HWND window) {
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    const HWND list = GetDlgItem(window, IDC_GATEWAY_LIST);
    RECT rect{};
    GetWindowRect(list, &rect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    const HWND header = CreateWindowExW(0, WC_HEADERW, nullptr, WS_CHILD | WS_VISIBLE | HDS_HORZ, rect.left, rect.top,
                                        rect.right - rect.left, 0, window, nullptr, nullptr, nullptr);
    SendMessageW(header, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT bounds = rect;
    WINDOWPOS place{};
    HDLAYOUT layout{&bounds, &place};
    SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    SetWindowPos(header, list, rect.left, rect.top, rect.right - rect.left, place.cy, SWP_NOACTIVATE);
    SetWindowPos(list, nullptr, rect.left, rect.top + place.cy, rect.right - rect.left,
                 rect.bottom - rect.top - place.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(list, &client);
    g_bareColumns[0] = client.right / 2;
    g_bareColumns[1] = client.right * 4 / 5;
    g_bareColumns[2] = client.right;
    const wchar_t* titles[] = {L"Name", L"Address", L"Timezone"};
    for (int column = 0; column < 3; ++column) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.pszText = const_cast<wchar_t*>(titles[column]);
        item.cxy = g_bareColumns[column] - (column ? g_bareColumns[column - 1] : 0);
        SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    }
    const HWND status = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0,
                                        0, window, nullptr, nullptr, nullptr);
    SendMessageW(status, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(status, WM_SIZE, 0, 0);
    int edges[] = {120, 300, 420, -1};
    SendMessageW(status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
    const wchar_t* parts[] = {L"899 gateways", L"9,990 of 10,000 bytes", L"", L"The game starts on \"G0\""};
    for (int part = 0; part < 4; ++part)
        SendMessageW(status, SB_SETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(parts[part]));
}

// The same template with no framework behind it, and the same controls added;
// given games, it loads and shows them before it is shown, as Quenlow does.
HWND CreateBareDialog(Games* games = nullptr) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GATEWAY_DIALOG), nullptr,
                              &BareDialogProc, reinterpret_cast<LPARAM>(games));
}

void FillBare(HWND list, const std::vector<CGateway>& gateways) {
    g_bareRows = &gateways;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const CGateway& gateway : gateways)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gateway.m_strName.c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void StartBare(HWND window, Games& games) {
    const ListTable& lists = ListTable::Games();
    for (const ListRow& row : lists)
        SendDlgItemMessageW(window, IDC_GAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.label.c_str()));
    SendDlgItemMessageA(window, IDC_GAME, CB_SETCURSEL, 0, 0);
    games.clear();
    for (const ListRow& row : lists) {
        games.push_back(StartingList(row.missing));
        LoadGateways(row.location, games.back(), SystemCodePage());
    }
    FillBare(GetDlgItem(window, IDC_GATEWAY_LIST), games[0].m_gateways);
}

// Short enough that 900 fit the game's 10,000 bytes.
std::vector<CGateway> MakeShortGateways(int count) {
    std::vector<CGateway> gateways;
    for (int i = 0; i < count; ++i)
        gateways.push_back({"G" + std::to_string(i), "0", "a"});
    return gateways;
}

std::vector<CGateway> MakeGateways(int count) {
    std::vector<CGateway> gateways;
    gateways.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        gateways.push_back({"Gateway " + n, std::to_string(i % 24 - 12), "server" + n + ".example.net"});
    }
    return gateways;
}

// HKEY_CURRENT_USER of this process is a key of the bench's own while it lives, so that the start-up has a stored list to load and no one's own
// lists are touched.
class PrivateCurrentUser {
public:
    PrivateCurrentUser() {
        RegCreateKeyExA(HKEY_CURRENT_USER, kPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_key,
                        nullptr);
        if (m_key)
            RegOverridePredefKey(HKEY_CURRENT_USER, m_key);
    }
    ~PrivateCurrentUser() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (m_key)
            RegCloseKey(m_key);
        RegDeleteTreeA(HKEY_CURRENT_USER, kPath);
    }
    bool ok() const { return m_key != nullptr; }

private:
    static constexpr const char* kPath = "Software\\Quenlow refresh_bench";
    HKEY m_key = nullptr;
};

}  // namespace

int main() {
    InitCommonControls();
    PrivateCurrentUser currentUser;
    if (!currentUser.ok()) {
        std::fprintf(stderr, "refresh_bench: no private registry key\n");
        return 1;
    }
    const int kNearLimit = 900;
    const std::vector<CGateway> nearLimit = MakeShortGateways(kNearLimit);
    {
        CGameGateways stored;
        stored.m_strHeader1 = "6000";
        stored.m_strHeader2 = "00";
        stored.m_gateways.assign(nearLimit.begin(), nearLimit.end() - 1);
        ListKey key(ListTable::Games().Row(0).location);
        if (key.Error() != ERROR_SUCCESS || key.Write(EncodeGatewayValue(stored)) != ERROR_SUCCESS) {
            std::fprintf(stderr, "refresh_bench: the stored list could not be written\n");
            return 1;
        }
    }

    CGatewayDlg dlg;
    if (!dlg.Create()) {
        std::fprintf(stderr, "refresh_bench: the dialog could not be created\n");
        return 1;
    }
    ShowWindow(dlg.m_hWnd, SW_SHOW);
    const HWND bare = CreateBareDialog();
    ShowWindow(bare, SW_SHOW);
    Pump();
    const HWND list = GetDlgItem(dlg.m_hWnd, IDC_GATEWAY_LIST);
    const HWND bareList = GetDlgItem(bare, IDC_GATEWAY_LIST);

    std::printf("%-32s %12s %12s %8s\n", "", "Quenlow ms", "bare ms", "ratio");

    // What one message to the list box costs on its way through the window's procedure.
    {
        const int kMessages = 20000;
        auto send = [](HWND window) {
            return [window] {
                for (int i = 0; i < kMessages; ++i)
                    SendMessageW(window, LB_GETCOUNT, 0, 0);
            };
        };
        const auto times = BestOfEach(5, send(list), send(bareList));
        std::printf("%-32s %12.3f %12.3f %8.2f\n", "one message to the list, us", times.first * 1000 / kMessages,
                    times.second * 1000 / kMessages, times.first / times.second);
    }

    // Where a subclassed window can keep its object: a property costs Wine a
    // trip to its server, a window long does not.
    {
        const int kReads = 20000;
        SetPropW(bareList, L"refresh_bench", bareList);
        volatile LONG_PTR sink = 0;
        const auto times = BestOfEach(
            5,
            [&] {
                for (int i = 0; i < kReads; ++i)
                    sink = reinterpret_cast<LONG_PTR>(GetPropW(bareList, L"refresh_bench"));
            },
            [&] {
                for (int i = 0; i < kReads; ++i)
                    sink = GetWindowLongPtrW(bareList, GWLP_USERDATA);
            });
        RemovePropW(bareList, L"refresh_bench");
        std::printf("%-32s %12.3f %12.3f %8.2f\n", "GetPropW / GetWindowLongPtrW, us", times.first * 1000 / kReads,
                    times.second * 1000 / kReads, times.first / times.second);
    }

    // Start-up: the window created, both games loaded, the list filled and shown.
    PrintRow(
        "start-up, 899 gateways stored",
        BestOfEach(
            21,
            [] {
                CGatewayDlg started;
                started.Create();
                ShowWindow(started.m_hWnd, SW_SHOW);
                UpdateWindow(started.m_hWnd);
                started.DestroyWindow();
            },
            [] {
                Games games;
                HWND window = CreateBareDialog(&games);
                ShowWindow(window, SW_SHOW);
                UpdateWindow(window);
                DestroyWindow(window);
                g_bareRows = nullptr;
            }));

    // An Add that makes the 900th gateway, against filling 900 names.
    {
        CGameGateways& gateways = dlg.GetModel().Change(0);
        gateways.m_gateways.assign(nearLimit.begin(), nearLimit.end() - 1);
        dlg.RefreshGatewayList();
        SetDlgItemTextW(dlg.m_hWnd, IDC_NAME, L"G899");
        SetDlgItemTextW(dlg.m_hWnd, IDC_ADDRESS, L"a");
        SetDlgItemTextW(dlg.m_hWnd, IDC_TIMEZONE, L"0");
        double bestAdd = 1e300, bestBare = 1e300;
        for (int run = 0; run < 9; ++run) {
            bestAdd = std::min(bestAdd, Milliseconds([&] {
                                   SendMessageW(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED),
                                                reinterpret_cast<LPARAM>(GetDlgItem(dlg.m_hWnd, IDC_ADD)));
                                   UpdateWindow(dlg.m_hWnd);
                               }));
            if (gateways.GetGatewayCount() != kNearLimit) {
                std::fprintf(stderr, "refresh_bench: Add did not add\n");
                return 1;
            }
            gateways.RemoveGateway(kNearLimit - 1);
            bestBare = std::min(bestBare, Milliseconds([&] {
                                    FillBare(bareList, nearLimit);
                                    UpdateWindow(bare);
                                }));
        }
        PrintRow("Add of the 900th gateway", {bestAdd, bestBare});
    }

    for (int count : {1000, 10000, 100000}) {
        const std::vector<CGateway> many = MakeGateways(count);
        dlg.GetModel().Change(0).m_gateways = many;
        // A selection in the middle, as after an update there.
        dlg.RefreshGatewayList();
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(count / 2), 0);
        const std::string what = "refresh, " + std::to_string(count) + " gateways";
        PrintRow(what.c_str(), BestOfEach(
                                   count >= 100000 ? 3 : 5,
                                   [&] {
                                       dlg.RefreshGatewayList();
                                       UpdateWindow(dlg.m_hWnd);
                                   },
                                   [&] {
                                       FillBare(bareList, many);
                                       UpdateWindow(bare);
                                   }));
    }

    // What the refill would cost with redrawing left on, for comparison.
    {
        const int count = 1000;
        const double naive = Milliseconds([&] {
            SendMessageA(bareList, LB_RESETCONTENT, 0, 0);
            for (int i = 0; i < count; ++i)
                SendMessageA(bareList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Gateway"));
            UpdateWindow(bare);
        });
        std::printf("%d gateways with redrawing on: %.2f ms\n", count, naive);
    }

    DestroyWindow(bare);
    dlg.DestroyWindow();
    return 0;
}
