// Another program holding the clipboard: for a moment, Copy and Paste wait for
// it; for long, a box says so and nothing changes.

#include "dialog_fixture.h"

#include <thread>

namespace {

// Holds the clipboard open from a thread of its own, as another program
// would, for `holdMs` or until released.
class ClipboardHolder {
public:
    // Returns only after the thread has tried to open the clipboard. `m_holding` is written before
    // the event is set, so the caller can read it without a lock.
    explicit ClipboardHolder(DWORD holdMs)
        : m_opened(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_thread = std::thread([this, holdMs] {
            // Opening and closing both happen on this thread, because the clipboard must be closed
            // by the thread that opened it.
            m_holding = OpenClipboard(nullptr) != FALSE;
            SetEvent(m_opened);
            WaitForSingleObject(m_release, holdMs);
            if (m_holding)
                CloseClipboard();
        });
        WaitForSingleObject(m_opened, INFINITE);
    }
    // The thread waits on `m_release`, so it is joined before the handles are closed. A second
    // Release() finds nothing to join and does no harm.
    ~ClipboardHolder() {
        Release();
        CloseHandle(m_opened);
        CloseHandle(m_release);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    // Tells whether the opening succeeded; it stays true after the release.
    bool holding() const { return m_holding; }
    void Release() {
        SetEvent(m_release);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    HANDLE m_opened;
    HANDLE m_release;
    bool m_holding = false;
    std::thread m_thread;
};

// Well within the guard's tries, and well past them.
constexpr DWORD kBriefMs = 60;
// The wait does not time out, so the clipboard is held until Release().
constexpr DWORD kLongMs = INFINITE;

struct BusyCase {
    const char* name;
    int command;  // ID_GATEWAY_COPY or ID_GATEWAY_PASTE
    DWORD holdMs;
};

// Lets GoogleTest name the case in its messages instead of dumping its bytes.
void PrintTo(const BusyCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipboardBusyTest : public DialogTest, public testing::WithParamInterface<BusyCase> {};

TEST_P(ClipboardBusyTest, WaitsForABriefHolderAndSaysSoAfterALongOne) {
    const BusyCase& c = GetParam();
    const bool brief = c.holdMs == kBriefMs;
    const bool copy = c.command == ID_GATEWAY_COPY;
    Store(0, NumberedGateways(0, 2));
    Open();
    SelectGateway(1);
    const std::wstring before = L"Pasted\tpasted.example.net\t+1";
    // Filled before the holder starts, since SetClipboard has to open the clipboard itself and
    // throws when it cannot.
    ui_test::SetClipboard(before.c_str());

    ClipboardHolder holder(c.holdMs);
    ASSERT_TRUE(holder.holding());
    ui_test::ExpectBox answer(IDOK);
    ui_test::ChooseMenuItem(hwnd, c.command);
    ui_test::PumpMessages(hwnd);
    // Let go before the checks, as reading the clipboard would otherwise throw. By then the
    // command has run to its end, since it was sent and not posted.
    holder.Release();

    if (brief) {
        EXPECT_EQ(answer.count(), 0) << answer.text();
        // A copy replaces the text with the selected gateway's line; a paste leaves it as it was.
        EXPECT_EQ(ui_test::ClipboardUnicode(), copy ? L"g0-name-1\tg0-addr-1\tg0-tz-1\r\n" : before);
        // The pasted gateway joins the end of the list, and a copy leaves the list as stored.
        const std::vector<std::string> pasted{"g0-name-0", "g0-name-1", "Pasted"};
        EXPECT_EQ(Names(), copy ? NamesOf(NumberedGateways(0, 2)) : pasted);
    } else {
        ASSERT_EQ(answer.count(), 1);
        EXPECT_EQ(answer.caption(), "Quenlow");
        EXPECT_EQ(answer.icon(), LoadIconW(nullptr, IDI_WARNING));
        EXPECT_NE(answer.text().find("in use by another program"), std::string::npos) << answer.text();
        EXPECT_NE(answer.text().find(copy ? "nothing was copied" : "nothing was pasted"), std::string::npos)
            << answer.text();
        // The box alone is not enough: the clipboard, the list and the modified flag must all be
        // as they were before the command.
        EXPECT_EQ(ui_test::ClipboardUnicode(), before);
        EXPECT_EQ(Names(), NamesOf(NumberedGateways(0, 2)));
        EXPECT_FALSE(dlg->IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, ClipboardBusyTest,
                         testing::Values(BusyCase{"CopyBrief", ID_GATEWAY_COPY, kBriefMs},
                                         BusyCase{"CopyLong", ID_GATEWAY_COPY, kLongMs},
                                         BusyCase{"PasteBrief", ID_GATEWAY_PASTE, kBriefMs},
                                         BusyCase{"PasteLong", ID_GATEWAY_PASTE, kLongMs}),
                         [](const testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

}  // namespace
