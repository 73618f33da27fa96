// Text typed on the keyboard reaches the fields as typed, through the dialog's
// own modal loop, and is checked like pasted text: refused when the ANSI code
// page can't hold it, kept byte for byte when it can. The keys are Unicode
// keystrokes synthesized with SendInput.

#include "gateway_dlg.h"
#include "registry_sandbox.h"
#include "resource.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <commctrl.h>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_TYPING_DONE = WM_APP + 20;

// The main dialog, whose boxes are answered once it is up, and which a
// message from the typing thread ends without asking anything.
class TypedDialog : public CGatewayDlg {
public:
    explicit TypedDialog(std::vector<int> answers) : m_answers(std::move(answers)) {}

    const MessageMap* GetMessageMap() const override {
        static const MessageMapEntry entries[] = {
            OnMessage<&TypedDialog::OnTypingDone>(WM_TYPING_DONE),
        };
        static const MessageMap map{CGatewayDlg::GetMessageMap(), entries};
        return &map;
    }

    BOOL OnInitDialog() override {
        const BOOL result = CGatewayDlg::OnInitDialog();
        loadedCount = GetGateways(0).GetGatewayCount();
        // Armed after the dialog exists, so that only the boxes count.
        boxes = std::make_unique<ui_test::ExpectBox>(m_answers);
        window = m_hWnd;
        return result;
    }
    void OnTypingDone() { EndDialog(IDCANCEL); }

    std::unique_ptr<ui_test::ExpectBox> boxes;
    std::atomic<HWND> window{nullptr};
    int loadedCount = -1;

private:
    std::vector<int> m_answers;
};

bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(10);
    }
    return true;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

struct Typed {
    bool foreground = false;
    std::wstring name;  // what the Name field held before Add
};

// From a thread of its own, as the keyboard is: types `text` into Name (the
// other fields filled), presses Add, then ends the dialog.
void TypeAndAdd(const TypedDialog& dlg, const std::wstring& text, Typed& typed) {
    WaitUntil([&] { return dlg.window.load() && IsWindowVisible(dlg.window.load()); });
    const HWND dialog = dlg.window.load();
    if (!dialog)
        return;
    const HWND name = GetDlgItem(dialog, IDC_NAME);
    SendMessageW(GetDlgItem(dialog, IDC_ADDRESS), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed.example.net"));
    SendMessageW(GetDlgItem(dialog, IDC_TIMEZONE), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-5"));
    SetForegroundWindow(dialog);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(name), TRUE);
    typed.foreground = WaitUntil([&] { return GetForegroundWindow() == dialog; });

    std::vector<INPUT> keys;
    for (const wchar_t c : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT key{};
            key.type = INPUT_KEYBOARD;
            key.ki.wScan = c;
            key.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(key);
        }
    }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    WaitUntil([&] { return GetWindowTextLengthW(name) >= static_cast<int>(text.size()); });
    typed.name = TextOf(name);

    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ADD)));
    PostMessageW(dialog, WM_TYPING_DONE, 0, 0);
}

struct TypingCase {
    const char* name;
    const wchar_t* typed;
    const char* stored;  // the name's bytes as added; null when refused
};

void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

void RunTypingCase(const TypingCase& c) {
    RegistrySandbox registry;
    InitCommonControls();
    TypedDialog dlg({IDOK});
    Typed typed;
    std::thread typist(TypeAndAdd, std::cref(dlg), std::wstring(c.typed), std::ref(typed));
    dlg.DoModal();
    typist.join();

    ASSERT_TRUE(typed.foreground) << "the dialog never became the foreground window";
    ASSERT_EQ(typed.name, c.typed) << "Name does not hold the typed text";
    const CGameGateways& gateways = dlg.GetGateways(0);
    if (c.stored) {
        EXPECT_EQ(dlg.boxes->count(), 0) << dlg.boxes->text();
        ASSERT_EQ(gateways.GetGatewayCount(), dlg.loadedCount + 1);
        EXPECT_EQ(gateways.m_gateways.back().m_strName, c.stored);
    } else {
        ASSERT_EQ(dlg.boxes->count(), 1);
        EXPECT_EQ(dlg.boxes->caption(), "Quenlow");
        EXPECT_NE(dlg.boxes->text().find("Name field holds characters"), std::string::npos) << dlg.boxes->text();
        EXPECT_EQ(gateways.GetGatewayCount(), dlg.loadedCount);
        EXPECT_FALSE(dlg.IsModified());
    }
}

class TypingAtCodePage1252 : public testing::TestWithParam<TypingCase> {};

TEST_P(TypingAtCodePage1252, IsCheckedLikePastedText) {
    ASSERT_EQ(GetACP(), 1252u) << "the test's locale must make the ANSI code page Windows-1252";
    RunTypingCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Typed, TypingAtCodePage1252,
    testing::Values(TypingCase{"Cyrillic", L"\u0416uk", nullptr},
                    // Wine best-fits it to "A" without reporting a default character.
                    TypingCase{"AWithMacron", L"\u0100dam", nullptr},
                    TypingCase{"Latin1Kept", L"Z\u00fcrich", "Z\xfcrich"}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

class TypingAtCodePage932 : public testing::TestWithParam<TypingCase> {};

TEST_P(TypingAtCodePage932, IsCheckedLikePastedText) {
    ASSERT_EQ(GetACP(), 932u) << "the test's locale must make the ANSI code page 932 (LC_ALL=ja_JP.UTF-8)";
    RunTypingCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Typed, TypingAtCodePage932,
                         testing::Values(TypingCase{"Tokyo", L"\u6771\u4eac", "\x93\x8c\x8b\x9e"},
                                         // Hangul has no place in Shift JIS.
                                         TypingCase{"Hangul", L"\uc11c\uc6b8", nullptr}),
                         [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

}  // namespace
